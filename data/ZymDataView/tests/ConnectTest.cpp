// Connectors: the connect utilities' matching and connecting, and the connection editor driven through
// the editor manager over three box devices.
#include "DataViewTestUtil.h"
#include "TestScriptService.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AConnect2Editor.h>
#include <ZymDataView/AConnectUtil.h>
#include <ZymDataView/APlaceEditorManager.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizCore/AFlagNode.h>
#include <ZymVizData/AFaceStyle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ZymTest;

namespace
{

// Checks how a connector model is matched to devices by the names of their connect points, first
// with the matching function alone, then with a whole connection in a document, and last with
// mouse clicks in the editor. WriteConnector saves a small model into a temporary folder, and the
// code under test loads it from that path. Devices get their points as parameters, and the
// resulting references are compared as text built by RefsText. A document's last id and the length
// of its undo list show what was added or taken back, so it matters when a test reads them.
typedef AGenericValueT<AMath::Vector3, AdConnectPointTrait> ConnectValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef std::vector<std::pair<std::wstring, AMath::Vector3>> Points;

// A connect point is an ordinary parameter whose value has the connect type. The parameter's name
// is the point's name, and matching goes by that.
void AddPoints(AGenericElement& element, const Points& points)
{
    for (const auto& point : points)
        element.GetParameters()->AddParameter(std::make_shared<AParameterItem>(
            point.first, std::make_shared<ConnectValue>(point.second), AdParamDef()));
}

// Gives each name a position of its own along x, so A, B and C lie at 0, 1 and 2. The tests that
// use it depend on the names, not on the positions.
Points Named(const std::vector<std::wstring>& names)
{
    Points points;
    for (size_t i = 0; i < names.size(); ++i)
        points.emplace_back(names[i], AMath::Vector3(double(i), 0, 0));
    return points;
}

// Writes a packed connector model "Cable" (a box script) with the connect points and, when given,
// the place method value; answers its path.
std::wstring WriteConnector(const TempFolder& folder, const std::string& name,
                            const std::vector<std::wstring>& points, const std::shared_ptr<AValue>& method)
{
    auto cable = std::make_shared<AProceduralElement>();
    cable->SetName(L"Cable");
    AddPoints(*cable, Named(points));
    // A null method leaves the parameter out altogether, which is a different case from a
    // parameter holding an unknown text.
    if (method)
        cable->GetParameters()->AddParameter(
            std::make_shared<AParameterItem>(L"PlaceMethod", method, AdParamDef()));
    cable->GetGeometryScript()->m_Language = kTestLanguage;
    cable->GetGeometryScript()->m_Content = L"box 0";
    const std::wstring path = folder.WFile(name);
    // EXPECT_ and not ASSERT_, because the ASSERT_ macros return without a value and do not
    // compile in a function that has to return one.
    EXPECT_TRUE(AProceduralElemSerializer().Save(path, cable));
    return path;
}

std::shared_ptr<AValue> Method(const std::wstring& text)
{
    return std::make_shared<StringValue>(text);
}

// Two ends of two points each, told apart by #1 and #2. Kept in a map the names sort as A#1, A#2,
// B#1, B#2, which is the order of the expected texts below.
const std::vector<std::wstring> kFourPoints = {L"A#1", L"B#1", L"A#2", L"B#2"};

// The references as "name=device" with the devices named by `names` ("-" for an invalid id).
std::string RefsText(const std::map<std::wstring, AObjectId>& refs, const std::map<long, std::string>& names)
{
    std::string text;
    for (const auto& ref : refs)
    {
        const auto found = names.find(long(ref.second));
        // A listed id gives its name. An unlisted one gives "-" when it is invalid and "?"
        // otherwise, so a reference to an unexpected element shows up in the comparison.
        text +=
            (text.empty() ? "" : " ") + std::string(ref.first.begin(), ref.first.end()) + "=" +
            (found == names.end() ? (ref.second == AObjectId::InvalidObjectId ? "-" : "?") : found->second);
    }
    return text;
}

// IsConnectMatch: only the count of connector names the device supplies decides.
struct MatchCase
{
    const char* name;
    std::vector<std::wstring> connector;
    std::vector<std::wstring> device;
    // Added to a device's name before the comparison: A with #1 stands for the connector's A#1.
    std::wstring suffix;
    std::vector<std::wstring> matchedBefore;
    bool fits;
    size_t matched;
};

class ConnectMatchTest : public ::testing::TestWithParam<MatchCase>
{
};

// The cases pin the rule down to exactly half: of four connector names, one match is too few, two
// fit and three are too many.
TEST_P(ConnectMatchTest, HalfTheConnectorsPointsFit)
{
    const MatchCase& c = GetParam();
    std::map<std::wstring, AObjectId> connection;
    for (const std::wstring& name : c.connector)
        connection[name] = AObjectId::InvalidObjectId;
    auto device = std::make_shared<AParameterItemSet>();
    for (const auto& point : Named(c.device))
        device->AddParameter(std::make_shared<AParameterItem>(
            point.first, std::make_shared<ConnectValue>(point.second), AdParamDef()));
    // The call adds to this set and judges by its size, so a caller that reuses a set carries the
    // earlier matches along.
    std::set<std::wstring> matched(c.matchedBefore.begin(), c.matchedBefore.end());
    EXPECT_EQ(c.fits, AConnectUtil::IsConnectMatch(connection, device, matched, c.suffix));
    EXPECT_EQ(c.matched, matched.size());
}

// In ThreeNamesTwoMatch the device's C would need a C#2, which the connector lacks, so it is not
// counted and two of four fit. In WithoutSuffixNothingMatches A and B are compared as they stand
// with A#1 and the others. In MatchedSetIsNotEmptied the device adds A#1 to the B#2 already in the
// set, which makes two and fits, although the device supplies just one name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectMatchTest,
    ::testing::Values(
        MatchCase{"OneOfFour", kFourPoints, {L"A"}, L"#1", {}, false, 1},
        MatchCase{"TwoOfFour", kFourPoints, {L"A", L"B"}, L"#1", {}, true, 2},
        MatchCase{"ThreeNamesTwoMatch", kFourPoints, {L"A", L"B", L"C"}, L"#2", {}, true, 2},
        MatchCase{"ThreeOfFour", {L"A#1", L"B#1", L"C#1", L"A#2"}, {L"A", L"B", L"C"}, L"#1", {}, false, 3},
        MatchCase{"WithoutSuffixNothingMatches", kFourPoints, {L"A", L"B"}, L"", {}, false, 0},
        MatchCase{"PlainNames", {L"In", L"Out"}, {L"In"}, L"", {}, true, 1},
        MatchCase{"MatchedSetIsNotEmptied", kFourPoints, {L"A"}, L"#1", {L"B#2"}, true, 2}),
    CaseName());

TEST(ConnectMatch, AnEmptyMapFitsEveryDeviceAndNoPointsFitNothingElse)
{
    std::set<std::wstring> matched;
    EXPECT_TRUE(AConnectUtil::IsConnectMatch({}, std::make_shared<AParameterItemSet>(), matched, L"#1"));
    // A null parameter set counts as a device without points: zero of two names, which is not
    // half.
    EXPECT_FALSE(AConnectUtil::IsConnectMatch(
        {{L"A#1", AObjectId::InvalidObjectId}, {L"A#2", AObjectId::InvalidObjectId}}, nullptr, matched,
        L"#1"));
}

// Connect: a connector between two devices of a document, without a view.
struct ConnectCase
{
    const char* name;
    std::vector<std::wstring> connector;
    // A function rather than a value, so the value is made when the test runs and not when the
    // table is built.
    std::function<std::shared_ptr<AValue>()> method; // empty: no "PlaceMethod"
    std::vector<std::wstring> a;
    std::vector<std::wstring> b;
    // When false, an id without an element is passed for device b, though the box itself is still
    // added to the document.
    bool bExists;
    std::string refs; // empty: refused
    std::vector<std::string> messages;
};

class ConnectTest : public ::testing::TestWithParam<ConnectCase>
{
protected:
    // Members are destroyed in reverse order, so the document goes first, while the folder and the
    // test scripts are still there.
    ScopedTestScripts scripts;
    TempFolder folder;
    BoxDocument boxes;
};

TEST_P(ConnectTest, ConnectsAsTheMethodSays)
{
    const ConnectCase& c = GetParam();
    // Calling an empty std::function throws, so it is tested first and turned into a null method.
    const std::wstring path =
        WriteConnector(folder, "cable.zsmm", c.connector, c.method ? c.method() : nullptr);
    auto a = boxes.AddBox();
    auto b = boxes.AddBox(AMath::Vector3(200, 0, 0));
    AddPoints(*a, Named(c.a));
    AddPoints(*b, Named(c.b));
    const AObjectId bId = c.bExists ? b->GetId() : AObjectId(999999);
    const AObjectId counter = boxes.document.GetId();

    const size_t steps = boxes.document.GetUndoManager()->GetUndoList().size();

    // Callers (scripts) run inside a step of their own, which records the additions.
    LogCapture log;
    AUndoTransaction step(&boxes.document, L"Script");
    step.Start();
    const AObjectId id = AConnectUtil::Connect(a->GetId(), bId, path, &boxes.document);
    step.Commit();
    EXPECT_TRUE(LoggedExactly(log, c.messages));
    if (c.refs.empty())
    {
        EXPECT_EQ(AObjectId::InvalidObjectId, id);
        EXPECT_EQ(counter, boxes.document.GetId());
        // The step was started and committed even so; as nothing was added in it, it must not show
        // up in the undo list.
        EXPECT_EQ(steps, boxes.document.GetUndoManager()->GetUndoList().size());
        return;
    }
    EXPECT_EQ(steps + 1, boxes.document.GetUndoManager()->GetUndoList().size());
    const auto instance = std::dynamic_pointer_cast<AGeometryInstanceElement>(boxes.document.FindElement(id));
    ASSERT_TRUE(instance);
    EXPECT_EQ(RefsText(instance->GetConnectReferences(), {{long(a->GetId()), "a"}, {long(b->GetId()), "b"}}),
              c.refs);
    const auto type = std::dynamic_pointer_cast<AProceduralElement>(
        boxes.document.FindElement(instance->GetTypeElementId()));
    ASSERT_TRUE(type);
    EXPECT_EQ(L"Cable", type->GetName());
    EXPECT_EQ(L"Cable", instance->GetName());
}

// In Suffixed, a takes the #1 names and b the #2 names. In PlainSharedNamesGoToB both devices
// supply B and b wins over a, while D is supplied by neither and stays unconnected. "Connect2 "
// with its trailing space is not a known method: the connector is still made, but without
// references, whereas a missing or numeric method is refused. ADeviceThatDoesNotFit supplies one
// of four names and is refused without a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectTest,
    ::testing::Values(ConnectCase{"Suffixed",
                                  kFourPoints,
                                  [] { return Method(L"Connect2#"); },
                                  {L"A", L"B"},
                                  {L"A", L"B"},
                                  true,
                                  "A#1=a A#2=b B#1=a B#2=b",
                                  {}},
                      ConnectCase{"PlainSharedNamesGoToB",
                                  {L"A", L"B", L"C", L"D"},
                                  [] { return Method(L"Connect2"); },
                                  {L"A", L"B"},
                                  {L"B", L"C"},
                                  true,
                                  "A=a B=b C=b D=-",
                                  {}},
                      ConnectCase{"AnotherMethodConnectsNothing",
                                  kFourPoints,
                                  [] { return Method(L"Connect2 "); },
                                  {L"A", L"B"},
                                  {L"A", L"B"},
                                  true,
                                  "A#1=- A#2=- B#1=- B#2=-",
                                  {}},
                      ConnectCase{"ADeviceThatDoesNotFit",
                                  kFourPoints,
                                  [] { return Method(L"Connect2#"); },
                                  {L"A"},
                                  {L"A", L"B"},
                                  true,
                                  "",
                                  {}},
                      ConnectCase{"UnknownDevice",
                                  kFourPoints,
                                  [] { return Method(L"Connect2#"); },
                                  {L"A", L"B"},
                                  {L"A", L"B"},
                                  false,
                                  "",
                                  {"Device Instance B is null!"}},
                      ConnectCase{"DeviceWithoutPoints",
                                  kFourPoints,
                                  [] { return Method(L"Connect2#"); },
                                  {L"A", L"B"},
                                  {},
                                  true,
                                  "",
                                  {"Connect points is empty!"}},
                      ConnectCase{"ConnectorWithoutPoints",
                                  {},
                                  [] { return Method(L"Connect2#"); },
                                  {L"A", L"B"},
                                  {L"A", L"B"},
                                  true,
                                  "",
                                  {"Connect points is empty!"}},
                      ConnectCase{
                          "NoPlaceMethod", kFourPoints, nullptr, {L"A", L"B"}, {L"A", L"B"}, true, "", {}},
                      ConnectCase{"NumericPlaceMethod",
                                  kFourPoints,
                                  [] { return std::make_shared<DoubleValue>(2); },
                                  {L"A", L"B"},
                                  {L"A", L"B"},
                                  true,
                                  "",
                                  {"Mismatch value type"}}),
    CaseName());

TEST(Connect, AModelThatDoesNotLoadOrNoDocumentAddNothing)
{
    BoxDocument boxes;
    // The same box serves as both devices, so that the model or the document is left as the cause
    // of the failure.
    auto a = boxes.AddBox();
    const AObjectId counter = boxes.document.GetId();
    LogCapture log;
    EXPECT_EQ(AObjectId::InvalidObjectId,
              AConnectUtil::Connect(a->GetId(), a->GetId(), L"/nowhere/cable.zsmm", &boxes.document));
    EXPECT_EQ("Failed to load Model!", log.Last());
    EXPECT_EQ(counter, boxes.document.GetId());
    // The path leads nowhere here too, yet the message names the document, so the document is
    // tested before the model is loaded.
    EXPECT_EQ(AObjectId::InvalidObjectId,
              AConnectUtil::Connect(a->GetId(), a->GetId(), L"/nowhere/cable.zsmm", nullptr));
    EXPECT_EQ("Document is NULL!", log.Last());
}

// The connection editor over the three boxes of the scene view: box 0 has the points A and B, box 1
// only A, box 2 A, B and C. Points are the boxes' own, at world positions on their bottom face.
class ConnectEditorTest : public SceneViewTest
{
protected:
    // Against the connector's four names, box 0 supplies two and fits, and box 1 supplies one and
    // does not. Box 2 fits as well, because its C has no counterpart in the connector and is not
    // counted. The folder is a member, so it exists before this body writes the model into it.
    ConnectEditorTest()
    {
        AddPoints(*boxes[0], {{L"A", AMath::Vector3(-170, 0, 0)}, {L"B", AMath::Vector3(-90, 0, 0)}});
        AddPoints(*boxes[1], {{L"A", AMath::Vector3(-40, 0, 0)}});
        AddPoints(*boxes[2], {{L"A", AMath::Vector3(90, 0, 0)},
                              {L"B", AMath::Vector3(170, 0, 0)},
                              {L"C", AMath::Vector3(130, 0, 0)}});
        path = WriteConnector(folder, "cable.zsmm", kFourPoints, Method(L"Connect2#"));
    }

    bool Start(const std::wstring& model)
    {
        return APlaceEditorManager::Instance().LoadComponentByEditor(view.get(), model);
    }
    // The editor on top of the stack, borrowed.
    AConnect2Editor* Editor() { return dynamic_cast<AConnect2Editor*>(Manager().TopEditor().get()); }
    // Hovers over the box's centre and clicks there.
    int Click(int box)
    {
        // The press follows a move to the same spot, because moving is what highlights the box
        // under the pointer.
        Move(kCentreX[box], kCentreY);
        return Down(kCentreX[box], kCentreY);
    }
    int Finish()
    {
        AContextEvent event = MouseAt(0, 0);
        return Manager().OnRButtonUp(event);
    }
    std::string Refs(const AInstanceElement& instance)
    {
        return RefsText(
            instance.GetConnectReferences(),
            {{long(boxes[0]->GetId()), "0"}, {long(boxes[1]->GetId()), "1"}, {long(boxes[2]->GetId()), "2"}});
    }
    // The connector instances of the document.
    std::vector<std::shared_ptr<AGeometryInstanceElement>> Connectors() const
    {
        std::vector<std::shared_ptr<AGeometryInstanceElement>> found;
        // Runs up to the document's last id in rising order, so the first connector found has the
        // lowest id. Ids without an element, or with one of another kind, cast to null and are
        // skipped.
        for (long id = 100001; id <= long(document.document.GetId()); ++id)
            if (auto instance = std::dynamic_pointer_cast<AGeometryInstanceElement>(
                    document.document.FindElement(AObjectId(id))))
                found.push_back(instance);
        return found;
    }
    bool Exists(AObjectId id) const { return document.document.FindElement(id) != nullptr; }

    ScopedTestScripts scripts;
    TempFolder folder;
    std::wstring path;
};

TEST_F(ConnectEditorTest, TwoDevicesMakeOneConnectorInOneStep)
{
    // Read before the editor starts, because the undo at the end has to come back to exactly this
    // number.
    const size_t steps = document.document.GetUndoManager()->GetUndoList().size();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(Editor());
    const AObjectId type = Editor()->GetTypeElementId();
    ASSERT_TRUE(Exists(type));
    // One flag for each of the two points of an end. They are hidden until a device has been taken
    // for the first end.
    ASSERT_EQ(2u, Editor()->GetFlags().size());
    for (const auto& flag : Editor()->GetFlags())
        EXPECT_FALSE(flag->IsVisible());
    EXPECT_EQ(2u, Scene().GetNodes(ASceneManager::OverlayLayer).size());

    Move(kCentreX[0], kCentreY);
    EXPECT_EQ(IdOf(0), SelectedIds(Scene(), ASceneManager::HighlightLayer));
    EXPECT_EQ(AEditor::HandledFlag, Down(kCentreX[0], kCentreY));
    EXPECT_EQ(1, Editor()->GetStep());
    // These are box 0's own points A and B, so the flags stand where the device has them and not
    // at the positions stored in the connector, which lie at x 0 to 3.
    const AMath::Vector3 expected[2] = {AMath::Vector3(-170, 0, 0), AMath::Vector3(-90, 0, 0)};
    for (int i = 0; i < 2; ++i)
    {
        const auto& flag = Editor()->GetFlags()[i];
        EXPECT_TRUE(flag->IsVisible());
        EXPECT_EQ(expected[i], flag->GetPosition());
        // The box's height, widened as the display widens every shape's box.
        EXPECT_NEAR(100, flag->GetHeight(), 0.3);
        const auto style = std::dynamic_pointer_cast<AFaceStyle>(flag->GetStyle(FaceStyleIndex));
        ASSERT_TRUE(style);
        EXPECT_EQ(AMath::ColourValue(1, 0, 0, 1), style->GetColor());
    }

    Click(2);
    const auto connectors = Connectors();
    ASSERT_EQ(1u, connectors.size());
    EXPECT_EQ("A#1=0 A#2=2 B#1=0 B#2=2", Refs(*connectors[0]));
    EXPECT_EQ(type, connectors[0]->GetTypeElementId());
    EXPECT_EQ(L"Cable", connectors[0]->GetName());
    // The type loaded at the start and the connector placed two clicks later share a single step;
    // otherwise the one undo below would leave the type behind.
    EXPECT_EQ(steps + 1, document.document.GetUndoManager()->GetUndoList().size());
    // Started over with a type of its own for the next connector.
    ASSERT_TRUE(Editor());
    EXPECT_EQ(0, Editor()->GetStep());
    const AObjectId next = Editor()->GetTypeElementId();
    EXPECT_NE(type, next);
    EXPECT_TRUE(Exists(next));
    for (const auto& entry : Editor()->GetConnection())
        EXPECT_EQ(AObjectId::InvalidObjectId, entry.second);

    // Finishing takes the unused type back; undo then takes the connector and its type.
    Finish();
    EXPECT_FALSE(Editor());
    EXPECT_FALSE(Exists(next));
    EXPECT_TRUE(Exists(type));
    document.document.GetUndoManager()->Undo();
    EXPECT_FALSE(Exists(type));
    EXPECT_TRUE(Connectors().empty());
    EXPECT_EQ(steps, document.document.GetUndoManager()->GetUndoList().size());
}

// Which device fits the first end of a connector with A#1, B#1, A#2 and B#2.
struct FirstDeviceCase
{
    const char* name;
    int box;
    bool fits;
};

class FirstDeviceTest : public ConnectEditorTest, public ::testing::WithParamInterface<FirstDeviceCase>
{
};

TEST_P(FirstDeviceTest, FitsWhenItSuppliesHalfThePoints)
{
    ASSERT_TRUE(Start(path));
    Click(GetParam().box);
    EXPECT_EQ(GetParam().fits ? 1 : 0, Editor()->GetStep());
    EXPECT_EQ(GetParam().fits, Editor()->GetFlags()[0]->IsVisible());
    std::string attached;
    for (const auto& entry : Editor()->GetConnection())
        attached += entry.second == boxes[GetParam().box]->GetId() ? "+" : ".";
    // The names come sorted as A#1, A#2, B#1, B#2, so a first device that takes A#1 and B#1 marks
    // the first and third place.
    EXPECT_EQ(GetParam().fits ? "+.+." : "....", attached);
}

INSTANTIATE_TEST_SUITE_P(Devices, FirstDeviceTest,
                         ::testing::Values(FirstDeviceCase{"AAndB", 0, true},
                                           FirstDeviceCase{"OnlyA", 1, false},
                                           FirstDeviceCase{"AAndBAndC", 2, true}),
                         CaseName());

TEST_F(ConnectEditorTest, ClicksOnNothingOrOnAnUnfitSecondDeviceChangeNothing)
{
    ASSERT_TRUE(Start(path));
    // Read after the start, since loading the connector's type adds an element.
    const AObjectId counter = document.document.GetId();
    Move(5, 5);
    EXPECT_EQ(AEditor::HandledFlag, Down(5, 5));
    EXPECT_EQ(0, Editor()->GetStep());
    Click(0);
    // Box 1 supplies one of the four names, so it is turned down as the second device and the
    // editor goes on waiting at step 1.
    Click(1);
    EXPECT_EQ(1, Editor()->GetStep());
    EXPECT_EQ(counter, document.document.GetId());
}

// The ends need not be different devices: box 0 supplies half of the names for #1 and again for
// #2.
TEST_F(ConnectEditorTest, OneDeviceClickedTwiceTakesBothEnds)
{
    ASSERT_TRUE(Start(path));
    Click(0);
    Click(0);
    const auto connectors = Connectors();
    ASSERT_EQ(1u, connectors.size());
    EXPECT_EQ("A#1=0 A#2=0 B#1=0 B#2=0", Refs(*connectors[0]));
}

TEST_F(ConnectEditorTest, FinishingHalfWayKeepsTheConnectorsMadeBefore)
{
    ASSERT_TRUE(Start(path));
    Click(0);
    Click(2);
    const AObjectId placedType = Connectors().at(0)->GetTypeElementId();
    // The editor started over after the second click, so this one attaches the first end of
    // another connector.
    Click(2);
    const AObjectId halfType = Editor()->GetTypeElementId();
    EXPECT_EQ(1, Editor()->GetStep());
    Finish();
    EXPECT_FALSE(Editor());
    EXPECT_FALSE(Exists(halfType));
    EXPECT_TRUE(Exists(placedType));
    EXPECT_EQ(1u, Connectors().size());
    // The document's last id is that of the placed connector again, so the abandoned type's id has
    // been given back as well.
    EXPECT_EQ(Connectors().at(0)->GetId(), document.document.GetId());
    EXPECT_TRUE(Scene().GetNodes(ASceneManager::OverlayLayer).empty());
}

// Models the editor cannot start with: it is not pushed and leaves no type behind.
struct BadConnectorCase
{
    const char* name;
    // The extension is part of the test: a model is refused under .zsmm.bak although its content
    // is complete.
    std::string file;
    std::vector<std::wstring> points;
    std::string message;
};

class BadConnectorTest : public ConnectEditorTest, public ::testing::WithParamInterface<BadConnectorCase>
{
};

TEST_P(BadConnectorTest, IsRefusedAndTakenBack)
{
    const BadConnectorCase& c = GetParam();
    const std::wstring model = WriteConnector(folder, c.file, c.points, Method(L"Connect2#"));
    // Read before the start, so that equality afterwards shows that a type loaded on the way was
    // taken back.
    const AObjectId counter = document.document.GetId();
    LogCapture log;
    EXPECT_FALSE(Start(model));
    EXPECT_TRUE(std::find(log.Messages().begin(), log.Messages().end(), c.message) != log.Messages().end())
        << c.message;
    EXPECT_FALSE(Editor());
    EXPECT_EQ(counter, document.document.GetId());
}

// Each model differs from the good one in one respect. Three points cannot be divided into two
// equal ends, and cable.zsmm.bak holds the same four points and method as the good model, which
// leaves its extension as the cause.
INSTANTIATE_TEST_SUITE_P(
    Models, BadConnectorTest,
    ::testing::Values(BadConnectorCase{"NoPoints", "none.zsmm", {}, "Not valid connector!"},
                      BadConnectorCase{"OddPoints",
                                       "odd.zsmm",
                                       {L"A#1", L"B#1", L"A#2"},
                                       "Not valid connector! Connect Points count is not valid!"},
                      BadConnectorCase{"OtherExtension", "cable.zsmm.bak", kFourPoints,
                                       "Failed to load type!"}),
    CaseName());

// When the next connector cannot be started after one was placed, the completing click ends the
// editor, and the placed connector keeps its type and references.
struct RestartCase
{
    const char* name;
    // Takes the base fixture, because FailedRestartTest is declared further down and itself needs
    // this struct as its parameter type.
    std::function<void(ConnectEditorTest&, const std::wstring&)> spoil;
};

class FailedRestartTest : public ConnectEditorTest, public ::testing::WithParamInterface<RestartCase>
{
public:
    // The lambdas in the table are not members, so they need a public way to the protected folder.
    TempFolder& Folder() { return folder; }
};

TEST_P(FailedRestartTest, TheCompletingClickFinishes)
{
    ASSERT_TRUE(Start(path));
    Click(0);
    Move(kCentreX[2], kCentreY);
    // The file is spoiled after the current connector's type has been loaded, so this connector
    // can still be completed and the load for the next one fails.
    GetParam().spoil(*this, path);
    // Kept now, since the editor is gone after the press.
    const AObjectId type = Editor()->GetTypeElementId();
    // Instead of staying on the stack for another connector, the editor reports its end from the
    // press itself.
    EXPECT_EQ(AEditor::FinishFlag | AEditor::DrawFlag, Down(kCentreX[2], kCentreY));
    EXPECT_FALSE(Editor());
    const auto connectors = Connectors();
    ASSERT_EQ(1u, connectors.size());
    EXPECT_EQ(type, connectors[0]->GetTypeElementId());
    EXPECT_EQ("A#1=0 A#2=2 B#1=0 B#2=2", Refs(*connectors[0]));
    EXPECT_TRUE(Exists(type));
    // Nothing beyond the placed connector is left in the document.
    EXPECT_EQ(connectors[0]->GetId(), document.document.GetId());
}

// The first spoiler leaves a file that cannot be loaded at all. The second leaves a model that
// loads but has three points, so it is turned down later, and what was loaded of it has to be
// taken out again.
INSTANTIATE_TEST_SUITE_P(
    Spoilers, FailedRestartTest,
    ::testing::Values(RestartCase{"ModelNoLongerLoads",
                                  [](ConnectEditorTest&, const std::wstring& model)
                                  {
                                      const std::string narrow(model.begin(), model.end());
                                      WriteFileBytes(narrow, std::vector<char>{'b', 'a', 'd'});
                                  }},
                      RestartCase{"ModelNoLongerAConnector",
                                  [](ConnectEditorTest& test, const std::wstring& model)
                                  {
                                      const std::wstring odd = WriteConnector(
                                          static_cast<FailedRestartTest&>(test).Folder(), "odd.zsmm",
                                          {L"A#1", L"B#1", L"A#2"}, Method(L"Connect2#"));
                                      const std::string from(odd.begin(), odd.end());
                                      const std::string to(model.begin(), model.end());
                                      // Written over the good model, because the editor reads the
                                      // next type from the path it was started with.
                                      WriteFileBytes(to, ReadFileBytes(from));
                                  }}),
    CaseName());

} // namespace
