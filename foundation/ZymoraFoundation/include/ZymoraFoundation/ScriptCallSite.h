// ScriptCallSite: the script line that calls the API while a run lasts, named in the API's failure
// messages, and the failures of the run's operations that the script did not test.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zymora
{
namespace API
{

// For the length of one script run on this thread (runs nest; the innermost one answers), a failed
// check of an API call is posted with the script line that made the call, "script:3: MakeBox: Size
// should be greater than 0"; a call made inside a helper function also names the lines that called
// the helper, "script:3 (from script:9): ...". Every failed operation posts its own line. A failed
// check that follows from a failure the script did not handle (a nil object used afterwards) is
// posted as a trace line, as is an operation's refusal of an input that an earlier failure made.
// Outside runs a failed check is posted as it stands.
// A check made below the API while an operation runs (a kernel operation's, through the assertion
// routine) is that operation's failure, posted once with the name the operation gave on entry (Call).
//
// A failure is the run's unless the script tested it: an operation that hands its failure back as a
// result (Failed) lets the script test that result (Tested); every other failure, and a failed result
// no one tested before the run ended, fails the run (Unhandled).
class ScriptCallSite
{
public:
    // "<chunk>:<line>:" of the script line running now, or empty when none runs.
    typedef std::function<std::string()> Locate;

    explicit ScriptCallSite(Locate locate);
    ~ScriptCallSite();
    ScriptCallSite(const ScriptCallSite&) = delete;
    ScriptCallSite& operator=(const ScriptCallSite&) = delete;

    // For its lifetime on the calling thread, names the API operation under way ("MakeLoft") in the
    // lines of the checks made below the API. The first such check is the operation's failure, its one
    // line (the checks after it add none): when the operation hands back a failed result, the script
    // may test it, and the result adds no line; otherwise the failure is the run's.
    class Call
    {
    public:
        explicit Call(const char* operation);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        friend class ScriptCallSite;
        const char* m_pOperation;
        Call* m_pOuter;
        ScriptCallSite* m_pRun;
        bool m_BelowFailed;
        bool m_Claimed;
        // The place of the failure's line among the run's lines.
        std::size_t m_Line;
    };

    // Posts the message of a failed operation as a level-3 event; a failure of the run unless the
    // script tests `result` (Tested) before the run ends. Without a result, or outside runs, the
    // failure is the run's. A failure a check below the operation posted adds no line; one that follows
    // from an input that is a failed result the script did not test (`input`), or after the run failed,
    // is a trace line. The source file and
    // line are the assertion routine's.
    static void Failed(const std::string& message, const std::shared_ptr<const void>& result,
                       const char* source, int line, const void* input = nullptr);
    // Posts the message of a failed check: a level-3 event, or a trace line when the run has failed
    // before; the run's failure either way.
    static void Report(const std::string& message, const char* source, int line);
    // The script tested the result an operation gave: its failure, if it was one, is handled.
    static void Tested(const void* result);
    // Files where a result came from, "MakePolygon at script:14" and `detail` ("was given 0 points") when
    // given, for the lines about its use later in the run (Origin): an empty result, or a shape that a
    // later operation may refuse as it stands (a wire that crosses itself). Nothing outside runs.
    static void Made(const std::shared_ptr<const void>& result, const char* operation,
                     const std::string& detail = std::string());
    // " (MakePolygon at script:14 was given 0 points)": where the result came from, or empty when it
    // came from no operation of this run or was not filed.
    static std::string Origin(const void* result);
    // Posts the refusal of an empty input: a trace line when the input is a failed result the run posted
    // and the script did not test (its failure is posted and the run's), else the run's failure.
    static void RefusedEmpty(const std::string& message, const void* input, const char* source, int line);

    // Whether the run has a failure the script did not handle: a failed check, or a failed result
    // that was not tested.
    bool Unhandled() const;
    // The line, as posted, of the failure that failed the run: the first one posted that the script did
    // not handle, which a later failure or a tested one posted before it does not hide. Empty when the
    // run has no such failure.
    std::string FailureLine() const;

private:
    // Takes what the layers below assert while the run lasts.
    static void ReportBelow(const std::string& message, void* site);
    // Posts the line and files it as the run's failure (`runs`) or as that of `result` when the script
    // does not test it; gives the line's place among the run's lines.
    static std::size_t Post(ScriptCallSite* run, const std::string& message, const char* source, int line,
                            const std::shared_ptr<const void>& result, bool runs);
    // Posts a line that follows from a failure posted before it.
    static void Trace(ScriptCallSite* run, const std::string& message);
    // Whether a failed result no one can test any more (only the run holds it) is among the open ones.
    bool AnyDropped() const;

    Locate m_Locate;
    // Whether the run posted a failure, and whether one of its failures is not the script's to test.
    bool m_Posted;
    bool m_Unhandled;
    // The lines the run posted, in order, up to the first that is the run's failure whatever the script
    // tests: each with the failed result whose test handles it (none when none does).
    struct Line
    {
        std::string text;
        std::weak_ptr<const void> result;
        bool runs;
    };
    std::vector<Line> m_Lines;
    // The failed results the script has not tested yet.
    std::vector<std::shared_ptr<const void>> m_Open;
    // Where the filed results of the run came from, while they live; swept once twice as many as lived
    // at the last sweep are filed.
    std::unordered_map<const void*, std::pair<std::weak_ptr<const void>, std::string>> m_Origins;
    std::size_t m_OriginsAtSweep = 0;
    ScriptCallSite* m_pOuter;
    struct Below;
    std::unique_ptr<Below> m_pBelow;
};

} // namespace API
} // namespace Zymora
