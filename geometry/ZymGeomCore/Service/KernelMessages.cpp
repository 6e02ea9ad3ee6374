// KernelMessages: the modelling kernel's messages routed into this program's log instead of standard output.
#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Message_PrinterOStream.hxx>
#include <TCollection_AsciiString.hxx>

namespace ZymCore
{
namespace
{

// Alarms and failures become error events (the log file and the output pane); the kernel's
// information and warnings, which it writes on every file it reads, go into the log file only.
class LogPrinter : public Message_Printer
{
    DEFINE_STANDARD_RTTI_INLINE(LogPrinter, Message_Printer)

protected:
    void send(const TCollection_AsciiString& text, const Message_Gravity gravity) const override
    {
        if (gravity < myTraceLevel)
            return;
        const std::wstring message = L"Geometry kernel: " + AStringUtil::Utf82W(text.ToCString());
        if (gravity >= Message_Alarm)
            ALogEvent(LOG_ERROR, message).Raise();
        else
            ALog::Instance().Output(message);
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
