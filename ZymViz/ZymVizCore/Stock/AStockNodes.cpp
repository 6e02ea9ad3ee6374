// The ready-made stock nodes: distance annotation, flag, line with length, rectangle widget.
#include "StockParts.h"

#include <ZymVizCore/AAnnotationTools.h>
#include <ZymVizCore/ADistanceAnnotationNode.h>
#include <ZymVizCore/AFlagNode.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizCore/ARectangleWidget.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderDevice.h>
#include <ZymVizCore/AScopedScreenView.h>

#include <ZymVizData/AFaceStyle.h>

#include <algorithm>
#include <locale>
#include <sstream>

namespace ZymCore
{

namespace StockParts
{

// Builds and draws the stock nodes from edge, mesh and text parts that each node holds. Update
// turns a node's points and sizes into the contents of those parts, and Render draws what the last
// Update left there. The constructors call Update so that a new node has its parts filled; Set and
// Resize call it too, but after SetDirection the caller has to.
std::wstring FormatNumber(double value)
{
    std::wostringstream text;
    // A new stream takes the global locale, which could write 3,5 for 3.5 or group the thousands.
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

void SetPoints(std::vector<float>& buffer, std::initializer_list<AMath::Vector3> points)
{
    // Callers refill the same buffer on each update; without this the old points would stay in
    // front of the new ones.
    buffer.clear();
    for (const AMath::Vector3& point : points)
    {
        buffer.push_back(static_cast<float>(point.x));
        buffer.push_back(static_cast<float>(point.y));
        buffer.push_back(static_cast<float>(point.z));
    }
}

} // namespace StockParts

namespace
{

// A bit of the display style; while it is clear, distance annotations are not drawn.
const uint32_t AnnotationsStyle = 0x20;
const unsigned int LightingFlag = 4;

} // namespace

ADistanceAnnotationNode::ADistanceAnnotationNode()
    : m_StartPt(0, 0, 0), m_EndPt(1, 1, 1), m_Direction(1, 0, 0), m_Offset(10, 10), m_Value(0.0),
      m_FirstWitness(std::make_shared<ASubEdge>()), m_SecondWitness(std::make_shared<ASubEdge>()),
      m_DimensionLine(std::make_shared<ASubEdge>()), m_Text(std::make_shared<ASubText>())
{
    Update();
}

ADistanceAnnotationNode::~ADistanceAnnotationNode() {}

// Unit length makes the offsets true distances along the direction.
void ADistanceAnnotationNode::SetDirection(const AMath::Vector3& direction)
{
    m_Direction = direction.normalisedCopy();
}

// With the initial values, the points (0, 0, 0) and (1, 1, 1) are shifted by 10 along x: the
// dimension line runs from (10, 0, 0) to (11, 1, 1), the text sits at (10.5, 0.5, 0.5), and the
// witness lines end at (20, 0, 0) and (21, 1, 1).
void ADistanceAnnotationNode::Update()
{
    const AMath::Vector3& d = m_Direction;
    const AMath::Vector3 a = m_StartPt + d * m_Offset.x;
    const AMath::Vector3 b = m_EndPt + d * m_Offset.y;
    StockParts::SetPoints(m_DimensionLine->VertexBuffer(), {a, b});

    // Shows the value that was set; it is not measured from the points.
    m_Text->SetText(StockParts::FormatNumber(m_Value));
    m_Text->SetPosition((a + b) * 0.5);

    const AMath::Vector3 firstEnd = m_StartPt + d * (m_Offset.x + 10.0);
    const AMath::Vector3 secondEnd = m_EndPt + d * (m_Offset.y + 10.0);
    StockParts::SetPoints(m_FirstWitness->VertexBuffer(), {m_StartPt, firstEnd});
    StockParts::SetPoints(m_SecondWitness->VertexBuffer(), {m_EndPt, secondEnd});

    AMath::Vector3 low(10000.0, 10000.0, 10000.0);
    AMath::Vector3 high(-10000.0, -10000.0, -10000.0);
    for (const AMath::Vector3& point : {m_StartPt, firstEnd, m_EndPt, secondEnd})
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], point[axis]);
            high[axis] = std::max(high[axis], point[axis]);
        }
    }
    // The initial values give a box from (0, 0, 0) to (21, 1, 1).
    m_BBox.setExtents(low, high);
}

void ADistanceAnnotationNode::Render(ARenderContext& context)
{
    // Returns before lighting is touched, so that the off and on below stay paired.
    if ((context.GetDisplayStyle() & AnnotationsStyle) == 0)
        return;
    ARenderDevice* device = context.GetDevice();
    device->SetRenderState(LightingFlag, ARenderStatus::Off);
    device->SetColor(AMath::ColourValue(0.0f, 1.0f, 0.0f, 1.0f));
    device->Draw(m_DimensionLine.get());
    device->Draw(m_FirstWitness.get());
    device->Draw(m_SecondWitness.get());
    device->Draw(m_Text.get());
    device->SetRenderState(LightingFlag, ARenderStatus::On);
}

std::shared_ptr<ASceneNode> AAnnotationTools::MakeDistanceAnnotation(const AMath::Vector3& start,
                                                                     const AMath::Vector3& end,
                                                                     const AMath::Vector3& direction,
                                                                     const AMath::Vector2& offset,
                                                                     double value)
{
    auto node = std::make_shared<ADistanceAnnotationNode>();
    node->SetStartPt(start);
    node->SetEndPt(end);
    node->SetDirection(direction);
    node->SetOffset(offset);
    node->SetValue(value);
    // Comes after the setters because it reads all five values.
    node->Update();
    return node;
}

AFlagNode::AFlagNode()
    : m_Pole(std::make_shared<ASubEdge>()), m_Flag(std::make_shared<ASubMesh>()), m_Position(0, 0, 0),
      m_Height(10.0), m_Width(10.0)
{
    Update();
}

AFlagNode::~AFlagNode() {}

// The pole is m_Height plus m_Width long, so the flag, m_Width high, starts m_Height above the
// foot. With both at 10 and the foot at the origin, the triangle is (0, 0, 20), (0, 0, 10), (10,
// 0, 10).
void AFlagNode::Update()
{
    const AMath::Vector3& p = m_Position;
    const AMath::Vector3 top(p.x, p.y, p.z + m_Height + m_Width);
    StockParts::SetPoints(m_Pole->VertexBuffer(), {p, top});
    StockParts::SetPoints(m_Flag->VertexBuffer(), {top, AMath::Vector3(top.x, top.y, top.z - m_Width),
                                                   AMath::Vector3(top.x + m_Width, top.y, top.z - m_Width)});
    m_Flag->IndexBuffer() = {0, 1, 2};
    m_Flag->NormalBuffer().clear();
    m_Flag->TexCoordBuffer().clear();
}

void AFlagNode::Render(ARenderContext& context)
{
    ARenderDevice* device = context.GetDevice();
    // Without a face style the flag is drawn in whatever colour the device already has.
    if (const std::shared_ptr<AFaceStyle> style =
            std::dynamic_pointer_cast<AFaceStyle>(GetStyle(FaceStyleIndex)))
        device->SetColor(style->GetColor());
    device->Draw(m_Pole.get());
    device->Draw(m_Flag.get());
}

ALineNode::ALineNode()
    : m_StartPt(0, 0, 0), m_EndPt(1, 1, 1), m_Line(std::make_shared<ASubEdge>()),
      m_Text(std::make_shared<ASubText>()), m_bShowText(true)
{
    Update();
}

ALineNode::~ALineNode() {}

void ALineNode::Set(const AMath::Vector3& start, const AMath::Vector3& end)
{
    m_StartPt = start;
    m_EndPt = end;
    Update();
}

// The text is the line's length, placed at its middle: the initial points are the root of 3 apart,
// shown as 1.73205. It is built even while hidden, so showing it later needs no update.
void ALineNode::Update()
{
    StockParts::SetPoints(m_Line->VertexBuffer(), {m_StartPt, m_EndPt});
    m_Text->SetText(StockParts::FormatNumber(m_EndPt.distance(m_StartPt)));
    m_Text->SetPosition((m_StartPt + m_EndPt) * 0.5);
}

void ALineNode::Render(ARenderContext& context)
{
    ARenderDevice* device = context.GetDevice();
    device->Draw(m_Line.get());
    if (m_bShowText)
        device->Draw(m_Text.get());
}

ARectangleWidget::ARectangleWidget()
    : m_First(0, 0, 0), m_Second(1, 1, 1), m_Outline(std::make_shared<ASubEdge>())
{
    Update();
}

ARectangleWidget::~ARectangleWidget() {}

void ARectangleWidget::Resize(const AMath::Vector3& first, const AMath::Vector3& second)
{
    m_First = first;
    m_Second = second;
    Update();
}

// The outline lies flat at the first corner's z; the second corner's z is not used. The first
// corner comes again as the fifth point to close the outline.
void ARectangleWidget::Update()
{
    const double x1 = m_First.x, y1 = m_First.y, z1 = m_First.z;
    const double x2 = m_Second.x, y2 = m_Second.y;
    StockParts::SetPoints(m_Outline->VertexBuffer(),
                          {AMath::Vector3(x1, y1, z1), AMath::Vector3(x2, y1, z1), AMath::Vector3(x2, y2, z1),
                           AMath::Vector3(x1, y2, z1), AMath::Vector3(x1, y1, z1)});
}

void ARectangleWidget::Render(ARenderContext& context)
{
    // Needs a name: an unnamed temporary would end at once and put the matrices back before the
    // outline is drawn.
    const AScopedScreenView screen(context);
    context.GetDevice()->Draw(m_Outline.get());
}

} // namespace ZymCore
