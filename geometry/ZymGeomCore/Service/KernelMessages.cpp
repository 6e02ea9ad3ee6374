// KernelMessages: the modelling kernel's messages routed into this program's log instead of standard output.
#include <ZymCoreService/ALog.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Message_PrinterOStream.hxx>
#include <TCollection_AsciiString.hxx>

namespace ZymCore
{
namespace
{

// Every message goes into the log file with its level named. None is raised as a log event: the
// kernel reports on every file it reads and fails, and the call that failed reports the failure to
// the user once in its own words.
class LogPrinter : public Message_Printer
{
    DEFINE_STANDARD_RTTI_INLINE(LogPrinter, Message_Printer)

protected:
    void send(const TCollection_AsciiString& text, const Message_Gravity gravity) const override
    {
        if (gravity < myTraceLevel)
            return;
        static const char* const levels[] = {"trace", "information", "warning", "alarm", "failure"};
        const int level = gravity >= Message_Trace && gravity <= Message_Fail ? gravity : Message_Fail;
        ALog::Instance().Output(std::string("Geometry kernel ") + levels[level] + ": " + text.ToCString());
    }
};

// The kernel's default messenger is one per process: the printer it was made with writes on
// standard output, which a desktop program's user never reads.
struct KernelMessagesToLog
{
    KernelMessagesToLog()
    {
        const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
        messenger->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        messenger->AddPrinter(new LogPrinter());
    }
};

const KernelMessagesToLog s_KernelMessagesToLog;

} // namespace
} // namespace ZymCore
