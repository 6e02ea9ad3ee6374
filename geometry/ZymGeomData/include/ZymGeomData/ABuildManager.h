// ABuildManager: the builder graph of one element, its builders in the order they were added.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

// A builder's position is its build id. Building the manager builds its last builder, and with it,
// as inputs, whatever that one reads; the manager's output is then the last builder's output. XML:
// after the base's part, the element "ABuildManager" holding m_BuildMethods as a "vector" whose
// items carry each builder's class name. Reading appends the builders in file order, gives each its
// position as build id, and keeps an empty place for an item whose builder cannot be made, so the
// positions of those after it stay right. The owner then calls SetOwner once to resolve the inputs.
// A manager never holds a manager.
class ABuildManager : public ABuildSource
{
    ZYM_OBJECT(ABuildManager, ABuildSource)

public:
    typedef std::vector<std::shared_ptr<ABuildSource>>::const_iterator const_iterator;

    // The most builders one manager reads from a file; the items after them are left out.
    static constexpr int MaxStoredBuilders = 1000;

    ABuildManager();
    // Copies the base part and the builder list (the builders are shared).
    ABuildManager(const ABuildManager& other);
    ABuildManager& operator=(const ABuildManager& other);
    ~ABuildManager() override;

    // Gives the builder this manager and the next build id, and appends it; that id. An empty
    // pointer asserts "Input BuildSource is NULL!", a manager "Invalid Build Source!"; both -1.
    int AddBuilder(const std::shared_ptr<ABuildSource>& builder);
    // A new builder of the class the builder factory files under the name, added; empty after
    // "Can't find BuilderSource" when no creator serves the name.
    std::shared_ptr<ABuildSource> CreateBuilder(const std::wstring& className);
    // The builder at that position; empty outside 0..count-1 and for the empty place of a builder
    // that could not be read.
    std::shared_ptr<ABuildSource> FindBuilder(int id) const;
    int GetSourceCount() const;

    // The builders in id order; an entry is empty where a stored builder could not be made.
    const_iterator beginBuilder() const { return m_BuildMethods.begin(); }
    const_iterator endBuilder() const { return m_BuildMethods.end(); }

    // False without builders. Otherwise builds the last builder; when that succeeds its output
    // becomes the manager's. True also when it fails, or when the last place is empty (the
    // manager's output then stays as it was).
    bool Build(const std::shared_ptr<ABuildContext>& context) override;
    // Stores the owner (may be null), then gives every builder this manager, in id order.
    void SetOwner(ABuildManager* owner) override;

protected:
    void doBuild(ABuildResult* result) override;

private:
    void SerializeBuilders(AIStreamXML& stream);
    void SerializeBuilders(AOStreamXML& stream);

    std::vector<std::shared_ptr<ABuildSource>> m_BuildMethods;
};

} // namespace ZymCore
