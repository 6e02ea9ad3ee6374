// The program folder the build makes: the plug-in list and what it names, the libraries and pages
// loaded by name at run time, and the sample model of the library folders.
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuProductTypeEditor.h>
#include <ZymUICore/ASplashDlgLoader.h>

#include <gtest/gtest.h>

#include <wx/image.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace
{

std::string ProgramFolder()
{
    return ZymCore::AStringUtil::W2Utf8(ZymCore::AFileUtil::moduleDirectory());
}

TEST(ProgramFolder, PluginListNamesEveryPluginInLoadOrderAndEachLibraryIsBesideTheProgram)
{
    // Records whose library is missing are dropped by the reader, so the whole table proves each one
    // resolves to its lib<name>.so in the program folder.
    std::vector<std::tuple<std::wstring, std::wstring, std::wstring>> records;
    for (const ZymCore::APluginRecord& record :
         ZymCore::ASplashDlgLoader::ReadPluginList(L"ZymComponent.Plugins.ini"))
        records.emplace_back(record.m_Id, record.m_File, record.m_Name);
    const std::vector<std::tuple<std::wstring, std::wstring, std::wstring>> expected = {
        {L"ZymVizCoreGL", L"ZymVizCoreGL.dll", L"OpenGL Renderer"},
        {L"ZymScriptLua", L"ZymScriptLua.dll", L"Lua Script Engine"},
        {L"ZymGeomIges", L"ZymGeomIges.dll", L"IGES Files"},
        {L"ZymGeomStep", L"ZymGeomStep.dll", L"STEP Files"},
        {L"ZymGeomStl", L"ZymGeomStl.dll", L"STL Files"},
        {L"ZymViz3DS", L"ZymViz3DS.dll", L"3DS Scenes"},
        {L"ZymVizSkp", L"ZymVizSkp.dll", L"SketchUp Models"}};
    EXPECT_EQ(records, expected);
}

TEST(ProgramFolder, HoldsWhatTheProgramLoadsByNameAndTheLibraryFolders)
{
    const std::string bin = ProgramFolder();
    for (const std::string& file :
         {bin + "/libZymCoreRes.so", bin + "/libZymUIRes.so", bin + "/libZymDataUIRes.so",
          bin + "/libSketchUpReader.so", bin + "/Help/StartPage.html",
          bin + "/../Library/Models/Samples/Box.zsmm", bin + "/../Library/Models/Samples/Box.bmp",
          bin + "/../Library/Parts/Samples/Box.zsmm", bin + "/../Library/Parts/Samples/Box.bmp"})
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
}

TEST(ProgramFolder, SampleModelLoadsAsTheNewComponentsBoxWithASixteenPixelIcon)
{
    for (const std::string page : {"/../Library/Models/Samples/", "/../Library/Parts/Samples/"})
    {
        const std::string folder = ProgramFolder() + page;
        ZymCore::AProceduralElemSerializer serializer;
        const std::shared_ptr<ZymCore::AProceduralElement> box =
            serializer.Load(ZymCore::AStringUtil::Utf82W(folder + "Box.zsmm"));
        ASSERT_NE(box, nullptr) << folder;
        EXPECT_EQ(box->GetName(), L"Box");
        EXPECT_EQ(box->GetGeometryScript()->m_Language, L"Lua");
        EXPECT_EQ(box->GetGeometryScript()->m_Content, ZymCore::AuProductTypeEditor::DefaultScript);
        EXPECT_FALSE(box->GetTypeGuid().empty());

        if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
            wxImage::AddHandler(new wxBMPHandler());
        wxImage icon;
        ASSERT_TRUE(icon.LoadFile(folder + "Box.bmp", wxBITMAP_TYPE_BMP)) << folder;
        EXPECT_EQ(icon.GetSize(), wxSize(16, 16));
    }
}

} // namespace
