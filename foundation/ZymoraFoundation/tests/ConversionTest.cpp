// Component documents of the component editor turned into packed models, and parameter files merged
// into them; conversions that fail write nothing and keep earlier files.
#include "TestScriptService.h"

#include <ZymoraFoundation/Application.h>
#include <ZymoraFoundation/Document.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/Serialize/AParameterItemSetSerializer.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

using Zymora::API::Application;
using Zymora::API::Document;
using ZymTest::LogCapture;
using ZymTest::TempFolder;

namespace
{

// Parameters stores its numbers as this type and Text reads them back as the same one, so the two
// must change together.
typedef ZymCore::AGenericValueT<double, ZymCore::AdNumericTrait<double, 3>> DoubleValue;
typedef std::vector<std::pair<std::wstring, double>> Values;

// Builds a new set with new items on every call, so no two callers share a parameter.
std::shared_ptr<ZymCore::AParameterItemSet> Parameters(const Values& values)
{
    auto set = std::make_shared<ZymCore::AParameterItemSet>();
    for (const auto& value : values)
        set->AddParameter(std::make_shared<ZymCore::AParameterItem>(
            value.first, std::make_shared<DoubleValue>(value.second), ZymCore::AdParamDef()));
    return set;
}

// The numbers of a set as "id=value ..." in its order.
std::string Text(const ZymCore::AParameterItemSet& set)
{
    std::ostringstream text;
    // The ids are narrowed one character at a time, which holds for ASCII ids only. The order is
    // the set's own: a Depth merged in later is still printed ahead of Length.
    for (const auto& entry : set)
        text << (text.tellp() > 0 ? " " : "") << std::string(entry.first.begin(), entry.first.end()) << "="
             << entry.second->GetTypedValue<DoubleValue>();
    return text.str();
}

// A component file as the component editor saves it: a new document whose type element (procedural,
// the test language's box, or an assembly) holds Length 100 and Width 20.
std::string SaveComponent(const TempFolder& folder, const std::string& name, bool assembly)
{
    // The callers hold a ScopedTestScripts while they use this, since the procedural variant names
    // the test language as its script's language.
    ZymCore::AuEditDocument component;
    component.GetDocument()->New();
    std::shared_ptr<ZymCore::AGenericElement> type;
    if (assembly)
        type = std::make_shared<ZymCore::AAssemblyElement>();
    else
    {
        auto model = std::make_shared<ZymCore::AProceduralElement>();
        model->GetGeometryScript()->m_Language = ZymTest::kTestLanguage;
        model->GetGeometryScript()->m_Content = L"box 0";
        type = model;
    }
    // The set is kept in a variable because the loop below runs over its contents; a temporary
    // would be gone before the first pass.
    const auto parameters = Parameters({{L"Length", 100}, {L"Width", 20}});
    for (const auto& item : *parameters)
        type->GetParameters()->AddParameter(item.second);
    component.GetDocument()->AddElement(type, true);
    // This id is how the type element is found again after loading, as ComponentParameters does,
    // so it is stored along with the document.
    component.m_TypeElementId = long(type->GetId());
    component.m_ScriptText = L"-- the component's script";
    // A failed save is recorded and the path is returned all the same: ASSERT_TRUE cannot be used
    // in a function that returns a value.
    EXPECT_TRUE(component.OnSaveDocument(folder.WFile(name)));
    return folder.File(name);
}

// The type element's parameters of a component file, as Text gives them.
std::string ComponentParameters(const std::string& path)
{
    // Opens the file in a fresh document, so the answer reflects what was written to disk and not
    // what some object still holds in memory.
    ZymCore::AuEditDocument component;
    // Failures come back as text in brackets, so a comparison with the expected parameters fails
    // and shows the reason.
    if (!component.OnOpenDocument(ZymCore::AStringUtil::Utf82W(path)))
        return "(not opened)";
    // The cast gives null both when no element has the id and when what was found is of another
    // type; either ends as \"(no type element)\".
    const auto type = std::dynamic_pointer_cast<ZymCore::AGenericElement>(
        component.GetDocument()->FindElement(ZymCore::AObjectId(component.m_TypeElementId)));
    return type ? Text(*type->GetParameters()) : "(no type element)";
}

// Reads in binary mode, so that nothing is translated. A file that cannot be opened gives an empty
// string, which differs from the content the test expects.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ConversionTest, AConvertedComponentLoadsBackWithItsParameters)
{
    // Declared first and so destroyed last: the test scripts outlive the document that loads the
    // model.
    ZymTest::ScopedTestScripts scripts;
    const TempFolder folder;
    const std::string component = SaveComponent(folder, "door.zcmp", false);
    const std::string model = folder.File("door.zsmm");
    ASSERT_TRUE(Application::Convert2SmartModel(component.c_str(), model.c_str()));

    Document document;
    document.Create();
    document.NewDocument();
    // The model goes into a new, empty document, so the parameters and the script checked below
    // can only come from the converted file.
    const int id = document.LoadComponent(model.c_str(), false);
    ASSERT_GE(id, 1);
    // The id that LoadComponent returned leads to the element, and the cast also demands that it
    // is still a procedural one.
    const auto loaded = std::dynamic_pointer_cast<ZymCore::AProceduralElement>(
        document.GetImpl()->FindElement(ZymCore::AObjectId(id)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Text(*loaded->GetParameters()), "Length=100 Width=20");
    EXPECT_EQ(loaded->GetGeometryScript()->m_Content, L"box 0");
}

// A component that cannot be converted gives false and no model file.
TEST(ConversionTest, WhatIsNoProceduralComponentGivesNoModel)
{
    ZymTest::ScopedTestScripts scripts;
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing. Each gets the folder
        // as an argument because every case runs in a new one.
        std::string (*component)(const TempFolder&);
    };
    const Case cases[] = {
        {"an assembly component", [](const TempFolder& f) { return SaveComponent(f, "rack.zcmp", true); }},
        {"no such file", [](const TempFolder& f) { return f.File("missing.zcmp"); }},
        {"not a component",
         [](const TempFolder& f)
         {
             // The temporary stream closes at the end of this statement, so the text is on disk
             // before the path is returned.
             std::ofstream(f.File("text.zcmp")) << "not a component";
             return f.File("text.zcmp");
         }},
        {"a folder", [](const TempFolder& f) { return f.Path(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const std::string component = c.component(folder);
        // Counted once the case has made its input and before the two calls, so an unchanged
        // number means that neither an output nor a leftover file was added.
        const size_t files = folder.Names().size();
        LogCapture log;
        EXPECT_FALSE(Application::Convert2SmartModel(component.c_str(), folder.File("out.zsmm").c_str()));
        EXPECT_FALSE(Application::UpdateParametersForModel(
            component.c_str(), folder.File("none.zparam").c_str(), folder.File("out.zcmp").c_str(), false));
        EXPECT_EQ(folder.Names().size(), files);
    }
}

// The file's parameters are added where the element lacks them and replace its own unless the caller
// keeps them; the element's other parameters stay.
TEST(ConversionTest, ParameterFilesMergeBothWays)
{
    ZymTest::ScopedTestScripts scripts;
    const TempFolder folder;
    const std::string component = SaveComponent(folder, "door.zcmp", false);
    const std::string parameters = folder.File("sizes.zparam");
    // Depth is missing from the component and Length clashes with its 100, so one file exercises
    // both adding and replacing.
    ASSERT_TRUE(ZymCore::AParameterItemSetSerializer().Save(folder.WFile("sizes.zparam"),
                                                            Parameters({{L"Depth", 5}, {L"Length", 150}})));
    struct Case
    {
        bool keepExisting;
        const char* expected;
    };
    // Depth is added and Width stays at 20 in both runs; only Length depends on the flag, 150 when
    // it is replaced and 100 when it is kept.
    for (const Case& c :
         {Case{false, "Depth=5 Length=150 Width=20"}, Case{true, "Depth=5 Length=100 Width=20"}})
    {
        SCOPED_TRACE(c.keepExisting);
        // Each run writes to a file of its own, so both start from the same unmerged component.
        const std::string output = folder.File(c.keepExisting ? "kept.zcmp" : "replaced.zcmp");
        ASSERT_TRUE(Application::UpdateParametersForModel(component.c_str(), parameters.c_str(),
                                                          output.c_str(), c.keepExisting));
        EXPECT_EQ(ComponentParameters(output), c.expected);
    }
    // The component itself is not saved.
    EXPECT_EQ(ComponentParameters(component), "Length=100 Width=20");
}

// A parameter file that cannot be read writes no output; a save that cannot complete leaves the
// earlier file byte for byte.
TEST(ConversionTest, FailuresWriteNothingAndKeepEarlierFiles)
{
    ZymTest::ScopedTestScripts scripts;
    const TempFolder folder;
    const std::string component = SaveComponent(folder, "door.zcmp", false);
    std::ofstream(folder.File("broken.zparam")) << "PK not really";
    ASSERT_TRUE(ZymCore::AParameterItemSetSerializer().Save(folder.WFile("sizes.zparam"),
                                                            Parameters({{L"Length", 150}})));
    // One file does not exist and the other holds no parameter set; the component itself is good,
    // so the refusal comes from the parameter file.
    for (const char* parameters : {"missing.zparam", "broken.zparam"})
    {
        SCOPED_TRACE(parameters);
        LogCapture log;
        EXPECT_FALSE(Application::UpdateParametersForModel(component.c_str(), folder.File(parameters).c_str(),
                                                           folder.File("out.zcmp").c_str(), false));
        EXPECT_EQ(folder.Names().count("out.zcmp"), 0u);
    }

    // Earlier files in a read-only folder, and under a name too long for a temporary file beside it.
    ASSERT_EQ(::mkdir(folder.File("locked").c_str(), 0755), 0);
    // 245 letters and a five-character extension make a name of 250. That fits the usual limit of
    // 255 bytes, but leaves only 5 for anything a temporary name would add.
    const std::string longName(250 - 5, 'd');
    struct Target
    {
        std::string path;
        bool readOnlyFolder;
    };
    std::vector<Target> targets = {{folder.File(longName + ".zcmp"), false},
                                   {folder.File(longName + ".zsmm"), false}};
    // Permissions do not stop root.
    if (::geteuid() != 0)
        targets.insert(targets.end(),
                       {{folder.File("locked/door.zcmp"), true}, {folder.File("locked/door.zsmm"), true}});
    // Both setups block only a new file next to the target. The target itself could still be
    // opened and overwritten, so a save that wrote straight into it would succeed and fail this
    // test.
    for (const Target& target : targets)
    {
        SCOPED_TRACE(target.path);
        // The earlier content has to be written while the folder still allows it; the permissions
        // are taken away afterwards.
        std::ofstream(target.path) << "earlier";
        if (target.readOnlyFolder)
            ::chmod(folder.File("locked").c_str(), 0555);
        const size_t files = folder.Names().size();
        LogCapture log;
        // The last letter tells the two outputs apart: .zcmp files come from the parameter update,
        // .zsmm files from the conversion.
        if (target.path.back() == 'p')
            EXPECT_FALSE(Application::UpdateParametersForModel(
                component.c_str(), folder.File("sizes.zparam").c_str(), target.path.c_str(), false));
        else
            EXPECT_FALSE(Application::Convert2SmartModel(component.c_str(), target.path.c_str()));
        ::chmod(folder.File("locked").c_str(), 0755);
        // The folder is writable again by now, whatever the call did, so the clean-up of the
        // temporary folder is not hindered.
        EXPECT_EQ(Bytes(target.path), "earlier");
        EXPECT_EQ(folder.Names().size(), files);
    }
}
