// TranslatorCheck: a file from outside translated first by a checking program in a process of its
// own, so that a file a translator crashes or hangs on only refuses that file.
#pragma once

#include <ZymGeomCore/AHelperProgram.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class TopoDS_Shape;

namespace ZymCore
{
namespace Exchange
{

// The checking minute: 60 s, unless ZYM_EXCHANGE_CHECK_SECONDS in the environment (1 to 3600) says
// otherwise, so that tests of files that hang the translators need not wait that long.
std::chrono::seconds CheckSeconds();

// How long a checking program may take from its start, and the reason a file is refused for when
// it has not answered by then.
struct CheckDeadline
{
    std::chrono::milliseconds time;
    std::string tooLong;
};

// The deadline of the IGES and STEP reads of a file of `size` bytes: the checking minute and a
// millisecond per kilobyte, "the translator takes too long on it".
CheckDeadline DefaultDeadline(uint64_t size);

// The checking program `program` of the program folder translates the file open on the descriptor
// (read from its start) and writes its verdict on AHelperProgram::VerdictFd, one byte 1 for a file
// the translator comes through; true only when it answered, before the deadline, that the translator came
// through. The program reading is one started ahead of the file, which reads this file alone; the
// call starts the one that waits for the next file. False, with the reason, for anything else: a crash, a
// hang, memory beyond its cap, or a program that cannot be started (also logged, since then no file of the
// format is read). With `product`, the program's translation comes back in it: the program writes, after its
// verdict, the product's length (8 bytes, little-endian) and its bytes; a product cut short fails.
// Every checking program writes a product (see ProductKind).
// The deadline is `deadline`, or DefaultDeadline(size) without one; a run that reads the file and
// is stopped meanwhile (AKernelBudget) ends the wait with the default's reason.
bool TranslatesInChecker(const char* program, int fd, uint64_t size, std::string& reason,
                         std::string* product = nullptr, const CheckDeadline* deadline = nullptr);

// As TranslatesInChecker with a product, for a program that reads its standard input from `input`,
// a pipe or socket the caller writes to meanwhile (closed by the call) or a file read from where it
// stands: true, with the product, only when the program answered by the deadline.
bool AnswersInProgram(const char* program, int input, const CheckDeadline& deadline, std::string& reason,
                      std::string& product);
// As above, for `program` started ahead (AHelperProgram::Start) and asked request after request
// (AHelperProgram::Ask): the caller writes the request on its input meanwhile. The deadline's time
// is the one its limit of CPU time is given for; the reply is read for at most `wait` of it. A
// program that did not answer by then is stopped; one that answered stays, for the caller to ask
// again or drop.
bool AnswersInProgram(const AHelperProgram& program, AHelperProgram::Process& started,
                      const CheckDeadline& deadline, std::chrono::milliseconds wait, std::string& reason,
                      std::string& product);

// The reasons TranslatesInChecker and AnswersInProgram give for a program that ends without its
// answer and for one that cannot be started: the words of a checking program's; a caller of
// another program (the meshing program) tells them apart and words them its own way.
extern const char kProgramFails[];
extern const char kProgramNotStarted[];

// What the translator made of the file, the first byte of a checking program's product. After
// kShape come the shape's bytes in the kernel's binary B-rep form, after kFailed the reason.
enum ProductKind : unsigned char
{
    kNothingRead = 0, // the translator found no file of its format
    kShape = 1,       // it came through with a shape
    kNoShape = 2,     // it read the file, which gave no shape
    kFailed = 3,      // it raised an exception
    kTessellated = 4  // it read the file, which gave no shape but holds faces given only as triangles
};

// The translation of the file on the descriptor, made by the checking program `program` and sent
// back: no bytes of the file are translated in this process. True with the kind, the shape for
// kShape and the reason for kFailed; false, with the reason, when the program refused the file
// (TranslatesInChecker) or its product cannot be read.
bool TranslateInChecker(const char* program, int fd, uint64_t size, ProductKind& kind, TopoDS_Shape& shape,
                        std::string& reason, const CheckDeadline* deadline = nullptr);

} // namespace Exchange
} // namespace ZymCore
