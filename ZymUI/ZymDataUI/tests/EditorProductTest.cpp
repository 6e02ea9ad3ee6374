// The component editor mode: its new documents, Run, and the parameters of the selected element.
#include "DataViewTestUtil.h"
#include "DocumentFiles.h"
#include "ProductDocumentTest.h"
#include "TestScriptService.h"
#include "UICoreTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreZip/ACompress.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataUI/AuAddParameterDlg.h>
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuParameterManagerDlg.h>
#include <ZymDataUI/AuProductTypeEditor.h>
#include <ZymDataUI/AuPropertyContext.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/docview.h>
#include <wx/textctrl.h>

#include <set>

namespace ZymTest
{
namespace
{

using namespace ZymCore;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

// Files the counting test language under "Lua" while it lives, so that the default script's runs
// are counted without the Lua plug-in.
class ScopedLuaCounter
{
public:
    ScopedLuaCounter() : m_pService(std::make_shared<TestScriptService>())
    {
        m_pService->SetName(L"Lua");
        m_Previous = AScriptServiceManager::Instance().GetObject(L"Lua");
        AScriptServiceManager::Instance().RemoveObject(L"Lua");
        AScriptServiceManager::Instance().AddObject(m_pService);
    }
    ~ScopedLuaCounter()
    {
        AScriptServiceManager::Instance().RemoveObject(L"Lua");
        if (m_Previous)
            AScriptServiceManager::Instance().AddObject(m_Previous);
    }
    int Runs() const { return m_pService->runs; }

private:
    std::shared_ptr<TestScriptService> m_pService;
    std::shared_ptr<AScriptService> m_Previous;
};

int32_t Int32At(const std::vector<char>& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<int32_t>(v);
}

// A new component document made in the editor mode through File New's handler.
class EditorProductTest : public ProductDocumentTest
{
protected:
    EditorProductTest() : ProductDocumentTest(ProductType::Editor) {}

    std::shared_ptr<AProceduralElement> ProGeom() { return TypeElement<AProceduralElement>(); }

    ScopedLuaCounter lua;
    AuProductTypeEditor product;
};

TEST_F(EditorProductTest, ANewDocumentHoldsTheDefaultBoxElementAndItsListedInstance)
{
    EXPECT_NE(std::dynamic_pointer_cast<ADBView>(Core().FindElement(AObjectId(100001))), nullptr);
    EXPECT_EQ(document->m_TypeElementId, 100002);
    EXPECT_EQ(document->m_InstanceId, 100003);
    const std::shared_ptr<AProceduralElement> element = ProGeom();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetName(), L"ProGeom");
    EXPECT_EQ(element->GetGeometryScript()->m_Language, L"Lua");
    EXPECT_EQ(element->GetGeometryScript()->m_FileUrl, L"");
    EXPECT_EQ(element->GetGeometryScript()->m_Content,
              L"local aBrepTool=BrepTools();\ntheReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), "
              L"Vector3(0,0,1), Vector3(100,100,100)))");
    EXPECT_EQ(document->m_ScriptText, element->GetGeometryScript()->m_Content);

    const auto instance =
        std::dynamic_pointer_cast<AGeometryInstanceElement>(Core().FindElement(AObjectId(100003)));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetName(), L"ProGeom1");
    EXPECT_EQ(long(instance->GetTypeElementId()), 100002);
    const auto view = std::dynamic_pointer_cast<ADBView>(Core().FindElement(AObjectId(100001)));
    EXPECT_EQ(view->GetAllInstance(), std::set<AObjectId>{AObjectId(100003)});

    // The script ran for the new element (the test language cannot run it, so the instance asks
    // again); nothing of it can be undone; the file starts clean.
    EXPECT_GE(lua.Runs(), 1);
    EXPECT_TRUE(Core().GetUndoManager()->GetUndoList().empty());
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(product.GetCurrentTypeElement(), 100002);
    EXPECT_EQ(product.GetScriptContentBuffer(document), &document->m_ScriptText);

    TempFolder folder;
    ASSERT_TRUE(document->SaveTo(folder.WFile("new.zcmp")));
    const std::vector<char> bytes = ReadFileBytes(folder.File("new.zcmp"));
    ASSERT_GT(bytes.size(), 8u);
    const int32_t xmlLength = Int32At(bytes, 0);
    const int32_t blockLength = Int32At(bytes, 4);
    ASSERT_GT(xmlLength, 0);
    ASSERT_GT(blockLength, 0);
    ASSERT_LE(size_t(8 + blockLength + 8), bytes.size());
    std::vector<char> xml(size_t(xmlLength) + 1);
    size_t produced = 0;
    ASSERT_TRUE(ACompress::Uncompress(std::vector<char>(bytes.begin() + 8, bytes.begin() + 8 + blockLength),
                                      xml, &produced));
    xml.resize(produced);
    ExpectMatchesGolden(xml, "new_component.xml");
    EXPECT_EQ(Int32At(bytes, 8 + blockLength), 100002);
    EXPECT_EQ(Int32At(bytes, 12 + blockLength), 100003);
}

TEST_F(EditorProductTest, RunReplacesTheTextDropsTheFileAndRegeneratesOnce)
{
    AScriptContent& script = *ProGeom()->GetGeometryScript();
    script.m_FileUrl = L"/somewhere/else.lua";
    // A text the test language runs, so that the instance finds the built entity and asks for no run.
    document->m_ScriptText = L"box 0";
    const int before = lua.Runs();
    product.OnRegenDocument(document);
    EXPECT_EQ(script.m_Language, L"Lua");
    EXPECT_EQ(script.m_FileUrl, L"");
    EXPECT_EQ(script.m_Content, L"box 0");
    EXPECT_EQ(ProGeom()->GetTopoShapes().size(), 1u);
    EXPECT_EQ(lua.Runs(), before + 1);

    // The type element id naming another kind of element, or another document: the message, no run.
    const struct
    {
        long typeId;
        bool plainDocument;
        const char* message;
    } cases[] = {{100003, false, "Can't find geometry!"},
                 {100001, false, "Can't find geometry!"},
                 {0, false, "Can't find geometry!"},
                 {100002, true, "Invalid MFC document!"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        document->m_TypeElementId = c.typeId;
        AuDocument plain;
        LogCapture log;
        product.OnRegenDocument(c.plainDocument ? &plain : static_cast<AuDocument*>(document));
        EXPECT_TRUE(LoggedExactly(log, {c.message}));
        EXPECT_EQ(lua.Runs(), before + 1);
    }
    LogCapture log;
    AuDocument plain;
    EXPECT_EQ(product.GetScriptContentBuffer(&plain), nullptr);
    EXPECT_TRUE(LoggedExactly(log, {"Invalid MFC document!"}));
}

TEST_F(EditorProductTest, TheGridListsAndChangesTheSelectedTypeElementsParameters)
{
    AParameterItemSet::AddParameterValue<DoubleValue>(*ProGeom()->GetParameters(), L"Length", 100.0)
        ->GetParamDef()
        .SetCaption(L"Length");
    document->m_ScriptText = L"box 0";
    product.OnRegenDocument(document);
    GridOnView shown(Core());
    AuParameterGridCtrl* grid = shown.grid;
    AuPropertyContext& context = shown.context;
    context.m_PropertyType = 1; // not consulted
    context.m_ElementId = 100002;
    EXPECT_TRUE(product.OnListParameters(context));
    ASSERT_NE(grid->GetParameterSet(), nullptr);
    EXPECT_NE(grid->GetParameterSet()->FindParameter(L"Length"), nullptr);

    // A change reaches the element, regenerates it (one run) and draws the view.
    context.m_Property = grid->GetPropertyByLabel("Length");
    ASSERT_NE(context.m_Property, nullptr);
    const int runs = lua.Runs();
    const int frames = Frames(shown.view);
    EXPECT_TRUE(product.OnChangeParameters(context));
    EXPECT_EQ(lua.Runs(), runs + 1);
    EXPECT_EQ(Frames(shown.view), frames + 1);

    // The instance is no type element: an empty grid, still listed. No selection: empty and false.
    const struct
    {
        long element;
        bool listed;
    } cases[] = {{100003, true}, {-1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.element);
        context.m_ElementId = c.element;
        grid->SetParameterSet(std::make_shared<AParameterItemSet>());
        EXPECT_EQ(product.OnListParameters(context), c.listed);
        EXPECT_EQ(grid->GetParameterSet(), nullptr);
    }

    // An unknown element changes nothing; a property the grid does not know is refused with the message.
    context.m_ElementId = 999999;
    EXPECT_FALSE(product.OnChangeParameters(context));
    context.m_ElementId = 100002;
    context.m_Property = nullptr;
    LogCapture log;
    EXPECT_TRUE(FailedWith(!product.OnChangeParameters(context), log, {"Can't find ParameterItem"}));
    EXPECT_EQ(lua.Runs(), runs + 1);
}

// The type element's parameter ids as the file at path holds them.
std::set<std::wstring> SavedParameterIds(const std::wstring& path)
{
    TestEditDocument saved;
    std::set<std::wstring> ids;
    if (!saved.OpenFrom(path))
        return ids;
    const auto element =
        std::dynamic_pointer_cast<AProceduralElement>(saved.GetDocument()->FindElement(AObjectId(100002)));
    if (element)
        for (const auto& entry : *element->GetParameters())
            ids.insert(entry.first);
    return ids;
}

TEST_F(EditorProductTest, AParameterAddedInTheManagerMarksTheDocumentAndTheClosePromptSavesIt)
{
    ScopedPrompt prompt;
    auto modal = std::make_shared<ZymUITest::ScriptedModalService>();
    AuModalService::SetService(modal);
    TempFolder folder;
    const std::wstring path = folder.WFile("component.zcmp");
    ASSERT_TRUE(document->SaveTo(path));
    document->SetFilename(path);
    document->SetDocumentSaved(true);
    const std::vector<char> saved = ReadFileBytes(folder.File("component.zcmp"));
    const std::set<std::wstring> ids = SavedParameterIds(path);
    ASSERT_EQ(ids.count(L"depth"), 0u);

    GridOnView shown(Core());
    shown.context.m_ElementId = 100002;
    shown.context.m_PropertyType = 1;
    // The user adds "depth" in the manager's add dialog, then ends the manager.
    modal->drive = [](wxDialog& dialog)
    {
        if (auto* manager = dynamic_cast<AuParameterManagerDlg*>(&dialog))
        {
            manager->OnAdd();
            return;
        }
        static_cast<wxTextCtrl*>(dialog.FindWindow(AuAddParameterDlg::IdIdentifier))->SetValue("depth");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    };

    // Cancelled: nothing to ask on closing, the file as it was.
    modal->answers = {wxID_OK, wxID_CANCEL};
    EXPECT_EQ(AuPanelManager::Instance().OnCallPropertyGridDlg(shown.context), 1);
    EXPECT_EQ(ProGeom()->GetParameters()->FindParameter(L"depth"), nullptr);
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(document->OnSaveModified());
    EXPECT_TRUE(prompt->asked.empty());
    EXPECT_EQ(ReadFileBytes(folder.File("component.zcmp")), saved);

    // OK: the document is modified, closing asks, and Save writes the new parameter.
    modal->answers = {wxID_OK, wxID_OK};
    EXPECT_EQ(AuPanelManager::Instance().OnCallPropertyGridDlg(shown.context), 1);
    EXPECT_NE(ProGeom()->GetParameters()->FindParameter(L"depth"), nullptr);
    EXPECT_TRUE(document->IsModified());
    prompt->choiceAnswers.push_back(0); // Save
    EXPECT_TRUE(document->OnSaveModified());
    EXPECT_EQ(prompt->asked, std::vector<std::wstring>{L"Zymora"}) << "the close prompt";
    EXPECT_FALSE(document->IsModified());
    std::set<std::wstring> expected = ids;
    expected.insert(L"depth");
    EXPECT_EQ(SavedParameterIds(path), expected);
    AuModalService::SetService(nullptr);
}

TEST(EditorProduct, WithoutADocumentThereIsNoTypeElement)
{
    ZYM_REQUIRE_WX();
    wxDocManager manager;
    EXPECT_EQ(AuProductTypeEditor().GetCurrentTypeElement(), 0);
}

} // namespace
} // namespace ZymTest
