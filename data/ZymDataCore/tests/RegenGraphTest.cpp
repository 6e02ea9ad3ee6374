// The regeneration graph: hints passed along relations, the removal cascade, and its records.
#include "DataCoreTestUtil.h"

#include <ZymDataCore/AAtomRelation.h>
#include <ZymDataCore/AGetRelationContext.h>
#include <ZymDataCore/ARegenGraph.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>

using namespace ZymTest;

namespace
{

typedef std::vector<unsigned int> Hints;

// The non-empty sets of the graph's records for the ids, as "master:kind:slave,slave" lines.
std::vector<std::string> GraphText(const ARegenGraph& graph, std::initializer_list<long> ids)
{
    std::vector<std::string> lines;
    for (long id : ids)
        for (int kind = 0; kind < 4; ++kind)
        {
            const std::set<AObjectId>& set = graph.GetRelation(id).GetDependency(AAtomRelation::Enum(kind));
            if (set.empty())
                continue;
            std::string line = std::to_string(id) + ":" + std::to_string(kind) + ":";
            for (const AObjectId& slave : set)
                line += (line.back() == ':' ? "" : ",") + std::to_string(long(slave));
            lines.push_back(line);
        }
    return lines;
}

} // namespace

// A type 100001 with instances 100002 and 100003 (100003 also connected to 100002), 100004 connected
// to the type, 100005 connected to both instances, and 100006 related to nothing. The walk starts at
// the type, through the document (which regenerates hints 1 alone) or through the graph itself.
struct HintCase
{
    std::string name;
    bool throughGraph;
    unsigned int hints;
    // type, instance, connected instance, connected to type, connected to both instances, unrelated
    std::vector<Hints> regenerations;
};

const HintCase kHintCases[] = {
    {"DocumentNothing", false, 0, {{}, {}, {}, {}, {}, {}}},
    {"DocumentGenericAlone", false, 1, {{1}, {}, {}, {}, {}, {}}},
    {"DocumentGeometry", false, 2, {{2}, {2}, {2, 6}, {6}, {6}, {}}},
    {"DocumentTransform", false, 8, {{8}, {8}, {8, 14}, {14}, {14}, {}}},
    {"GraphGeneric", true, 1, {{1}, {1}, {1, 7}, {7}, {7}, {}}},
};

class HintPropagation : public ::testing::TestWithParam<HintCase>
{
};

TEST_P(HintPropagation, InstancesGetTheHintsAndConnectedElementsGeometryAndStyle)
{
    const HintCase& c = GetParam();
    ADocument document;
    auto type = std::make_shared<CountingType>();
    document.AddElement(type, false);
    std::vector<std::shared_ptr<LinkedInstance>> others = {
        std::make_shared<LinkedInstance>(100001),
        std::make_shared<LinkedInstance>(100001, std::vector<AObjectId>{100002}),
        std::make_shared<LinkedInstance>(AObjectId::InvalidObjectId, std::vector<AObjectId>{100001}),
        std::make_shared<LinkedInstance>(AObjectId::InvalidObjectId, std::vector<AObjectId>{100002, 100003}),
        std::make_shared<LinkedInstance>()};
    for (const auto& other : others)
        document.AddElement(other, false);

    EventRecorder events(&document);
    LogCapture log;
    if (c.throughGraph)
    {
        ARegenGraph graph;
        for (long id = 100001; id <= 100006; ++id)
            graph.AddElement(document.FindElement(id));
        EXPECT_EQ(graph.Regenerate(type, c.hints), 2);
        EXPECT_TRUE(events.Lines().empty());
    }
    else
    {
        EXPECT_EQ(document.RegenElement(type, c.hints), c.hints > 1 ? 2 : 1);
        EXPECT_EQ(events.Lines(), c.hints == 0
                                      ? std::vector<std::string>{}
                                      : std::vector<std::string>{"update 100001 " + std::to_string(c.hints)});
    }
    EXPECT_TRUE(LoggedExactly(log, {}));
    EXPECT_EQ(type->regenerations, c.regenerations[0]);
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(others[i]->regenerations, c.regenerations[i + 1]) << "element " << 100002 + i;
}

INSTANTIATE_TEST_SUITE_P(Table, HintPropagation, ::testing::ValuesIn(kHintCases), CaseName());

// The removal cascade on a graph of instances with small ids; no element of ids 1 to 3 needs to exist.
struct LinkDef
{
    long id;
    long type;
    std::vector<AObjectId> connected;
    std::vector<AObjectId> owned;
};

struct RemovalCase
{
    std::string name;
    std::vector<LinkDef> elements;
    long removed;
    std::map<AObjectId, bool> removals;
    std::vector<std::string> graphAfter;
};

const RemovalCase kRemovalCases[] = {
    {"LastInstanceTakesItsTypeUnannounced", {{5, 1, {}, {}}}, 5, {{1, false}}, {}},
    {"OneOfTwoInstancesLeavesTheType", {{5, 1, {}, {}}, {6, 1, {}, {}}}, 5, {}, {"1:1:6"}},
    {"ConnectedElementsGoAnnounced",
     {{5, -1, {}, {}}, {6, -1, {5}, {}}, {7, -1, {5, 8}, {}}},
     5,
     {{6, true}, {7, true}},
     {"5:2:6,7", "8:2:7"}},
    // Only what the removed element reported leaves the other records; its own record of instances
    // stays for an undo that brings it back.
    {"TypeLeavesItsInstances", {{5, 1, {}, {}}, {6, 1, {}, {}}}, 1, {}, {"1:1:5,6"}},
    // The owner stays in the record of what it owned, which goes with it.
    {"OwnedElementsGoUnannounced", {{5, -1, {}, {6}}}, 5, {{6, false}}, {"6:3:5"}},
    {"ConnectedTypeIsAnnounced", {{5, 6, {}, {}}, {6, -1, {5}, {}}}, 5, {{6, true}}, {"5:2:6"}},
    {"OwnedAfterConnectedIsUnannounced",
     {{5, -1, {}, {6}}, {6, -1, {5}, {}}},
     5,
     {{6, false}},
     {"5:2:6", "6:3:5"}},
};

class RemovalCascade : public ::testing::TestWithParam<RemovalCase>
{
};

TEST_P(RemovalCascade, NamesWhatGoesWithTheElement)
{
    const RemovalCase& c = GetParam();
    ARegenGraph graph;
    std::map<long, std::shared_ptr<AElement>> elements;
    for (const LinkDef& def : c.elements)
    {
        auto element = std::make_shared<LinkedInstance>(def.type, def.connected, def.owned);
        element->SetId(def.id);
        graph.AddElement(element);
        elements[def.id] = element;
    }
    std::shared_ptr<AElement> removed = elements[c.removed];
    if (!removed)
    {
        removed = std::make_shared<CountingType>();
        removed->SetId(c.removed);
    }
    std::map<AObjectId, bool> removals;
    LogCapture log;
    graph.RemoveElement(removed, removals);
    EXPECT_TRUE(LoggedExactly(log, {}));
    EXPECT_EQ(removals, c.removals);
    EXPECT_EQ(GraphText(graph, {1, 2, 3, 4, 5, 6, 7, 8}), c.graphAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, RemovalCascade, ::testing::ValuesIn(kRemovalCases), CaseName());

TEST(RegenGraph, RecordsAreLookedUpWithoutBeingCreatedAndSelfDependencyIsRefused)
{
    ARegenGraph graph;
    const AAtomRelation& unseen = graph.GetRelation(5);
    EXPECT_EQ(&unseen, &graph.GetRelation(6));
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_TRUE(unseen.GetDependency(AAtomRelation::Enum(kind)).empty());

    LogCapture log;
    graph.AddDependency(3, 3, AAtomRelation::InstanceOf);
    EXPECT_TRUE(LoggedExactly(log, {"Master and slave id should not be equal!"}, LOG_CRITICAL));
    EXPECT_EQ(&graph.GetRelation(3), &unseen);

    graph.AddDependency(5, 6, AAtomRelation::ConnectedTo);
    graph.AddDependency(5, 6, AAtomRelation::ConnectedTo);
    EXPECT_NE(&graph.GetRelation(5), &unseen);
    EXPECT_EQ(GraphText(graph, {5, 6}), std::vector<std::string>{"5:2:6"});
    EXPECT_TRUE(unseen.GetDependency(AAtomRelation::ConnectedTo).empty());
}

// A dependent that is no longer in the document is reported and skipped; the walk goes on.
TEST(RegenGraph, MissingDependentAssertsAndTheWalkGoesOn)
{
    ADocument document;
    auto type = std::make_shared<CountingType>();
    auto instance = std::make_shared<LinkedInstance>(100001);
    document.AddElement(type, false);
    document.AddElement(instance, false);
    ARegenGraph graph;
    graph.AddDependency(100001, 100000, AAtomRelation::InstanceOf);
    graph.AddElement(instance);
    LogCapture log;
    EXPECT_EQ(graph.Regenerate(type, ARegenHint::Geometry), 2);
    EXPECT_TRUE(LoggedExactly(log, {"Element is NULL!"}, LOG_CRITICAL));
    EXPECT_EQ(instance->regenerations, Hints{2});
}

// A standalone record collects one element's own reports, each set under its kind.
TEST(RegenGraph, GetRelationContextCollectsTheElementsOwnReports)
{
    LinkedInstance instance(7, {9, 8, 9}, {4});
    AAtomRelation own;
    AGetRelationContext context(own);
    instance.GetRelations(context);
    EXPECT_EQ(own.GetDependency(AAtomRelation::InstanceOf), std::set<AObjectId>{7});
    EXPECT_EQ(own.GetDependency(AAtomRelation::ConnectedTo), (std::set<AObjectId>{8, 9}));
    EXPECT_EQ(own.GetDependency(AAtomRelation::Owns), std::set<AObjectId>{4});
    EXPECT_TRUE(own.GetDependency(AAtomRelation::Enum(0)).empty());
}
