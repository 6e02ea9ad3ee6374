// Wrappers a script keeps in a global past their run and their document, through the loaded plug-in:
// a later script finds them empty instead of reading what has gone.
#include "ScriptLuaTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AParameterScriptContext.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymDataCore/AUndoSetter.h>

#include <ZymoraFoundation/ParameterItem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace ZymCore;
using namespace ScriptLuaTest;
using ZymTest::LogCapture;

namespace
{

// Each test runs a script that stores a host object in the Lua global `kept`, lets that run end,
// and then has a second script, with a context of its own, call through `kept`. The second run
// must fail with a line naming the method it called, and the host objects are then read from C++
// to show that nothing moved, grew or changed. The runs share one Lua state, so the global
// survives between them and each pass must set it back to nil. The script text here returns
// exactly one box, which makes a shape count of 1 the sign of a good run.
const char* const kBox =
    "theReturn:AddShape(BrepTools():MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(1, 2, 3)))";

// Makes a new context with an empty shape list on each call, so no two runs share results. The
// parameter set is left as constructed; a test whose script needs particular parameters assigns
// its own.
std::shared_ptr<AElementScriptContext> Element()
{
    auto context = std::make_shared<AElementScriptContext>();
    context->m_pReturnShapes = std::make_shared<AReturnShapes>();
    return context;
}

// How the document of the kept wrapper ends before the later script uses it.
enum class Ending
{
    RunOnly, // the document stays open
    Closed,
    Destroyed
};

// A component document: a procedural box type, its instances "Left" and "Right", and an assembly of
// both whose script runs when the assembly's node is made.
struct AssemblyDocument
{
    // The order matters: the script looks up instances by name and reads their type's id, so the
    // box, both instances and their entries in the assembly must exist before the scene node is
    // made. When the constructor returns, the script's run is already over.
    explicit AssemblyDocument(const std::string& script) : document(std::make_unique<ADocument>())
    {
        AUndoSetter quiet(document.get());
        auto box = std::make_shared<AProceduralElement>();
        box->GetGeometryScript()->m_Language = L"Lua";
        box->GetGeometryScript()->m_Content = AStringUtil::Utf82W(kBox);
        document->AddElement(box, false);
        auto assembly = std::make_shared<AAssemblyElement>();
        document->AddElement(assembly, false);
        // These names are what the scripts pass to FindInstance, so a change here must be made in
        // the case table too.
        for (const wchar_t* name : {L"Left", L"Right"})
        {
            auto instance = std::make_shared<AGeometryInstanceElement>();
            instance->SetName(name);
            instance->SetTypeElementId(box->GetId());
            document->AddElement(instance, false);
            instance->Regenerate(14);
            assembly->AddInstance(instance->GetId());
            instances.push_back(instance);
        }
        assembly->GetGeometryScript()->m_Language = L"Lua";
        assembly->GetGeometryScript()->m_Content = AStringUtil::Utf82W(script);
        AModelContext context;
        // This call is what runs the script. Its result is not used, so a script that failed shows
        // only later, when the test finds no userdata in `kept`.
        assembly->GetSceneNode(context);
        boxId = long(box->GetId());
    }

    // RunOnly does nothing here, and the document then lives until this struct goes. After
    // Destroyed the pointer is null, so `document` must not be used again, while `instances` and
    // `boxId` stay usable.
    void End(Ending ending)
    {
        if (ending == Ending::Closed)
            document->Close();
        else if (ending == Ending::Destroyed)
            document.reset();
    }

    std::unique_ptr<ADocument> document;
    // Shared ownership keeps the instances readable after the document is destroyed, which the
    // position check relies on.
    std::vector<std::shared_ptr<AGeometryInstanceElement>> instances; // "Left", "Right"
    long boxId = -1;
};

} // namespace

// What an assembly's run handed its script, and what the script took from it, ends with the run: a
// later script of any component cannot move the assembly's instances while its document is open.
TEST(UntrustedKeptWrapper, AssemblyWrappersKeptPastTheirRunOrDocumentAnswerEmpty)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    // `keep` must assign the global `kept`. `method` is the class and method that end the expected
    // error line: where `use` chains calls, it is the first one made through `kept`, because the
    // script stops there.
    struct Case
    {
        const char* name;
        const char* keep; // the assembly's script
        const char* use;  // a later component's script; %d is the box's id
        const char* method;
    };
    const Case cases[] = {
        {"context, FindElement", "kept = theContext", "kept:FindElement(%d):AsTypeElement()",
         "AssemblyScriptContext::FindElement"},
        {"context, FindInstance", "kept = theContext", "kept:FindInstance('Left'):Regenerate(2)",
         "AssemblyScriptContext::FindInstance"},
        {"context, verdict", "kept = theContext", "kept:Succeed()", "AssemblyScriptContext::Succeed"},
        {"instance, Regenerate", "kept = theContext:FindInstance('Left')", "kept:Regenerate(2)",
         "InstanceElement::Regenerate"},
        {"instance, moved", "kept = theContext:FindInstance('Left')",
         "kept:SetPosition(Vector3(1e6, 0, 0))\nkept:Regenerate(15)", "InstanceElement::SetPosition"},
        {"instance, GetPosition", "kept = theContext:FindInstance('Right')",
         "Trace(tostring(kept:GetPosition().x))", "InstanceElement::GetPosition"},
        {"instance, its parameters", "kept = theContext:FindInstance('Left'):GetParameters()",
         "kept:FindParameter('Width')", "ParameterItemSet::FindParameter"},
        {"element, AsInstanceElement",
         "kept = theContext:FindElement(theContext:FindInstance('Left'):GetTypeElementId())",
         "kept:AsInstanceElement()", "Element::AsInstanceElement"},
        {"type taken from an element",
         "kept = theContext:FindElement(theContext:FindInstance('Left'):GetTypeElementId()):AsTypeElement()",
         "kept:Regenerate(2)", "TypeElement::Regenerate"},
    };
    // Every case is repeated for each ending with a new document, since ending one cannot be
    // undone.
    for (const Ending ending : {Ending::RunOnly, Ending::Closed, Ending::Destroyed})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + ", ending " + std::to_string(int(ending)));
            {
                AssemblyDocument assembly(c.keep);
                // Without this check, a first script that failed would leave `kept` nil, and the
                // later script would fail for a reason that has nothing to do with wrappers.
                ASSERT_EQ(LUA_TUSERDATA, luabind::type(state->Global()["kept"]));
                std::string use(c.use);
                const auto id = use.find("%d");
                // Only the FindElement case holds the placeholder. With a box id of 7,
                // "kept:FindElement(%d)" becomes "kept:FindElement(7)", an id that did exist in
                // the document.
                if (id != std::string::npos)
                    use.replace(id, 2, std::to_string(assembly.boxId));
                // The document ends before the log capture starts, so a line written while closing
                // cannot be taken for the script's first message.
                assembly.End(ending);
                LogCapture log;
                EXPECT_FALSE(RunScript(Element(), use));
                const std::string nilObject =
                    "script:1: Attempt to call nil object in Zymora::API::" + std::string(c.method);
                // Only the first message is compared, as others may follow it. Taking the smaller
                // of 1 and the message count turns an empty log into an ordinary mismatch instead
                // of a read past its end.
                EXPECT_EQ(std::vector<std::string>{nilObject},
                          std::vector<std::string>(log.Messages().begin(),
                                                   log.Messages().begin() +
                                                       std::min<std::size_t>(1, log.Messages().size())));
                // The "moved" case asks for an x of 1e6, so any value but 0 means a call reached
                // the instance.
                for (const auto& instance : assembly.instances)
                    EXPECT_EQ(0, instance->GetTranslation().x);
            }
            // The assembly has already gone out of scope here, so the wrapper outlives it even
            // when the document was left open. Clearing the global keeps this wrapper from
            // satisfying the next case's userdata check.
            state->Global()["kept"] = luabind::nil;

            // The state goes on as before.
            const auto box = Element();
            EXPECT_TRUE(RunScript(box, kBox));
            EXPECT_EQ(1, box->m_pReturnShapes->GetSize());
        }
}

// Here the first script runs through a document's regeneration, so the shape list under test is
// the one the element itself keeps and shows.
TEST(UntrustedKeptWrapper, ReturnedShapesKeptPastTheirRunAnswerEmpty)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    for (const bool closed : {false, true})
    {
        SCOPED_TRACE(closed ? "document closed" : "document open");
        ADocument document;
        document.New();
        auto element = std::make_shared<AProceduralElement>();
        element->GetGeometryScript()->m_Language = L"Lua";
        // The wrapper is stored before the box is added, so the list behind it holds one shape by
        // the end of the run.
        element->GetGeometryScript()->m_Content =
            AStringUtil::Utf82W(std::string("kept = theReturn\n") + kBox);
        document.AddElement(element, true);
        document.RegenElement(element, 2u);
        // One shape proves that the script ran past its first line, which set `kept`; there is no
        // separate check of the global in this test.
        ASSERT_EQ(1u, element->GetTopoShapes().size());
        // Taken before the document closes, so that the list can still be counted afterwards.
        const std::shared_ptr<AReturnShapes> shapes = element->GetReturnShapes();
        ASSERT_NE(nullptr, shapes);
        if (closed)
            document.Close();

        LogCapture log;
        EXPECT_FALSE(RunScript(Element(), "Trace(tostring(kept:AddShape(BrepTools():MakeBox(Vector3(), "
                                          "Vector3(0, 0, 1), Vector3(1, 1, 1)))))"));
        // The whole log is compared, in order: the call on the empty wrapper writes its error and
        // returns -1, and the script goes on to trace that value. The run still counts as failed.
        EXPECT_EQ((std::vector<std::string>{
                      "script:1: Attempt to call nil object in Zymora::API::ReturnShapes::AddShape", "-1"}),
                  log.Messages());
        // The shapes shown for the element are those of its run.
        EXPECT_EQ(1, shapes->GetSize());
        state->Global()["kept"] = luabind::nil;
    }
}

// No document takes part here: the contexts are built by hand, so the end of the run alone has to
// empty the wrappers.
TEST(UntrustedKeptWrapper, ARunsContextParametersAndWhatCameFromThemAnswerEmptyAfterTheRun)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
    struct Case
    {
        const char* name;
        bool parameterRun; // kept from a parameter script's run, else from an element script's
        const char* keep;
        const char* use; // a later component's script
        const char* method;
    };
    const Case cases[] = {
        {"verdict", false, "kept = theContext", "kept:Failed()", "ScriptContext::Failed"},
        {"set, FindParameter", false, "kept = theParameterSet", "kept:FindParameter('Width'):SetDouble(9)",
         "ParameterItemSet::FindParameter"},
        {"item found", false, "kept = theParameterSet:FindParameter('Width')", "kept:SetDouble(9)",
         "ParameterItem::SetDouble"},
        {"run ended by an error", false, "kept = theParameterSet\nerror('stop')",
         "kept:FindParameter('Width'):SetDouble(9)", "ParameterItemSet::FindParameter"},
        {"parameter item", true, "kept = theParameterItem", "kept:SetDouble(9)", "ParameterItem::SetDouble"},
        {"parameter run's context", true, "kept = theContext", "kept:Failed()", "ScriptContext::Failed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The kept run's own parameters, which nothing after the run may change.
        const auto parameters = std::make_shared<AParameterItemSet>();
        // The item is held for the final check. It starts at 1, and the later scripts try to set
        // 9, so a write that got through would show.
        const auto width = AParameterItemSet::AddParameterValue<DoubleValue>(*parameters, L"Width", 1.0);
        // The base type lets both kinds of context go through the same run and the same check of
        // the outcome.
        std::shared_ptr<AScriptContext> kept;
        if (c.parameterRun)
        {
            auto context = std::make_shared<AParameterScriptContext>();
            context->m_pParameterSet = parameters;
            context->m_pParameterItem = width;
            kept = context;
        }
        else
        {
            auto context = Element();
            context->m_pParameterSet = parameters;
            kept = context;
        }
        // The kept run's outcome is its own: failed by its error, else good.
        EXPECT_EQ(std::string(c.keep).find("error(") == std::string::npos, RunScript(kept, c.keep));
        // Saved before the later run, because two cases call Failed() on the kept context. It is
        // false for the script that ends in an error and true for the others.
        const bool verdict = kept->m_bResult;
        ASSERT_EQ(LUA_TUSERDATA, luabind::type(state->Global()["kept"]));

        // A later run of another component, with parameters of its own of the same names.
        const auto later = Element();
        later->m_pParameterSet = std::make_shared<AParameterItemSet>();
        // The later run has a "Width" of its own, so a kept wrapper that fell back to the current
        // run's parameters would find it and succeed, and the test would notice.
        AParameterItemSet::AddParameterValue<DoubleValue>(*later->m_pParameterSet, L"Width", 1.0);
        LogCapture log;
        EXPECT_FALSE(RunScript(later, c.use));
        EXPECT_EQ(std::vector<std::string>{"script:1: Attempt to call nil object in Zymora::API::" +
                                           std::string(c.method)},
                  std::vector<std::string>(log.Messages().begin(),
                                           log.Messages().begin() +
                                               std::min<std::size_t>(1, log.Messages().size())));
        EXPECT_EQ(verdict, kept->m_bResult);
        // Read through a new wrapper made in C++ around the same item, which does not depend on
        // any script's run.
        EXPECT_DOUBLE_EQ(1.0, Zymora::API::ParameterItem(width).AsDouble());
        state->Global()["kept"] = luabind::nil;
    }
}
