// ABuildInput: the input builders of a method, held in order with their build ids.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymGeomCore/ATopoShape.h>

#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

namespace ZymCore
{

class ABuildContext;
class ABuildManager;
class ABuildSource;

// Holds the input builders strongly and their build ids in the same order. Only the ids are stored
// in XML (element "ABuildInput", member m_SourceIds); Update resolves them after loading. Copies
// share the builders.
class ABuildInput : public AObject
{
    ZYM_OBJECT(ABuildInput, AObject)

public:
    typedef std::list<std::shared_ptr<ABuildSource>>::const_iterator const_iterator;

    ABuildInput();
    ABuildInput(const ABuildInput& other);
    ABuildInput& operator=(const ABuildInput& other);
    ~ABuildInput() override;

    // Appends the builder and its build id; no check (the method checks before).
    void Add(const std::shared_ptr<ABuildSource>& source);
    // Builds every input in order; a failed one asserts "Failed to build source" and the others
    // are still built. Always true. Within one build an input reached along several paths is built
    // once, and an input that is still being built further up (a cycle) is reported as failed.
    bool Build(const std::shared_ptr<ABuildContext>& context);
    // True when an input is modified, or was rebuilt (or added) since the last MarkBuilt.
    bool IsModified() const;
    // Remembers the inputs as they are now: the state the method's next build starts from.
    void MarkBuilt();
    // True when every entry holds a builder.
    bool IsValid() const;
    // Appends, for each stored id in order, the manager's builder of that id, as AddInput would have
    // done in memory, wherever the builder stands (reader is the reader's own build id). Refused, so
    // that inputs never form a cycle: the reader itself, an id naming no builder, and a builder that
    // already leads back to the reader through resolved inputs; each asserts "Failed to find source"
    // and is skipped (it stays in the id list). Only a freshly read input is resolved: one that holds
    // builders already (taken with Add, or by an earlier call) is left as it is.
    void Update(ABuildManager* manager, int reader);
    // Appends the shapes of every input's output, input by input.
    void GetOutput(std::list<std::shared_ptr<ATopoShape>>& shapes) const;
    int Size() const;

    const_iterator begin() const { return m_Sources.begin(); }
    const_iterator end() const { return m_Sources.end(); }

private:
    // Whether `target` is reached from `from` through resolved inputs. `clear` and `leading` hold the
    // builders known not to reach it and known to reach it, and gain what the walk finds.
    static bool LeadsTo(const ABuildSource* from, const ABuildSource* target,
                        std::unordered_set<const ABuildSource*>& clear,
                        std::unordered_set<const ABuildSource*>& leading);

    std::list<std::shared_ptr<ABuildSource>> m_Sources;
    std::list<int> m_SourceIds;
    // The build counts of m_Sources at the last MarkBuilt, in the same order.
    std::vector<unsigned long> m_BuiltCounts;
};

} // namespace ZymCore
