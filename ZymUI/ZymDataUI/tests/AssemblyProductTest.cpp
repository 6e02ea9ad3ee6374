// The assembly mode: its new documents, Run, and the parameters of property type 3.
#include "DataViewTestUtil.h"
#include "ProductDocumentTest.h"
#include "UICoreTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataUI/AuProductTypeAssembly.h>
#include <ZymDataUI/AuPropertyContext.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymUICore/AuParameterGridCtrl.h>

namespace ZymTest
{
namespace
{

using namespace ZymCore;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;

// A new component document made in the assembly mode.
class AssemblyProductTest : public ProductDocumentTest
{
protected:
    AssemblyProductTest() : ProductDocumentTest(ProductType::Assembly) {}
    // The assertion here is fatal, so a document without its assembly fails in set-up and no test
    // body goes on to dereference a null Assembly().
    void SetUp() override
    {
        ProductDocumentTest::SetUp();
        if (!Ready())
            return;
        ASSERT_NE(Assembly(), nullptr);
    }

    std::shared_ptr<AAssemblyElement> Assembly() { return TypeElement<AAssemblyElement>(); }

    // The fixture's own object, apart from the one the product manager holds; the tests call its
    // handlers directly.
    AuProductTypeAssembly product;
};

TEST_F(AssemblyProductTest, ANewDocumentHoldsTheAssemblyAfterTheBase)
{
    EXPECT_NE(std::dynamic_pointer_cast<ADBView>(Core().FindElement(AObjectId(100001))), nullptr);
    EXPECT_EQ(document->m_TypeElementId, 200001);
    ASSERT_NE(Assembly(), nullptr);
    EXPECT_EQ(Assembly()->GetName(), L"Assembly");
    EXPECT_TRUE(document->m_ScriptText.empty());
    // The view has 100001 and the next element added gets 100002, so the assembly at 200001 used
    // up no number of that series.
    EXPECT_EQ(long(Core().AddElement(std::make_shared<AAssemblyElement>(), true)), 100002);
    EXPECT_EQ(product.GetCurrentTypeElement(), 200001);
    // Compares addresses, not text: the buffer must be the document's own string, so that what is
    // written through it is what Run reads.
    EXPECT_EQ(product.GetScriptContentBuffer(document), &document->m_ScriptText);
}

TEST_F(AssemblyProductTest, RunMakesTheDocumentTextTheAssemblysLuaScript)
{
    AScriptContent& script = *Assembly()->GetGeometryScript();
    // Language and file start with values Run must replace; left at their defaults, they could
    // match the checks below without Run having set them.
    script.m_Language = L"Other";
    script.m_FileUrl = L"/somewhere/else.lua";
    document->m_ScriptText = L"-- parts";
    product.OnRegenDocument(document);
    EXPECT_EQ(script.m_Language, L"Lua");
    EXPECT_EQ(script.m_FileUrl, L"");
    EXPECT_EQ(script.m_Content, L"-- parts");

    // Without its assembly the document cannot run.
    document->m_TypeElementId = 100001;
    // Capture starts after the successful run, so the exact match covers the second run's messages
    // alone.
    LogCapture log;
    product.OnRegenDocument(document);
    EXPECT_TRUE(LoggedExactly(log, {"Can't find geometry!"}));
}

// Property type 3 lists the assembly's parameters whatever the panel shows, and the parameter manager
// is open to it without a selection.
TEST_F(AssemblyProductTest, TypeThreeWorksOnTheAssemblyWhateverIsSelected)
{
    AParameterItemSet::AddParameterValue<StringValue>(*Assembly()->GetParameters(), L"Length", L"100")
        ->GetParamDef()
        .SetCaption(L"Length");
    GridOnView shown(Core());
    AuParameterGridCtrl* grid = shown.grid;
    AuPropertyContext& context = shown.context;
    // 100001 is the view's element, not the assembly; finding "Length" in the grid therefore shows
    // that type 3 ignored the panel's element.
    context.m_ElementId = 100001;
    context.m_PropertyType = 3;
    EXPECT_TRUE(product.OnListParameters(context));
    ASSERT_NE(grid->GetParameterSet(), nullptr);
    EXPECT_NE(grid->GetParameterSet()->FindParameter(L"Length"), nullptr);

    // Type 3 is enabled even with element -1, while type 1 needs an element: -1 gives false,
    // 100001 gives true. Type 2 stays disabled with or without one.
    const struct
    {
        long element;
        int type;
        bool enabled;
    } cases[] = {{-1, 3, true}, {-1, 2, false}, {-1, 1, false}, {100001, 1, true}, {100001, 2, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.element << " type " << c.type);
        context.m_ElementId = c.element;
        context.m_PropertyType = c.type;
        EXPECT_EQ(product.IsManageParameterEnabled(context), c.enabled);
    }

    // Without the assembly: the message, the grid as it was.
    document->m_TypeElementId = 100001;
    // The loop's last row left type 2 in the context, so type 3 has to be set again.
    context.m_PropertyType = 3;
    LogCapture log;
    EXPECT_TRUE(FailedWith(!product.OnListParameters(context), log, {"Faild to find assembly!"}));
    // The set listed earlier is still in the grid: the failed listing must not empty it.
    EXPECT_NE(grid->GetParameterSet(), nullptr);
}

} // namespace
} // namespace ZymTest
