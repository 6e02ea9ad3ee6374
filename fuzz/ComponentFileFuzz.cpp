// Fuzz target of the component file reader: the core record, the two ids and the script string.
#include "FuzzSupport.h"

#include <ZymDataCore/ADocument.h>
#include <ZymDataUI/AuEditDocument.h>

using namespace ZymCore;

namespace
{

// Public forwards to the inherited save and open handlers, so seed writing and the target go
// through the same two calls.
class FuzzDocument : public AuEditDocument
{
public:
    bool SaveTo(const std::wstring& path) { return OnSaveDocument(path); }
    bool OpenFrom(const std::wstring& path) { return OnOpenDocument(path); }
};

void WriteComponent(const std::string& folder, const std::string& name, const std::wstring& script)
{
    FuzzDocument document;
    // Comes before the fields are set, so nothing it initializes can overwrite them.
    document.OnNewDocument();
    document.m_TypeElementId = 100001;
    document.m_InstanceId = 7;
    document.m_ScriptText = script;
    const std::wstring path = ZymFuzz::ScratchPath(name);
    if (document.SaveTo(path))
        ZymFuzz::WriteSeed(folder, name, ZymFuzz::ReadFileBytes(path));
}

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    WriteComponent(folder, "empty-script.zcmp", L"");
    // Line breaks, quotes and three characters outside ASCII; the last, U+1F600, takes two units
    // where wchar_t has 16 bits and one where it has 32.
    WriteComponent(folder, "script.zcmp", L"width = 10\nname = \"caf\u00e9 \u4e2d \U0001F600\"\n");
    WriteComponent(folder, "long-script.zcmp", std::wstring(300, L'x'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = ZymFuzz::WriteScratch("component.zcmp", data, size);
    FuzzDocument document;
    if (!document.OpenFrom(path))
        return 0;
    // What was read is written back and reads again the same.
    const std::wstring copy = ZymFuzz::ScratchPath("copy.zcmp");
    if (!document.SaveTo(copy))
        ZymFuzz::Fail("an opened component saves");
    // A fresh document, so the comparison below cannot pass on values left over from the first
    // open.
    FuzzDocument again;
    if (!again.OpenFrom(copy))
        ZymFuzz::Fail("a saved component opens");
    // Only these three values are compared, not the bytes of the two files, so an input encoded
    // differently from the writer's output still passes.
    if (again.m_TypeElementId != document.m_TypeElementId || again.m_InstanceId != document.m_InstanceId ||
        again.m_ScriptText != document.m_ScriptText)
        ZymFuzz::Fail("a saved component reads back its ids and script");
    return 0;
}
