// TestScriptService: a script language for the geometry element tests, whose scripts are lists of
// commands that make boxes from the run's "Length" parameter.
#pragma once

#include <ZymCoreData/AScriptService.h>

#include <memory>
#include <string>

namespace ZymTest
{

// The language name the tests give their scripts.
extern const wchar_t* const kTestLanguage;

// The commands of a script, separated by ';', run in order:
//   box X        a box of Length x 20 x 30 with its lowest corner at (X, 0, 0); Length is the run's
//                parameter "Length" (a number), 10 when there is none
//   face I       a face style (red) in slot 0 of shape I
//   annotation   an annotation node
//   move X       every instance of an assembly run moves by (X, 0, 0)
//   fail         the script reports failure through its context
//   error        the run fails, as a script that raises an error does
//   throw        the engine throws a std::runtime_error
// Element runs put shapes, styles and annotation nodes into the returned shapes; geometry runs
// (build sources) put the boxes into the context's shape list and ignore the rest; assembly runs take
// Length from the assembly's parameters and only move. An unknown command
// fails the run. The service counts the runs of its engines.
class TestScriptService : public ZymCore::AScriptService
{
public:
    TestScriptService();
    std::shared_ptr<ZymCore::AScriptEngine> CreateEngine() override;

    int runs = 0;
};

// Files a new service under kTestLanguage while it lives, and clears the returned-shapes cache when
// it starts and when it ends.
class ScopedTestScripts
{
public:
    ScopedTestScripts();
    ~ScopedTestScripts();
    ScopedTestScripts(const ScopedTestScripts&) = delete;
    ScopedTestScripts& operator=(const ScopedTestScripts&) = delete;

    int Runs() const { return m_pService->runs; }

private:
    std::shared_ptr<TestScriptService> m_pService;
};

} // namespace ZymTest
