// ABuildSource: the base of every builder of a build graph, and of the build manager.
#pragma once

#include <ZymCoreData/AObject.h>

#include <memory>

namespace ZymCore
{

class ABuildContext;
class ABuildInput;
class ABuildManager;
class ABuildResult;
class AParameterItem;
class AParameterItemSet;

// A builder turns its fields (and, for a method, the outputs of its inputs) into shapes. It keeps the
// output of its last successful build and a modified flag; Build does work only while the flag (or,
// for a method, an input) says something changed. A builder is made modified, without owner and with
// build id -1; its manager gives it both. Only m_BuildId is stored in XML, in the element
// "ABuildSource", so a builder read back is modified and builds at the next Build.
class ABuildSource : public AObject
{
    ZYM_OBJECT(ABuildSource, AObject)

public:
    ABuildSource();
    // Copies owner, output (shared), build id and flag.
    ABuildSource(const ABuildSource& other);
    ABuildSource& operator=(const ABuildSource& other);
    ~ABuildSource() override;

    virtual bool IsModified() const;
    // Adds nothing, in every builder class.
    virtual void ListParameters(AParameterItemSet& set);
    // Applies the item through OnChangeParameter and, when it applied, marks the builder modified.
    // An empty item asserts "Invalid Parameter!" and gives false. What the item's typed getter
    // throws (a value of another type, an item without value) passes unchanged, flag untouched.
    virtual bool ModifyParameter(const std::shared_ptr<AParameterItem>& item);
    // Unmodified: true at once, output kept. Otherwise clears the flag and runs doBuild into a new
    // result: with shapes, the result becomes the output and the answer is true; without, the old
    // output stays and the answer is false (and the next Build does not try again until modified).
    virtual bool Build(const std::shared_ptr<ABuildContext>& context);
    // The result of the last successful build; empty before the first.
    virtual const std::shared_ptr<ABuildResult>& GetOutput() const;
    // Sources take no input: does nothing.
    virtual void AddInput(const std::shared_ptr<ABuildSource>& source);

    // Clearing a set flag counts as a build: readers of this builder rebuild after it.
    void SetModified(bool modified);
    // The position in the manager; -1 while the builder belongs to none.
    int GetId() const { return m_BuildId; }

protected:
    virtual void SetOwner(ABuildManager* owner);
    // Adds the builder's shapes to the result; only shapes the kernel gave.
    virtual void doBuild(ABuildResult* result) = 0;
    // Applies the item when its id names one of the builder's parameters; false otherwise.
    virtual bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item);
    // The builders this one reads; null for a builder that reads none.
    virtual const ABuildInput* GetInputList() const;

    void SetId(int id) { m_BuildId = id; }
    // For builders that build in their own way: the result becomes the output, shared.
    void SetOutput(const std::shared_ptr<ABuildResult>& output) { m_pOutput = output; }

private:
    friend class ABuildManager;
    friend class ABuildInput;

    ABuildManager* m_pOwner;
    std::shared_ptr<ABuildResult> m_pOutput;
    int m_BuildId;
    bool m_Modified;
    // How often a build consumed the modified flag: a method compares it with what it last built
    // from, so a builder rebuilt for another reader, or on its own, still counts as changed.
    unsigned long m_BuildCount;
};

} // namespace ZymCore
