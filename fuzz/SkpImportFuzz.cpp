// libFuzzer target: arbitrary bytes as a model file imported whole by the "skp" scene file service,
// with every reference given back afterwards.
#include "FuzzSupport.h"
#include "SkpSamples.h"

#include <AApplicationSkp.h>
#include <ASceneFileServiceSkp.h>

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    for (const auto& sample : SkpSamples())
        ZymFuzz::WriteSeed(folder, sample.first, sample.second);
}

namespace
{

// The service with its load reachable past the per-path cache.
struct Service : ZymCore::ASceneFileServiceSkp
{
    using ZymCore::ASceneFileServiceSkp::OnLoadFile;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZymCore::AApplicationSkp& application = ZymCore::AApplicationSkp::Instance();
    static const bool loaded = application.Load();
    if (!loaded)
        ZymFuzz::Fail("the reader library loads");
    static auto live =
        reinterpret_cast<int32_t (*)()>(::dlsym(application.GetModule(), "SkpTestLiveObjects"));
    const std::wstring path = ZymFuzz::WriteScratch("input.skp", data, size);
    Service service;
    service.OnLoadFile(path);
    if (live && live() != 1)
        ZymFuzz::Fail("an import gives back every reference it took");
    return 0;
}
