// Fuzz target of one exchange file reader: the service of the plug-in named by ZYM_EXCHANGE_PLUGIN
// ("ZymGeomIges", "ZymGeomStep" or "ZymGeomStl"), filed as ZYM_EXCHANGE_SERVICE.
#include "FuzzSupport.h"

#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ABrepTools.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#if !defined(ZYM_EXCHANGE_PLUGIN) || !defined(ZYM_EXCHANGE_SERVICE) || !defined(ZYM_EXCHANGE_EXTENSION)
#error "the plug-in, its service and the file extension are given by the build"
#endif

using namespace ZymCore;
using AMath::Vector3;

namespace
{

const wchar_t* const kPlugin = ZYM_EXCHANGE_PLUGIN;

// The plug-in loaded anew: its service starts with an empty cache of loaded paths, so every input
// is read, not answered from an earlier one.
std::shared_ptr<ABrepFileService> FreshService()
{
    ADllManager& manager = ADllManager::Instance();
    if (!manager.FindDll(kPlugin))
        manager.RegisterDll(std::make_shared<ADllObject>(std::wstring(kPlugin) + L".dll", kPlugin));
    manager.UnloadDll(kPlugin);
    if (!manager.LoadDll(kPlugin))
    {
        std::fprintf(stderr, "cannot load the plug-in\n");
        std::exit(1);
    }
    const std::shared_ptr<ABrepFileService> service =
        ABrepFileServiceManager::Instance().GetObject(ZYM_EXCHANGE_SERVICE);
    if (!service)
    {
        std::fprintf(stderr, "the plug-in files no service\n");
        std::exit(1);
    }
    return service;
}

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    const std::wstring path = ScratchPath("seed." ZYM_EXCHANGE_EXTENSION);
    const auto save = [&](const std::string& name, const std::shared_ptr<ATopoShape>& shape)
    {
        const std::shared_ptr<ABrepFileService> service = FreshService();
        if (!service->SaveFile({shape}, path) || !service->LoadFile(path))
        {
            std::fprintf(stderr, "the seed %s does not make the round trip\n", name.c_str());
            std::exit(1);
        }
        WriteSeed(folder, name, ReadFileBytes(path));
    };
    save("box." ZYM_EXCHANGE_EXTENSION,
         ABrepTools::MakeBox(Vector3(1, 2, 3), Vector3(0, 0, 1), Vector3(10, 20, 30)));
    save("cylinder." ZYM_EXCHANGE_EXTENSION,
         ABrepTools::MakeCylinder(Vector3(0, 0, 0), Vector3(0, 1, 0), 5, 12, 90));
    // A tessellated sphere has thousands of triangles, each read into a face of its own: an input
    // that slow would leave the STL reader's fuzzing few runs. The text form of STL, which the
    // service reads but does not write, takes its place.
    if (std::string(ZYM_EXCHANGE_EXTENSION) != "stl")
        save("sphere." ZYM_EXCHANGE_EXTENSION, ABrepTools::MakeSphere(Vector3(0, 0, 0), 3));
    else
        WriteSeed(folder, "text.stl",
                  std::string("solid t\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n"
                              "   vertex 0 1 0\n  endloop\n endfacet\nendsolid t\n"));
}

// The translators lose hold of memory themselves: the IGES translator of a few blocks of the
// static settings it sets up on first use (824 bytes, once), and of arrays it reads from some
// garbled records. That is theirs to mend, and a small loss per file: leaks whose allocation lies in
// the translators' toolkits are left out of the reports. OpenCASCADE's frames carry no frame
// pointers, so most of its allocations show only the toolkits' allocator: those are left out too.
// What is allocated with new by the system's own code is still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libTKIGES.so\nleak:libTKSTEP\nleak:libTKXSBase.so\nleak:libTKSTL.so\n"
           "leak:Standard_MMgrRaw::Allocate\nleak:Standard_MMgrRaw::Reallocate\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = ZymFuzz::WriteScratch("input." ZYM_EXCHANGE_EXTENSION, data, size);
    const std::shared_ptr<ATopoShape> shape = FreshService()->LoadFile(path);
    if (!shape || shape->IsNull())
        return 0;
    const AMath::AxisAlignedBox box = shape->GetBBox();
    if (box.isFinite() && !(IsFinite(box.getMinimum()) && IsFinite(box.getMaximum())))
        ZymFuzz::Fail("a shape that was read lies at finite coordinates");
    return 0;
}
