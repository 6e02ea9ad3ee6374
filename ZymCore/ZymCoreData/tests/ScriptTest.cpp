// Script contracts: contents, contexts, the service registry, and running through a plug-in.
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreData/AParameterScriptContext.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include "DataTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace ZymCore;
using ZymTest::LogCapture;
using ZymTest::LoggedExactly;

namespace
{

// Runs scripts through AScriptEngine::Run, which finds a service in the registry by the content's
// language, has it create an engine and passes the context to Execute. Run's return value says
// whether the script ran, while its verdict comes back in the context's m_bResult. The registry is
// shared by the whole process, so every test that files a service must remove it again, or the
// name stays taken. ContextFor wraps a language and a text in a parameter context, the input for
// most runs here.
std::shared_ptr<AScriptContext> ContextFor(const std::wstring& language, const std::wstring& text)
{
    auto content = std::make_shared<AScriptContent>();
    content->m_Language = language;
    content->m_Content = text;
    auto context = std::make_shared<AParameterScriptContext>();
    context->m_pContent = content;
    return context;
}

// An in-process service whose engines count their runs.
class CountingService : public AScriptService
{
public:
    explicit CountingService(const std::wstring& name) { SetName(name); }
    std::shared_ptr<AScriptEngine> CreateEngine() override
    {
        // Each engine counts into its service through a reference, so the total spans all engines
        // of that service, and the service must outlive them.
        struct Engine : AScriptEngine
        {
            explicit Engine(int& runs) : m_Runs(runs) {}
            // The increment comes before the comparison, so the first run already yields 1 > 0 and
            // reports success.
            bool Execute(const std::shared_ptr<AScriptContext>&) override { return ++m_Runs > 0; }
            int& m_Runs;
        };
        return std::make_shared<Engine>(runs);
    }
    int runs = 0;
};

// An in-process service whose engines do what the script text names, then declare the run good (as a
// script calling theContext:Succeed() last does): "error" fails the run as a script error does, with its
// line; "check" posts a failed check's line and "earlier" an error line about an earlier run, neither a
// failure of the run; "trace" a trace line, "elsewhere" an error line on another thread, "declared"
// declares the run failed instead, "stop" ends the run in error.
class VerdictService : public AScriptService
{
public:
    VerdictService() { SetName(L"Verdict"); }
    std::shared_ptr<AScriptEngine> CreateEngine() override
    {
        struct Engine : AScriptEngine
        {
            bool Execute(const std::shared_ptr<AScriptContext>& context) override
            {
                const std::wstring& text = context->m_pContent->m_Content;
                if (text == L"error")
                {
                    ALogEvent(LOG_ERROR, L"script:1: failed").Raise();
                    // Execution goes on to the line below that sets a good verdict, so this flag
                    // is what tells Run that the script failed.
                    context->m_bRunFailed = true;
                }
                else if (text == L"earlier")
                    ALogEvent(LOG_ERROR, L"Script globals dropped before this run").Raise();
                else if (text == L"check")
                    ALogEvent(LOG_CRITICAL, L"script:1: MakeBox: a check failed").Raise();
                else if (text == L"trace")
                    ALogEvent(LOG_TRACE, L"traced").Raise();
                else if (text == L"elsewhere")
                    std::thread([] { ALogEvent(LOG_ERROR, L"another thread's line").Raise(); }).join();
                else if (text == L"stop")
                {
                    // This path returns before the verdict is set, so the context keeps the
                    // m_bResult it came with.
                    ALogEvent(LOG_ERROR, L"script:1: stop here").Raise();
                    return false;
                }
                // Every text that gets this far, except "declared", ends with a good verdict,
                // "error" included. Run has to overrule that one.
                context->m_bResult = text != L"declared";
                return true;
            }
        };
        return std::make_shared<Engine>();
    }
};

// Files services for one test and removes them after it.
class ScriptRegistry : public ::testing::Test
{
protected:
    // The name is noted only if the registry accepted the service. Otherwise TearDown would remove
    // a service that somebody else had filed under that name.
    std::shared_ptr<CountingService> File(const std::wstring& name)
    {
        auto service = std::make_shared<CountingService>(name);
        if (AScriptServiceManager::Instance().AddObject(service))
            m_Filed.push_back(name);
        return service;
    }
    // Googletest calls this even after a failed assertion, so a failing test does not leave its
    // services to the next one.
    void TearDown() override
    {
        for (const std::wstring& name : m_Filed)
            AScriptServiceManager::Instance().RemoveObject(name);
    }
    std::vector<std::wstring> m_Filed;
};

} // namespace

TEST_F(ScriptRegistry, RunFindsTheServiceByItsExactName)
{
    auto service = File(L"Counting");
    LogCapture log;
    EXPECT_TRUE(AScriptEngine::Run(ContextFor(L"Counting", L"x")));
    EXPECT_EQ(service->runs, 1);

    // The name differs only in its first letter's case, yet no service is found. Run then has no
    // engine, which adds the second line, and the counter stays at 1.
    EXPECT_FALSE(AScriptEngine::Run(ContextFor(L"counting", L"x")));
    EXPECT_TRUE(LoggedExactly(log, {"Can't find script service!", "Script Engine is NULL"}));
    EXPECT_EQ(service->runs, 1);
}

TEST_F(ScriptRegistry, ASecondServiceUnderATakenNameIsRefused)
{
    auto first = File(L"Twice");
    // Made directly and not through File, so that the test can check AddObject's answer. It is
    // refused, so there is nothing extra to remove.
    auto second = std::make_shared<CountingService>(L"Twice");
    EXPECT_FALSE(AScriptServiceManager::Instance().AddObject(second));
    EXPECT_TRUE(AScriptEngine::Run(ContextFor(L"Twice", L"x")));
    EXPECT_EQ(first->runs, 1);
    EXPECT_EQ(second->runs, 0);
}

TEST_F(ScriptRegistry, RunWithoutContentFailsBeforeAskingTheRegistry)
{
    LogCapture log;
    auto context = std::make_shared<AParameterScriptContext>();
    EXPECT_FALSE(AScriptEngine::Run(context));
    EXPECT_FALSE(AScriptEngine::Run(std::shared_ptr<AScriptContext>()));
    // A context without content and a null context each give this one line. No line about a
    // missing service appears, which shows that the registry was not asked.
    EXPECT_TRUE(LoggedExactly(log, {"Content is NULL!", "Content is NULL!"}));
    EXPECT_FALSE(AScriptEngine::Create(L"Nothing"));
}

// A component's run.
class ElementRun : public AScriptContext
{
public:
    // The type is what sets this context apart from a parameter script's. The same "declared"
    // script gets a log line in a component's run and none in a parameter's.
    ContextType GetType() const override { return ELEMENT_CONTEXT; }
};

// Run decides a run's outcome once for every caller, from the run's own signals: a run the engine
// found failed is failed whatever the script declared afterwards, a line the run posted decides
// nothing (a failure the script handled, a line about an earlier run), and a run declared failed is
// told in a line.
TEST(ScriptOutcome, TheRunsOwnSignalsDecideItsOutcomeNotItsLines)
{
    // This test has no fixture to clean up for it. Its last line removes the service, and the loop
    // uses only EXPECT checks, which do not leave the test early.
    ASSERT_TRUE(AScriptServiceManager::Instance().AddObject(std::make_shared<VerdictService>()));
    const struct
    {
        const wchar_t* script;
        bool component;
        bool ran;
        bool good;
        // The whole expected log of the run in order, so a line too many fails the case as well.
        std::vector<std::string> lines;
    } cases[] = {
        {L"good", true, true, true, {}},
        {L"trace", true, true, true, {"traced"}},
        {L"elsewhere", true, true, true, {"another thread's line"}},
        {L"error", true, true, false, {"script:1: failed"}},
        {L"check", true, true, true, {"script:1: MakeBox: a check failed"}},
        {L"earlier", true, true, true, {"Script globals dropped before this run"}},
        {L"declared", true, true, false, {"the script declared its run failed"}},
        {L"stop", true, false, false, {"script:1: stop here"}},
        {L"error", false, true, false, {"script:1: failed"}},
        // A parameter script's veto.
        {L"declared", false, true, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(AStringUtil::w2a(c.script) + (c.component ? " component" : " parameter"));
        std::shared_ptr<AScriptContext> context = ContextFor(L"Verdict", c.script);
        // ContextFor makes only parameter contexts, so for a component the content moves to a new
        // ElementRun.
        if (c.component)
        {
            const std::shared_ptr<AScriptContent> content = context->m_pContent;
            context = std::make_shared<ElementRun>();
            context->m_pContent = content;
        }
        // Starting from false means that a good verdict must have been written by the run and is
        // not just left over from the default.
        context->m_bResult = false;
        LogCapture log;
        EXPECT_EQ(AScriptEngine::Run(context), c.ran);
        // The verdict counts only if the script ran. For "error" the engine returns true with
        // m_bResult set to true and m_bRunFailed raised, and Run must still leave the verdict
        // false.
        EXPECT_EQ(c.ran && context->m_bResult, c.good);
        EXPECT_EQ(log.Messages(), c.lines);
    }
    AScriptServiceManager::Instance().RemoveObject(L"Verdict");
}

TEST(ScriptContent, ValidityNeedsALanguageAndAFileOrAText)
{
    struct Case
    {
        const wchar_t* language;
        const wchar_t* file;
        const wchar_t* text;
        bool valid;
    };
    // A language is required, and then either a file or a text is enough. A file without a
    // language and a language alone both fail.
    const Case cases[] = {
        {L"", L"box.lua", L"", false}, {L"Lua", L"", L"return", true}, {L"Lua", L"box.lua", L"", true},
        {L"Lua", L"", L"", false},     {L"", L"", L"", false},
    };
    for (const Case& c : cases)
    {
        AScriptContent content;
        content.m_Language = c.language;
        content.m_FileUrl = c.file;
        content.m_Content = c.text;
        EXPECT_EQ(content.IsValid(), c.valid) << c.language << "|" << c.file << "|" << c.text;
    }
}

TEST(ScriptContent, RoundTripsThroughXmlWithLineBreaks)
{
    AScriptContent content;
    content.m_Language = L"Lua";
    content.m_FileUrl = L"scripts/\u76D2.lua";
    // Line breaks, a tab, quotes, an ampersand and a less-than sign all have to survive escaping
    // in XML, just as the non-ASCII file name has to survive the encoding.
    content.m_Content = L"local b = 1\nif b < 2 then\n\treturn \"&\"\nend\n";
    const std::string text = ZymTest::WriteObjectForm(content);
    // The base class part is written first, empty, followed by the part of the class itself, which
    // begins with the language.
    EXPECT_NE(text.find("<AObject/><AScriptContent><m_Language type=\"AString\">Lua</m_Language>"),
              std::string::npos)
        << text;
    AScriptContent read;
    ASSERT_TRUE(ZymTest::ReadObjectForm(text, read));
    EXPECT_EQ(read.m_Language, content.m_Language);
    EXPECT_EQ(read.m_FileUrl, content.m_FileUrl);
    EXPECT_EQ(read.m_Content, content.m_Content);
    // The class can also be made from its name alone, as reading an object from XML requires.
    EXPECT_EQ(DataTypeName(*std::unique_ptr<AObject>(AObject::CreateObject(L"AScriptContent"))),
              L"AScriptContent");
}

TEST(ScriptContext, CopiesShareTheContentAndKeepVerdictAndTag)
{
    AParameterScriptContext context;
    EXPECT_TRUE(context.m_bResult);
    EXPECT_EQ(context.m_Tag, 0);
    EXPECT_EQ(context.GetType(), AScriptContext::PARAMETER_CONTEXT);
    context.m_pContent = std::make_shared<AScriptContent>();
    // False and 9 differ from the defaults of true and 0, so finding them in the copy proves that
    // they were carried over.
    context.m_bResult = false;
    context.m_Tag = 9;
    AParameterScriptContext copy(context);
    // The text is set after copying and still shows in the copy, because both contexts point to
    // one content object.
    context.m_pContent->m_Content = L"changed";
    EXPECT_EQ(copy.m_pContent->m_Content, L"changed");
    EXPECT_FALSE(copy.m_bResult);
    EXPECT_EQ(copy.m_Tag, 9);
}

TEST(ScriptPlugin, APluginLoadedByTheManagerServesItsLanguage)
{
    ADllManager& manager = ADllManager::Instance();
    // The record stays filed for the whole process, so a repeated run finds it there.
    if (!manager.IsValidGuid(L"ZymDataScriptProbe"))
    {
        ASSERT_TRUE(manager.RegisterDll(
            std::make_shared<ADllObject>(L"ZymDataScriptProbe.dll", L"ZymDataScriptProbe")));
    }
    LogCapture log;
    ASSERT_TRUE(manager.LoadDll(L"ZymDataScriptProbe"));
    // Loading again succeeds without running the plug-in's OnLoad a second time, so the trace line
    // is counted once.
    ASSERT_TRUE(manager.LoadDll(L"ZymDataScriptProbe"));
    EXPECT_EQ(log.Count("Probe service filed"), 1);
    ASSERT_TRUE(AScriptServiceManager::Instance().GetObject(L"Probe"));

    EXPECT_TRUE(AScriptEngine::Run(ContextFor(L"Probe", L"ok")));
    // The probe runs this script and returns true but sets the verdict to false, so the answer has
    // to be read from the context.
    auto failing = ContextFor(L"Probe", L"fail");
    EXPECT_TRUE(AScriptEngine::Run(failing));
    EXPECT_FALSE(failing->m_bResult);
    EXPECT_FALSE(AScriptEngine::Run(ContextFor(L"Probe", L"error(")));
    EXPECT_EQ(log.Count("Probe cannot run: error("), 1);

    // Unloading runs OnUnload, which takes the service out of the registry, so the "ok" script
    // that ran before now finds none. The test keeps no pointer to the service or an engine beyond
    // this call, since their code belongs to the plug-in's library.
    EXPECT_TRUE(manager.UnloadDll(L"ZymDataScriptProbe"));
    EXPECT_FALSE(AScriptServiceManager::Instance().GetObject(L"Probe"));
    EXPECT_FALSE(AScriptEngine::Run(ContextFor(L"Probe", L"ok")));
    EXPECT_EQ(log.Count("Can't find script service!"), 1);
}
