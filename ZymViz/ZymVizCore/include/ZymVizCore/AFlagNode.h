// AFlagNode: a flag marker: a vertical pole with a triangular flag at its top.
#pragma once

#include <AMath/Vector3.h>
#include <ZymVizCore/AStockSceneNode.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>

#include <memory>

namespace ZymCore
{

// The pole rises height + width from the position; the flag is a right triangle of side width that
// hangs from the pole's top towards +x. Drawn in the colour of the face style in slot 0, else in the
// current colour. The setters only store; Update rebuilds. Copies share the pole and the flag.
class AFlagNode : public AStockSceneNode
{
public:
    // Position at the origin, height 10, width 10; updated.
    AFlagNode();
    AFlagNode(const AFlagNode& other) = default;
    AFlagNode& operator=(const AFlagNode& other) = default;
    ~AFlagNode() override;

    void SetPosition(const AMath::Vector3& position) { m_Position = position; }
    void SetHeight(double height) { m_Height = height; }
    void SetWidth(double width) { m_Width = width; }
    const AMath::Vector3& GetPosition() const { return m_Position; }
    double GetHeight() const { return m_Height; }
    double GetWidth() const { return m_Width; }

    void Update();
    void Render(ARenderContext& context) override;

    const std::shared_ptr<ASubEdge>& GetPole() const { return m_Pole; }
    const std::shared_ptr<ASubMesh>& GetFlag() const { return m_Flag; }

private:
    std::shared_ptr<ASubEdge> m_Pole;
    std::shared_ptr<ASubMesh> m_Flag;
    AMath::Vector3 m_Position;
    double m_Height;
    double m_Width;
};

} // namespace ZymCore
