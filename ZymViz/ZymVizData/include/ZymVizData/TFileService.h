// TFileService: the base of a service that reads one foreign file format into a shared Result.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

// A format plug-in derives a service of a kind (AMeshFileService, ASceneFileService), names it,
// overrides OnLoadFile and files it in the registry of its kind when it loads. Copies copy the
// texts and the cache; cached results are shared, not copied. Its members are instantiated in the
// scene-data library for the two kinds.
template <class Result> class TFileService
{
public:
    TFileService();
    TFileService(const TFileService& other);
    TFileService& operator=(const TFileService& other);
    virtual ~TFileService();

    // The result of reading the file. A successful read is kept for that exact path string (case
    // and separators are not normalised) together with the file's size and modification time (or
    // that there was no file of that name), and is the answer to later loads while the file is as
    // it was; a file that changed, appeared or went away is read again. A failed read (an empty
    // result) is not kept, so a mended file is read on the next load.
    std::shared_ptr<Result> LoadFile(const std::wstring& fileName);

    // The name is the registry key; renaming a filed service does not move its entry.
    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    // The text shown to the user for the format.
    const std::wstring& GetTitle() const { return m_Title; }
    void SetTitle(const std::wstring& title) { m_Title = title; }
    // A file-dialog filter: description and pattern pairs separated by "|", ended by "||".
    const std::wstring& GetFileFilter() const { return m_FileFilter; }
    void SetFileFilter(const std::wstring& filter) { m_FileFilter = filter; }

protected:
    // Reads the file; an empty pointer when it cannot. Only LoadFile calls it.
    virtual std::shared_ptr<Result> OnLoadFile(const std::wstring& fileName) = 0;

private:
    // What a file was when it was read; a size of -1 when there was no file to look at.
    struct Stamp
    {
        int64_t size = -1;
        int64_t seconds = 0;
        int64_t nanoseconds = 0;
        bool operator==(const Stamp& other) const
        {
            return size == other.size && seconds == other.seconds && nanoseconds == other.nanoseconds;
        }
    };
    struct Loaded
    {
        Stamp stamp;
        std::shared_ptr<Result> result;
    };
    static Stamp StampOf(const std::wstring& fileName);

    std::wstring m_Name;
    std::wstring m_Title;
    std::wstring m_FileFilter;
    std::map<std::wstring, Loaded> m_LoadCache;
};

} // namespace ZymCore
