// ASplashDlgLoader: the plug-in list reader, the plug-in load and the splash's showing.
#include <ZymUICore/ASplashDlgLoader.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymUICore/APluginSplashLoader.h>
#include <ZymUICore/ASplashDlg.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuResource.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace ZymCore
{

namespace
{

// Splits decoded text at '\n'; a '\r' just before a '\n' (or the end) belongs to the line end. Text
// after the last '\n' is a line when it is not empty, as a line-reading stream gives it.
std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::wstring::size_type start = 0;
    while (start < text.size())
    {
        std::wstring::size_type end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsRegularFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The path with every link, "." and ".." resolved; empty when it does not exist.
std::string RealPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string real(resolved);
    std::free(resolved);
    return real;
}

} // namespace

ASplashDlgLoader::ASplashDlgLoader() : m_pDlg(nullptr) {}

ASplashDlgLoader::~ASplashDlgLoader() {}

void ASplashDlgLoader::OnRun() {}

void ASplashDlgLoader::Message(const std::wstring& text)
{
    if (m_pDlg)
        m_pDlg->SetText(text);
}

std::list<APluginRecord>
ASplashDlgLoader::ParsePluginList(const std::string& bytes,
                                  const std::function<bool(const std::wstring&)>& libraryExists)
{
    const std::vector<std::wstring> lines = SplitLines(AStringUtil::a2w(bytes));
    std::list<APluginRecord> records;
    std::size_t next = 0;
    // Each field is the next non-empty line; a record cut short by the end has empty fields.
    auto field = [&]() -> std::wstring
    {
        while (next < lines.size())
        {
            const std::wstring& line = lines[next++];
            if (!line.empty())
                return line;
        }
        return std::wstring();
    };
    while (next < lines.size())
    {
        APluginRecord record;
        record.m_Id = field();
        record.m_File = field();
        record.m_Name = field();
        if (record.m_Name.size() >= 2 && libraryExists(record.m_File))
            records.push_back(record);
    }
    return records;
}

bool ASplashDlgLoader::PluginLibraryExists(const std::wstring& file)
{
    if (file.empty())
        return false;
    const std::string library = RealPath(ADllObject::ResolvePath(file));
    const std::string folder = RealPath(AStringUtil::W2Utf8(AFileUtil::moduleDirectory()));
    if (library.empty() || folder.empty())
        return false;
    // A list could otherwise name any library of the machine (absolute, through "..", or through a
    // link that leaves the folder); only the program's own libraries are loaded.
    const std::string prefix = folder == "/" ? folder : folder + "/";
    if (library.compare(0, prefix.size(), prefix) != 0)
    {
        ALog::Instance().Output(L"Plug-in library outside the program folder, not loaded: " + file);
        return false;
    }
    return IsRegularFile(library);
}

std::list<APluginRecord> ASplashDlgLoader::ReadPluginList(const std::wstring& listFile)
{
    const std::wstring path = AFileUtil::moduleDirectory() + L"/" + listFile;
    ALog& log = ALog::Instance();
    log.Output(std::wstring(L"Parsing config file:"));
    log.Output(path);

    const std::string narrowPath = AStringUtil::W2Utf8(path);
    if (!IsRegularFile(narrowPath))
        return {};
    std::ifstream stream(narrowPath, std::ios::binary);
    if (!stream)
        return {};
    // One byte past the cap tells an over-long file from one of exactly the cap.
    std::string bytes(MaxListBytes + 1, '\0');
    stream.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    if (bytes.size() > MaxListBytes)
    {
        ALogEvent(LOG_ERROR, L"Plug-in list larger than 1 MiB, no plug-ins loaded: " + path).Raise();
        return {};
    }

    std::list<APluginRecord> records = ParsePluginList(bytes, &PluginLibraryExists);
    for (const APluginRecord& record : records)
        log.Output(record.m_Name);
    return records;
}

bool ASplashDlgLoader::LoadPlugin(const std::wstring& file, const std::wstring& id)
{
    ALog::Instance().Output(L"Load Plug-in: " + file);
    ADllManager& manager = ADllManager::Instance();
    // A record already filed under the id stays; the load below uses it.
    manager.RegisterDll(std::make_shared<ADllObject>(file, id));
    return manager.LoadDll(id);
}

void ASplashDlgLoader::ShowSplashDlg(const std::wstring& listFile, unsigned int pictureId,
                                     const std::wstring& type, void* module)
{
    APluginSplashLoader loader;
    loader.m_Plugins = ReadPluginList(listFile);
    ShowSplashDlg(&loader, pictureId, type, module);
}

void ASplashDlgLoader::ShowSplashDlg(ASplashDlgLoader* loader, unsigned int pictureId,
                                     const std::wstring& type, void* module)
{
    // Pictures are PNG images of the resource table.
    if (type != L"PNG")
        return;
    const wxImage picture = AuResource::LoadImage(module, pictureId);
    if (!picture.IsOk())
        return;

    ASplashDlg dialog(loader, picture);
    if (loader)
        loader->m_pDlg = &dialog;
    AuModalService::Run(dialog);
    if (loader)
        loader->m_pDlg = nullptr;
}

APluginSplashLoader::~APluginSplashLoader() {}

void APluginSplashLoader::OnRun()
{
    for (const APluginRecord& record : m_Plugins)
    {
        Message(L"Loading " + record.m_Name);
        LoadPlugin(record.m_File, record.m_Id);
    }
}

} // namespace ZymCore
