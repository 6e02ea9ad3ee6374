// Fuzz target of the binary scene stream reader: the input is a whole scene file, read as one entity
// reference and one sub-entity reference, and what comes back is visited.
#include <ZymCoreStr/AMemFile.h>
#include <ZymVizData/AEntity.h>
#include <ZymVizData/AEntityVisitor.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubEntity.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ASubText.h>
#include <ZymVizData/ASubVertex.h>
#include <ZymVizData/TScenePtrCollector.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Touches every sub-entity handed over, so the sanitizers see each one.
class TouchingVisitor : public ZymCore::AEntityVisitor
{
public:
    TouchingVisitor() { SetFilter(0xF); }
    bool OnVisit(const std::shared_ptr<ZymCore::ASubText>& item) override { return Touch(item); }
    bool OnVisit(const std::shared_ptr<ZymCore::ASubVertex>& item) override { return Touch(item); }
    bool OnVisit(const std::shared_ptr<ZymCore::ASubEdge>& item) override { return Touch(item); }
    bool OnVisit(const std::shared_ptr<ZymCore::ASubPolygon>& item) override { return Touch(item); }
    bool OnVisit(const std::shared_ptr<ZymCore::ASubMesh>& item) override { return Touch(item); }

private:
    bool Touch(const std::shared_ptr<ZymCore::ASubEntity>& item)
    {
        m_Sum += item->GetTag() + item->GetBBox().getMaximum().x;
        return true;
    }
    double m_Sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ZymCore;
    std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    ASceneSerializeContext context(std::unique_ptr<AFile>(new AMemFile(std::move(bytes))), false);
    if (context.Begin())
    {
        std::shared_ptr<AEntity> entity;
        context.Collector().ReadBasePtr<AEntity>(context, entity);
        std::shared_ptr<ASubEntity> item;
        context.Collector().ReadBasePtr<ASubEntity>(context, item);
        if (entity)
        {
            TouchingVisitor visitor;
            entity->Visit(visitor);
        }
    }
    context.End();
    return 0;
}
