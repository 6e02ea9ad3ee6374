// The built program given hostile component scripts, started as a child process with a step file: a
// shape scaled past what the kernel holds, a hand-called constructor, an operator the class lacks, a
// backtracking pattern and a message handler that loops are run with F5, the last one saved, reopened and run
// again; the program stays up and its log says why each script failed.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using namespace ZymSmokeTest;

// Each script goes after the new component's own box (script-replace takes words without blanks),
// so the component still has its box, and runs with F5; the last one is saved, reopened, which runs
// it again, and run once more with F5.
TEST(HostileScripts, TheProgramStaysUpAndTheLogSaysWhy)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display for the program";
    struct Row
    {
        std::string script;
        std::string reason; // in the level-2 line the program echoes
    };
    const std::vector<Row> rows = {
        // A sphere scaled past what the kernel holds: its box at NaN had the display's mesher crash.
        {"s=BrepTools():MakeSphere(Vector3(),1e99);s=BrepTools():Scale(s,Vector3(),1e99);"
         "s=BrepTools():Scale(s,Vector3(),1e99);s=BrepTools():Scale(s,Vector3(),1e99);theReturn:AddShape(s)",
         "script:2: Scale: the result would reach 1e+198 in size"},
        {"Vector3.__init(nil)", "no static '__init' in class 'Vector3'"},
        {"Trace(\"corner:\"..Vector3(1,2,3))", "attempt to concatenate a Vector3 value"},
        {"string.find(string.rep(\"a\",40),string.rep(\"a*\",25)..\"b\")", "Script stopped"},
        // A message handler that loops: the runtime runs it with no hook when the stop passes through.
        {"xpcall(error,function()while(1)do;end;end)", "Script stopped"},
    };
    ProgramRun program;
    const std::string component = program.File("hostile.zcmp");
    const std::string box = "Vector3(100,100,100)))";
    std::ofstream steps(program.File("steps.txt"));
    // The operation's failure is the run's, as the program posts it.
    steps << "timeout 150\nwindow-size 1200 800\nwait-drawn 30\nallow-failure " << rows[0].reason << "\n";
    std::string previous = box;
    for (const Row& row : rows)
    {
        steps << "script-replace " << previous << " " << box << row.script << "\nkey F5\n";
        previous = box + row.script;
    }
    steps << "answer-file " << component << "\ncommand save-as\ncommand close\n"
          << "answer-file " << component << "\ncommand open\nwait-drawn 30\nkey F5\nanswer-prompt no\nquit\n";
    steps.close();

    const RunResult run = program.Start({"--ui-test", program.File("steps.txt")}, 170);
    ASSERT_TRUE(run.exited && run.status == 0) << Describe(run);
    EXPECT_NE(run.out.find("ui-test: passed"), std::string::npos) << Describe(run);
    for (const Row& row : rows)
        EXPECT_NE(run.err.find(row.reason), std::string::npos) << row.script << "\n" << Describe(run);
    // The pattern was stopped at its line, and the last script every time it ran: at F5, at opening and
    // at F5 again.
    std::size_t stops = 0;
    for (std::size_t at = run.err.find("script:2: Script stopped"); at != std::string::npos;
         at = run.err.find("script:2: Script stopped", at + 1))
        ++stops;
    EXPECT_GE(stops, 4u) << Describe(run);
    EXPECT_EQ(program.CrashTraces(), "");
    std::cout << "hostile scripts: the program ran " << run.seconds << " s\n";
}
