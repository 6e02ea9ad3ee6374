// Undo and redo replayed over types and instances as a user drives them: removed types that come
// back, replays that an observer breaks off, and a long random run of gestures.
#include "DataCoreTestUtil.h"

#include <ZymDataCore/AAddElementEvent.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymTestSupport/CaseName.h>

#include <algorithm>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <stdexcept>

using namespace ZymTest;

namespace
{

// A document driven by gestures, each one undo step, as the editors and commands make them.
struct Workbench
{
    Workbench() { document.New(); }

    AObjectId AddType(const std::wstring& name)
    {
        auto type = std::make_shared<ATypeElement>();
        type->SetName(name);
        return Step(L"Add", [&] { return document.AddElement(type, true); });
    }
    // An instance of the type, connected at "End" to another instance when one is given.
    AObjectId AddInstance(AObjectId type, const std::wstring& name,
                          AObjectId connectedTo = AObjectId::InvalidObjectId)
    {
        auto instance = std::make_shared<AGeometryInstanceElement>();
        instance->SetTypeElementId(type);
        instance->SetName(name);
        if (connectedTo != AObjectId::InvalidObjectId)
            instance->AddConnectReference(L"End", connectedTo);
        return Step(L"Add", [&] { return document.AddElement(instance, true); });
    }
    void Delete(AObjectId id)
    {
        Step(L"Delete", [&] { return document.RemoveElement(id, true), id; });
    }
    void Rename(AObjectId id, const std::wstring& name)
    {
        Step(L"Modify Parameter",
             [&]
             {
                 document.FindElement(id)->SetName(name);
                 document.RegenElement(document.FindElement(id), ARegenHint::Generic);
                 return id;
             });
    }
    void Move(AObjectId id, const AMath::Vector3& delta)
    {
        Step(L"Move",
             [&]
             {
                 auto instance = std::dynamic_pointer_cast<AInstanceElement>(document.FindElement(id));
                 instance->SetRelativeTranslation(delta);
                 document.RegenElement(instance, ARegenHint::Transform);
                 return id;
             });
    }
    template <class Change> AObjectId Step(const std::wstring& name, Change change)
    {
        AUndoTransaction transaction(&document, name);
        transaction.Start();
        const AObjectId id = change();
        transaction.Commit();
        return id;
    }

    // The element named so; empty when there is none.
    std::shared_ptr<AElement> Named(const std::wstring& name) const
    {
        for (const auto& entry : names)
            if (entry.second == name)
                return document.FindElement(entry.first);
        return nullptr;
    }
    // The names of the filed elements the bench made, in name order, separated by spaces.
    std::string Present() const
    {
        std::set<std::string> present;
        for (const auto& entry : names)
            if (document.FindElement(entry.first))
                present.insert(std::string(entry.second.begin(), entry.second.end()));
        std::string text;
        for (const std::string& name : present)
            text += (text.empty() ? "" : " ") + name;
        return text;
    }

    ADocument document;
    std::map<long, std::wstring> names;
};

// Type T with the instances I1 and I2; nothing to undo.
void FillTwoInstances(Workbench& bench)
{
    AUndoSetter quiet(&bench.document);
    const AObjectId type = bench.AddType(L"T");
    bench.names[type] = L"T";
    for (const wchar_t* name : {L"I1", L"I2"})
        bench.names[bench.AddInstance(type, name)] = name;
}

// Gestures: "delete X" (the element named X), "undo", "redo", and "throw": the next element event
// throws, as an observer that fails does.
struct ReplayCase
{
    std::string name;
    std::vector<std::string> gestures;
    std::string present;
    size_t undoSteps;
    size_t redoSteps;
};

const ReplayCase kReplayCases[] = {
    // The type comes back with its instances: deleting one of them leaves it to the other.
    {"UndoneTypeDeleteKeepsTheTypeOfTheOtherInstance", {"delete T", "undo", "delete I1"}, "I2 T", 1, 0},
    {"RedoneTypeDeleteThenUndoKeepsTheType", {"delete T", "undo", "redo", "undo", "delete I2"}, "I1 T", 1, 0},
    // The observer breaks off the replay once the element is back; the step stays to be undone.
    {"UndoThatThrowsKeepsItsStep", {"delete I1", "throw", "undo"}, "I1 I2 T", 1, 0},
    {"RedoThatThrowsKeepsItsStep", {"delete I1", "undo", "throw", "redo"}, "I1 I2 T", 0, 1},
    {"StepKeptAfterAThrowUndoesLater", {"delete I1", "undo", "throw", "redo", "redo"}, "I2 T", 1, 0},
};

void PrintTo(const ReplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoReplay : public ::testing::TestWithParam<ReplayCase>
{
};

TEST_P(UndoReplay, LeavesWhatTheUserSees)
{
    const ReplayCase& c = GetParam();
    Workbench bench;
    FillTwoInstances(bench);
    bool armed = false;
    const auto fail = [&armed]
    {
        if (armed)
        {
            armed = false;
            throw std::runtime_error("observer failed");
        }
    };
    AEventHandle added = AAddElementEvent::RegisterObserver([&](AAddElementEvent&) { fail(); });
    AEventHandle removed = ARemoveElementEvent::RegisterObserver([&](ARemoveElementEvent&) { fail(); });
    AUndoManager& undo = *bench.document.GetUndoManager();
    size_t thrown = 0;
    for (const std::string& gesture : c.gestures)
    {
        try
        {
            if (gesture == "undo")
                undo.Undo();
            else if (gesture == "redo")
                undo.Redo();
            else if (gesture == "throw")
                armed = true;
            else
                bench.Delete(bench.Named(std::wstring(gesture.begin() + 7, gesture.end()))->GetId());
        }
        catch (const std::runtime_error&)
        {
            ++thrown;
        }
    }
    added.Disconnect();
    removed.Disconnect();
    EXPECT_EQ(thrown, size_t(std::count(c.gestures.begin(), c.gestures.end(), "throw")));
    EXPECT_EQ(bench.Present(), c.present);
    EXPECT_EQ(undo.GetUndoList().size(), c.undoSteps);
    EXPECT_EQ(undo.GetRedoList().size(), c.redoSteps);
    EXPECT_TRUE(undo.IsUndoEnabled());
}

INSTANTIATE_TEST_SUITE_P(Table, UndoReplay, ::testing::ValuesIn(kReplayCases), CaseName());

// The saved text without the document's counter, which undo does not take back.
std::string Content(ADocument& document)
{
    return std::regex_replace(SavedText(document),
                              std::regex("<m_ObjectId type=\"AObjectId\">[0-9]+</m_ObjectId>"), "",
                              std::regex_constants::format_first_only);
}

// Every instance whose type was filed before the gesture still finds it, unless the gesture removed
// that type itself.
::testing::AssertionResult TypesKept(const ADocument& document, const std::set<long>& typesBefore,
                                     const std::set<long>& instances, long removedType)
{
    for (long id : instances)
    {
        const auto instance = std::dynamic_pointer_cast<AInstanceElement>(document.FindElement(id));
        if (!instance)
            continue;
        const long type = instance->GetTypeElementId();
        if (typesBefore.count(type) && type != removedType && !document.FindElement(type))
            return ::testing::AssertionFailure() << "instance " << id << " lost its type " << type;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// A few hundred gestures drawn with a fixed seed; after each undo and redo the whole saved text is the
// one the document had at that point of its history.
TEST(UndoReplay, RandomGesturesReplayToTheSavedTexts)
{
    Workbench bench;
    std::mt19937 random(20261214);
    const auto pick = [&random](const std::vector<long>& ids)
    { return ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(random)]; };
    std::set<long> types;
    std::set<long> instances;
    std::vector<std::string> history{Content(bench.document)};
    size_t position = 0;
    AUndoManager& undo = *bench.document.GetUndoManager();

    for (int gesture = 0; gesture < 400; ++gesture)
    {
        std::vector<long> liveTypes;
        std::vector<long> liveInstances;
        for (long id : types)
            if (bench.document.FindElement(id))
                liveTypes.push_back(id);
        for (long id : instances)
            if (bench.document.FindElement(id))
                liveInstances.push_back(id);
        const int kind = std::uniform_int_distribution<int>(0, 7)(random);
        SCOPED_TRACE("gesture " + std::to_string(gesture) + " kind " + std::to_string(kind));
        if (kind == 6 || kind == 7)
        {
            const bool undoing = kind == 6;
            if (undoing ? undo.GetUndoList().empty() : undo.GetRedoList().empty())
                continue;
            undoing ? undo.Undo() : undo.Redo();
            position = undoing ? position - 1 : position + 1;
            ASSERT_EQ(Content(bench.document), history[position]);
            continue;
        }
        const std::set<long> typesBefore(liveTypes.begin(), liveTypes.end());
        long removedType = AObjectId::InvalidObjectId;
        if (kind == 0 || liveTypes.empty())
            types.insert(bench.AddType(L"Type " + std::to_wstring(gesture)));
        else if (kind == 1 || liveInstances.empty())
        {
            const bool connect = !liveInstances.empty() && random() % 3 == 0;
            instances.insert(
                bench.AddInstance(pick(liveTypes), L"Instance " + std::to_wstring(gesture),
                                  connect ? AObjectId(pick(liveInstances)) : AObjectId::InvalidObjectId));
        }
        else if (kind == 2)
            bench.Delete(pick(liveInstances));
        else if (kind == 3)
            bench.Delete(removedType = pick(liveTypes));
        else if (kind == 4)
            bench.Rename(pick(random() % 2 ? liveTypes : liveInstances),
                         L"Renamed " + std::to_wstring(gesture));
        else
            bench.Move(pick(liveInstances), AMath::Vector3(double(gesture), 1, -2));
        ASSERT_TRUE(TypesKept(bench.document, typesBefore, instances, removedType));
        ASSERT_FALSE(undo.GetUndoList().empty());
        history.resize(++position);
        history.push_back(Content(bench.document));
        ASSERT_EQ(undo.GetUndoList().size(), position) << "every gesture is one step";
    }
    // Everything undone gives the new document back; everything redone, the last text.
    while (!undo.GetUndoList().empty())
        undo.Undo();
    EXPECT_EQ(Content(bench.document), history.front());
    while (!undo.GetRedoList().empty())
        undo.Redo();
    EXPECT_EQ(Content(bench.document), history.back());
}
