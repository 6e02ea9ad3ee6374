// Product types without a window: the current product, the UI settings' masks, combo entries, the
// parameter manager switch and the library folders.
#include <ZymDataUI/AuChoiceSink.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuPropertyContext.h>

#include <ZymCoreStr/AFileUtil.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymUICore/AUISettings.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ZymTest
{
namespace
{

using namespace ZymCore;

// Records the entries in the order they were appended.
class RecordingChoiceSink : public AuChoiceSink
{
public:
    std::vector<std::pair<std::wstring, long>> entries;
    void Append(const std::wstring& text, long data) override { entries.emplace_back(text, data); }
};

typedef std::vector<std::pair<std::wstring, long>> Entries;

class ProductTypeTest : public ::testing::Test
{
protected:
    // The settings are one object for the whole process, while the manager below is new for each
    // test. Resetting before and after keeps masks from leaking in from other tests or out to
    // them.
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
    static void ResetSettings()
    {
        AUISettings& settings = AUISettings::Instance();
        // Zero differs from every panel and ribbon mask expected below, so a mask that was not
        // written shows up.
        settings.SetProductId(0);
        settings.SetPanels(0);
        settings.SetRibbon(0);
    }

    // Not a plain getter: it switches the fixture's manager, and the settings' masks with it, then
    // returns the product now current.
    AuProductType& Product(ProductType::Enum type)
    {
        manager.SetCurrentProduct(type);
        return *manager.GetCurrentProduct();
    }

    // A manager of the test's own instead of the shared instance, so each test begins with no
    // product chosen.
    AuProductManager manager;
};

// Being current by default is not the same as being chosen: Zymora's panel mask 0xF is written
// only by SetCurrentProduct, so the panels still read 0 here.
TEST_F(ProductTypeTest, BeforeAnyChoiceTheGeneralModeIsCurrentAndHasNoTypeElement)
{
    LogCapture log;
    ASSERT_NE(manager.GetCurrentProduct(), nullptr);
    EXPECT_EQ(manager.GetCurrentProduct()->GetType(), ProductType::Zymora);
    EXPECT_TRUE(FailedWith(manager.GetCurrentProduct()->GetCurrentTypeElement() == 0, log,
                           {"Not Implemented! Should not be here!"}));
    EXPECT_EQ(AUISettings::Instance().GetPanels(), 0u);
}

TEST_F(ProductTypeTest, EachProductSetsItsMasksAndOnlyTheEditorWritesTheProductId)
{
    struct Case
    {
        ProductType::Enum type;
        // What the settings hold after the switch, not what the product itself writes. The last
        // three rows expect product id 1 only because the Editor row ran before them.
        std::uint32_t productId, panels, ribbon;
    };
    // In this order: 3 after 1 keeps the product id the editor wrote.
    const Case cases[] = {{ProductType::Zymora, 0, 0xF, 0x607},
                          {ProductType::Editor, 1, 0x2C, 0x601},
                          {ProductType::SceneDesigner, 1, 0x7, 0xE47},
                          {ProductType::Assembly, 1, 0x2F, 0x647},
                          {ProductType::Viewer, 1, 0x7, 0x647}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The masks are replaced, not combined: going from Zymora's panels 0xF to the Editor's
        // 0x2C must give 0x2C, where merging the bits would give 0x2F.
        manager.SetCurrentProduct(c.type);
        EXPECT_EQ(manager.GetCurrentProduct()->GetType(), c.type);
        EXPECT_EQ(manager.GetCurrentType(), c.type);
        EXPECT_EQ(AUISettings::Instance().GetProductId(), c.productId);
        EXPECT_EQ(AUISettings::Instance().GetPanels(), c.panels);
        EXPECT_EQ(AUISettings::Instance().GetRibbon(), c.ribbon);
    }
}

TEST_F(ProductTypeTest, ANumberOutsideTheFiveIsRefusedAndChangesNothing)
{
    // Starts from a product with nonzero masks, so that a refused number which cleared or
    // overwrote them would be noticed.
    manager.SetCurrentProduct(ProductType::Assembly);
    AuProductType* before = manager.GetCurrentProduct();
    for (int bad : {7, 5, -1})
    {
        SCOPED_TRACE(bad);
        // A new capture for each number, because exactly one message is expected per refusal.
        LogCapture log;
        manager.SetCurrentProduct(static_cast<ProductType::Enum>(bad));
        EXPECT_TRUE(LoggedExactly(log, {"Invalid product type!"}, LOG_CRITICAL));
        // Same pointer as before: the refusal does not fall back to the default product.
        EXPECT_EQ(manager.GetCurrentProduct(), before);
        EXPECT_EQ(AUISettings::Instance().GetPanels(), 0x2Fu);
        EXPECT_EQ(AUISettings::Instance().GetRibbon(), 0x647u);
    }
}

TEST_F(ProductTypeTest, ManagerIsOneObjectPerProcessAndKeepsItsProductObjects)
{
    // Both ways of reaching the shared manager must give the same address.
    AuProductManager& shared = TSingleton<AuProductManager>::Instance();
    EXPECT_EQ(&shared, &AuProductManager::Instance());
    manager.SetCurrentProduct(ProductType::Editor);
    AuProductType* editor = manager.GetCurrentProduct();
    // Leaves the Editor and comes back. An equal pointer afterwards means that switching does not
    // rebuild products, so a pointer obtained earlier still refers to the same object.
    manager.SetCurrentProduct(ProductType::Viewer);
    manager.SetCurrentProduct(ProductType::Editor);
    EXPECT_EQ(manager.GetCurrentProduct(), editor);
    // A copy shares the product objects and the current number.
    const AuProductManager copy(manager);
    EXPECT_EQ(copy.GetCurrentProduct(), editor);
}

TEST_F(ProductTypeTest, ProductsFillPropertyTypesAndScriptEventsInOrder)
{
    // The list three of the five products share. The Editor leaves out Instance, and Assembly adds
    // an entry of its own after the two.
    const Entries baseTypes = {{L"Type", 2}, {L"Instance", 1}};
    struct Case
    {
        ProductType::Enum type;
        Entries propertyTypes, scriptEvents;
    };
    // Entries are compared as vectors, so their order counts as well as text and data. Every
    // script event carries 0.
    const Case cases[] = {
        {ProductType::Zymora, baseTypes, {}},
        {ProductType::Editor, {{L"Type", 2}}, {{L"OnCreate", 0}}},
        {ProductType::Assembly,
         {{L"Type", 2}, {L"Instance", 1}, {L"Assembly", 3}},
         {{L"OnCreate", 0}, {L"OnLButtonDown", 0}, {L"OnLButtonUp", 0}, {L"OnMouseOver", 0}}},
        {ProductType::SceneDesigner, baseTypes, {}},
        {ProductType::Viewer, baseTypes, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // One sink per list, since a sink only ever appends and the two lists would otherwise run
        // together.
        RecordingChoiceSink types, events;
        Product(c.type).InitializePropertyTypes(types);
        Product(c.type).FillScriptEvents(events);
        EXPECT_EQ(types.entries, c.propertyTypes);
        EXPECT_EQ(events.entries, c.scriptEvents);
    }
}

// Outside the Editor two conditions must both hold: an element id other than -1 and property type
// 1.
TEST_F(ProductTypeTest, ParameterManagerIsEnabledForAnInstanceElementUnlessTheEditorEnablesItAlways)
{
    struct Case
    {
        long element;
        int propertyType;
        bool base;
    };
    // The last column is the answer of the four products other than the Editor. Only {100003, 1}
    // is true: {-1, 1} lacks the element and {100003, 2} has the wrong property type.
    const Case cases[] = {{-1, 1, false},     {-1, 2, false},     {100003, 1, true},
                          {100003, 2, false}, {100003, 3, false}, {100003, 0, false}};
    for (ProductType::Enum type : {ProductType::Zymora, ProductType::Editor, ProductType::SceneDesigner,
                                   ProductType::Viewer, ProductType::Assembly})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(c.element) + " " +
                         std::to_string(c.propertyType));
            // The answer needs just these two fields; no view, grid or property is set.
            AuPropertyContext context;
            context.m_ElementId = c.element;
            context.m_PropertyType = c.propertyType;
            // For {-1, 2} the Editor is expected to say true and the other four false.
            EXPECT_EQ(Product(type).IsManageParameterEnabled(context), type == ProductType::Editor || c.base);
        }
    }
}

TEST_F(ProductTypeTest, LibraryFoldersLieBesideTheProgramFolder)
{
    const std::wstring program = AFileUtil::moduleDirectory();
    // With an empty program folder the expected paths would start at "/../", so the test stops
    // here instead of comparing them.
    ASSERT_FALSE(program.empty());
    // The "/../" stays in the result as written: paths are joined as text, not normalised, and end
    // in a slash. The Editor has no library folder and returns an empty string.
    const std::pair<ProductType::Enum, std::wstring> cases[] = {
        {ProductType::Zymora, program + L"/../Library/Models/"},
        {ProductType::Editor, L""},
        {ProductType::Assembly, program + L"/../Library/Parts/"},
        {ProductType::SceneDesigner, program + L"/../Library/Models/"},
        {ProductType::Viewer, program + L"/../Library/Models/"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Product(c.first).GetLibraryPath(), c.second);
    }
}

} // namespace
} // namespace ZymTest
