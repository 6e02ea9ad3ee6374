// The members of TFileService, for the scene-data library's two instantiations.
#pragma once

#include <ZymVizData/TFileService.h>

#include <ZymCoreStr/AStringUtil.h>

#include <algorithm>
#include <sys/stat.h>

namespace ZymCore
{

template <class Result> TFileService<Result>::TFileService() {}

template <class Result> TFileService<Result>::TFileService(const TFileService& other) = default;

template <class Result>
TFileService<Result>& TFileService<Result>::operator=(const TFileService& other) = default;

template <class Result> TFileService<Result>::~TFileService() {}

template <class Result>
typename TFileService<Result>::Stamp TFileService<Result>::StampOf(const std::wstring& fileName)
{
    Stamp stamp;
    // Paths stored the Windows way use backslashes as separators.
    std::wstring path(fileName);
    std::replace(path.begin(), path.end(), L'\\', L'/');
    struct stat status;
    if (path.empty() || ::stat(AStringUtil::W2Utf8(path).c_str(), &status) != 0)
        return stamp;
    stamp.size = static_cast<int64_t>(status.st_size);
    stamp.seconds = static_cast<int64_t>(status.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<int64_t>(status.st_mtim.tv_nsec);
    return stamp;
}

template <class Result> std::shared_ptr<Result> TFileService<Result>::LoadFile(const std::wstring& fileName)
{
    // The file is looked at before it is read: one that changes while it is read is read again.
    const Stamp stamp = StampOf(fileName);
    const auto cached = m_LoadCache.find(fileName);
    if (cached != m_LoadCache.end() && cached->second.stamp == stamp)
        return cached->second.result;
    std::shared_ptr<Result> loaded = OnLoadFile(fileName);
    if (loaded)
        m_LoadCache[fileName] = Loaded{stamp, loaded};
    else
        m_LoadCache.erase(fileName);
    return loaded;
}

} // namespace ZymCore
