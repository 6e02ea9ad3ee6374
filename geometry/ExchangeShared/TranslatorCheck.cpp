// TranslatorCheck: starts a checking program on a file and waits, with a deadline, for its verdict
// and what it translated.
#include "TranslatorCheck.h"
#include "ExchangeFile.h"

#include <ZymCoreService/TProcessLocal.h>
#include <ZymGeomCore/AHelperProgram.h>
#include <ZymGeomCore/AKernelBudget.h>

#include <BinTools.hxx>
#include <TopoDS_Shape.hxx>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace ZymCore
{
namespace Exchange
{

namespace
{

const char kTakesTooLong[] = "the translator takes too long on it";
// A program that ended before it took the file (twice: the one waiting and the one started then)
// says nothing of the file.
const char kProgramEndedFirst[] = "its checker ended before it took the file";

// A product that is not one the checking programs write.
bool Refuse(std::string& reason)
{
    reason = "its checker sent back what cannot be read";
    return false;
}

} // namespace

const char kProgramFails[] = "the translator fails on it";
const char kProgramNotStarted[] = "its checker cannot be started";

std::chrono::seconds CheckSeconds()
{
    const char* text = std::getenv("ZYM_EXCHANGE_CHECK_SECONDS");
    const long seconds = text ? std::strtol(text, nullptr, 10) : 0;
    return std::chrono::seconds(seconds >= 1 && seconds <= 3600 ? seconds : 60);
}

CheckDeadline DefaultDeadline(uint64_t size)
{
    // Far longer than any real file needs; only a program that hangs meets it.
    return {CheckSeconds() + std::chrono::milliseconds(size / 1000), kTakesTooLong};
}

namespace
{

// How a program is run: Run with the deadline's time, the reply's test and the reply.
typedef std::function<AHelperProgram::Outcome(std::chrono::milliseconds, const AHelperProgram::WholeReply&,
                                              std::string&)>
    ProgramRun;

// The verdict and the product of the program that `run` runs.
bool Answer(const ProgramRun& run, std::string& reason, std::string* product, const CheckDeadline& given)
{
    reason = kProgramFails;
    // The verdict byte; with a product, then its length (8 bytes, little-endian) and its bytes.
    const size_t headerSize = product ? 9 : 1;
    uint64_t productSize = 0;
    const auto whole = [&](std::string& reply)
    {
        if (reply[0] != 1 || !product)
            return true;
        if (reply.size() >= headerSize && productSize == 0)
        {
            for (int i = 8; i >= 1; --i)
                productSize = productSize << 8 | static_cast<unsigned char>(reply[i]);
            // A checker writes no more than the memory it may use.
            if (productSize == 0 || productSize > (static_cast<uint64_t>(1) << 40))
                return true;
            reply.reserve(headerSize + productSize);
        }
        return productSize != 0 && reply.size() >= headerSize + productSize;
    };
    std::string reply;
    switch (run(given.time, whole, reply))
    {
    case AHelperProgram::NotStarted:
    case AHelperProgram::NoPipe:
        reason = kProgramNotStarted;
        return false;
    case AHelperProgram::TimedOut:
        reason = AKernelBudget::Interrupted() ? kTakesTooLong : given.tooLong;
        break;
    case AHelperProgram::Ended:
        break;
    }
    if (reply.empty() || reply[0] != 1)
        return false;
    if (!product)
        return true;
    if (productSize == 0 || reply.size() != headerSize + productSize)
        return false;
    // The reply becomes the product in place: a mesh's is some megabytes.
    reply.erase(0, headerSize);
    product->swap(reply);
    return true;
}

// The verdict and the product of the program started on `input`, which the call closes.
bool AnswerOn(const char* program, int input, std::string& reason, std::string* product,
              const CheckDeadline& deadline)
{
    if (input < 0)
    {
        reason = kProgramFails;
        return false;
    }
    return Answer(
        [&](std::chrono::milliseconds time, const AHelperProgram::WholeReply& whole, std::string& reply)
        { return AHelperProgram(program, L"exchange file checker").Run(input, time, whole, reply); },
        reason, product, deadline);
}

// The checking programs started ahead of the files they read. A program started for a file spends
// its first tens of milliseconds loading the translator's libraries and building their tables, which a
// read of a middle-sized file then waits for on top of the translator's own time (the README gives
// what it costs). A read takes the program of its format that waits for a file, or starts one, and
// once it has its answer starts the next read's, so that the next read finds one ready: a program
// starting meanwhile would take the processor from the one reading, and its start would delay the
// handover. Each program still reads one file only: nothing a translator keeps from one file
// reaches another's. The program waiting is stopped with the plug-in, or ends with this process.
class CheckingPrograms
{
public:
    // The program `name` waiting for a file, or a new one. Null when none can be started (logged).
    std::unique_ptr<AHelperProgram::Process> Take(const AHelperProgram& program, const std::string& name)
    {
        std::unique_ptr<AHelperProgram::Process> taken;
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            taken = std::move(m_Waiting[name]);
        }
        if (!taken || !taken->Alive())
            taken = program.Start();
        return taken;
    }

    // Starts the program `name` to wait for the next file, unless one waits.
    void StartNext(const AHelperProgram& program, const std::string& name)
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Waiting[name])
                return;
        }
        std::unique_ptr<AHelperProgram::Process> next = program.Start();
        const std::lock_guard<std::mutex> lock(m_Mutex);
        std::unique_ptr<AHelperProgram::Process>& waiting = m_Waiting[name];
        if (!waiting)
            waiting = std::move(next);
    }

private:
    std::mutex m_Mutex;
    std::map<std::string, std::unique_ptr<AHelperProgram::Process>> m_Waiting;
};

// A process forked from this one starts programs of its own, and leaves the parent's to the parent.
CheckingPrograms& Checkers()
{
    static TProcessLocal<CheckingPrograms> programs;
    return programs.Get();
}

} // namespace

bool TranslatesInChecker(const char* program, int fd, uint64_t size, std::string& reason,
                         std::string* product, const CheckDeadline* deadline)
{
    const CheckDeadline given = deadline ? *deadline : DefaultDeadline(size);
    const AHelperProgram checker(program, L"exchange file checker");
    std::unique_ptr<AHelperProgram::Process> started = Checkers().Take(checker, program);
    // A program that ended while it waited (killed from outside) takes no file: one started now does.
    for (int tries = 0;; ++tries)
    {
        if (!started)
        {
            reason = kProgramNotStarted;
            return false;
        }
        // The program reads the file through an open description of its own, from the start.
        const int input = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
        if (input < 0)
        {
            reason = "it cannot be opened again for its checker";
            return false;
        }
        const AHelperProgram::Handed handed = checker.Hand(*started, input, given.time);
        ::close(input);
        if (handed == AHelperProgram::Handed::Taken)
            break;
        started->Stop();
        if (handed == AHelperProgram::Handed::Late)
        {
            reason = AKernelBudget::Interrupted() ? kTakesTooLong : given.tooLong;
            return false;
        }
        if (tries == 1)
        {
            reason = kProgramEndedFirst;
            return false;
        }
        started = checker.Start();
    }
    const bool answered =
        Answer([&](std::chrono::milliseconds time, const AHelperProgram::WholeReply& whole,
                   std::string& reply) { return checker.Ask(*started, time, time, whole, reply); },
               reason, product, given);
    Checkers().StartNext(checker, program);
    return answered;
}

bool AnswersInProgram(const char* program, int input, const CheckDeadline& deadline, std::string& reason,
                      std::string& product)
{
    return AnswerOn(program, input, reason, &product, deadline);
}

bool AnswersInProgram(const AHelperProgram& program, AHelperProgram::Process& started,
                      const CheckDeadline& deadline, std::chrono::milliseconds wait, std::string& reason,
                      std::string& product)
{
    return Answer([&](std::chrono::milliseconds time, const AHelperProgram::WholeReply& whole,
                      std::string& reply) { return program.Ask(started, time, wait, whole, reply); },
                  reason, &product, deadline);
}

bool TranslateInChecker(const char* program, int fd, uint64_t size, ProductKind& kind, TopoDS_Shape& shape,
                        std::string& reason, const CheckDeadline* deadline)
{
    std::string product;
    if (!TranslatesInChecker(program, fd, size, reason, &product, deadline))
        return false;
    reason.clear();
    shape.Nullify();
    kind = static_cast<ProductKind>(product[0]);
    switch (kind)
    {
    case kNothingRead:
    case kNoShape:
    case kTessellated:
        return product.size() == 1 || Refuse(reason);
    case kFailed:
        reason = product.substr(1);
        return true;
    case kShape:
        break;
    default:
        return Refuse(reason);
    }
    // The stream holds the kind byte too, as the program's did when it wrote the shape.
    std::istringstream stream(product, std::ios::in | std::ios::binary);
    stream.imbue(std::locale::classic());
    product.clear();
    product.shrink_to_fit();
    stream.seekg(1);
    std::string failure;
    if (!RunTranslator([&] { BinTools::Read(shape, stream); }, failure) || shape.IsNull())
    {
        shape.Nullify();
        return Refuse(reason);
    }
    return true;
}

} // namespace Exchange
} // namespace ZymCore
