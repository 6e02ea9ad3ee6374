// Fuzz target of the binary scene stream reader: the input is a whole scene file, read as one
// reference of each family (entity, sub-entity, scene node, node style, material, texture), and
// what comes back is walked and visited.
#include "FuzzSupport.h"

#include <ZymCoreStr/AMemFile.h>
#include <ZymVizData/AEntity.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AEntityVisitor.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/AMaterial.h>
#include <ZymVizData/ANodeStyle.h>
#include <ZymVizData/ASceneNode.h>
#include <ZymVizData/ASceneNodeVisitor.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubEntity.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ASubText.h>
#include <ZymVizData/ASubVertex.h>
#include <ZymVizData/ATexture.h>
#include <ZymVizData/ATopoSceneNode.h>
#include <ZymVizData/TScenePtrCollector.h>

#include <cstddef>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <set>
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
    double Sum() const { return m_Sum; }

private:
    // All five OnVisit overloads end here. The item is dereferenced untested, so whoever drives
    // the visitor must hand over a real sub-entity.
    bool Touch(const std::shared_ptr<ZymCore::ASubEntity>& item)
    {
        m_Sum += item->GetTag() + item->GetBBox().getMaximum().x;
        return true;
    }
    double m_Sum = 0;
};

// Walks a node tree, each node once however often it is shared, and touches its styles, materials,
// textures and entities.
class TouchingNodeVisitor : public ZymCore::ASceneNodeVisitor
{
public:
    // Reads the node's own values and styles first, then lets Visit lead back into the OnVisit
    // overload for the node's kind. Groups call Walk again for their children, so the recursion
    // follows the depth of the tree.
    void Walk(const std::shared_ptr<ZymCore::ASceneNode>& node)
    {
        // The node is recorded before its children are walked. A node shared by two groups is
        // therefore touched once, and a group that contains itself ends the recursion instead of
        // looping.
        if (!node || !m_Seen.insert(node.get()).second)
            return;
        m_Sum += node->GetId() + node->GetTransform()[0][3] + node->GetBBox().getMinimum().y;
        for (const auto& style : node->GetStyles())
            Touch(style);
        node->Visit(this);
    }

    void OnVisit(ZymCore::ASelectedNode*) override {}
    void OnVisit(ZymCore::ATopoSceneNode* node) override
    {
        Touch(node->GetFaces());
        Touch(node->GetEdges());
    }
    void OnVisit(ZymCore::AGroupSceneNode* node) override
    {
        // Children go through Walk and not straight to Visit, so that each one passes the null
        // test and the seen set.
        for (const auto& child : node->GetChildNodes())
            Walk(child);
    }
    void OnVisit(ZymCore::AEntitySceneNode* node) override { Touch(node->GetEntity()); }
    void OnCustomVisit(ZymCore::ASceneNode*) override {}

    void Touch(const std::shared_ptr<ZymCore::AEntity>& entity)
    {
        // One entity visitor serves the whole walk, so its sum runs on from entity to entity.
        if (entity)
            entity->Visit(m_Entities);
    }

    void Touch(const std::shared_ptr<ZymCore::ANodeStyle>& style)
    {
        if (!style)
            return;
        m_Sum += style->GetColor().r;
        // The casts pick out the extra data of line and face styles. A style that is neither adds
        // just its colour.
        if (auto line = std::dynamic_pointer_cast<ZymCore::ALineStyle>(style))
            m_Sum += line->GetLineWidth();
        if (auto face = std::dynamic_pointer_cast<ZymCore::AFaceStyle>(style))
            Touch(face->GetMaterial());
    }

    void Touch(const std::shared_ptr<ZymCore::AMaterial>& material)
    {
        if (!material)
            return;
        m_Sum += material->GetShininess();
        // Either texture may be null, as the overload for textures skips an empty pointer.
        Touch(material->GetDiffuseTexture());
        Touch(material->GetReflectionTexture());
    }

    void Touch(const std::shared_ptr<ZymCore::ATexture>& texture)
    {
        if (texture)
            m_Sum += texture->GetName().size() + texture->GetFileName().size();
    }

private:
    // Addresses serve as identity only: they are compared, never dereferenced, and own nothing.
    // The caller must keep the tree alive during the walk, or a reused address could pass for a
    // node already seen.
    std::set<const ZymCore::ASceneNode*> m_Seen;
    TouchingVisitor m_Entities;
    double m_Sum = 0;
};

} // namespace

// The seeds are the scene streams the library's tests pin as golden files, all written by the
// library's own writer.
void ZymFuzz::WriteSeeds(const std::string& folder)
{
    // With an error code given, opening a folder that does not exist yields an end iterator
    // instead of an exception, and no seeds are written.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ZYM_SCENE_GOLDEN_DIR, error))
        if (entry.path().extension() == ".bin")
            ZymFuzz::WriteSeed(folder, entry.path().filename().string(),
                               ZymFuzz::ReadFileBytes(entry.path().wstring()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ZymCore;
    // The input belongs to the fuzzer and is const, so it is copied into a vector that can be
    // moved into the memory file.
    std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    ASceneSerializeContext context(std::unique_ptr<AFile>(new AMemFile(std::move(bytes))), false);
    if (context.Begin())
    {
        std::shared_ptr<AEntity> entity;
        // All six reads draw on the same context, so their order is part of the input format.
        // Swapping two of them would change what the existing seeds and corpus files mean to this
        // target.
        context.Collector().ReadBasePtr<AEntity>(context, entity);
        std::shared_ptr<ASubEntity> item;
        context.Collector().ReadBasePtr<ASubEntity>(context, item);
        std::shared_ptr<ASceneNode> node;
        context.Collector().ReadBasePtr<ASceneNode>(context, node);
        std::shared_ptr<ANodeStyle> style;
        context.Collector().ReadBasePtr<ANodeStyle>(context, style);
        std::shared_ptr<AMaterial> material;
        context.Collector().ReadBasePtr<AMaterial>(context, material);
        std::shared_ptr<ATexture> texture;
        context.Collector().ReadBasePtr<ATexture>(context, texture);

        // A reference that was not filled in is still null here, which Walk and the Touch
        // overloads accept.
        TouchingNodeVisitor visitor;
        visitor.Touch(entity);
        visitor.Walk(node);
        visitor.Touch(style);
        visitor.Touch(material);
        visitor.Touch(texture);
    }
    // Runs whether or not Begin succeeded. The pointers read above have gone out of scope by this
    // point.
    context.End();
    return 0;
}
