// Shared helpers of the scene data tests: fixtures, forged bytes and entity descriptions.
#include "VizDataTestUtil.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ZymTest
{

// The text is encoded as the stream stores it, with its length in front, so a match is a whole
// string and not the start of a longer one. The result is the offset of that length, not of the
// first character, or npos when the text is absent.
size_t FindStreamText(const std::vector<char>& bytes, const std::wstring& text)
{
    const std::vector<char> wanted = StreamBytes().Text(text).Bytes();
    const auto found = std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end());
    return found == bytes.end() ? std::string::npos : size_t(found - bytes.begin());
}

StreamBytes& StreamBytes::Text(const std::wstring& text)
{
    std::vector<uint16_t> units;
    for (const wchar_t ch : text)
    {
        const uint32_t code = static_cast<uint32_t>(ch);
        // Where wchar_t has 32 bits, a character beyond 0xFFFF has to become two units: 0x1F600
        // leaves 0xF600 after the subtraction and gives 0xD83D and 0xDE00. Where it has 16 bits,
        // the pair arrives ready-made and takes the other branch unit by unit.
        if (code >= 0x10000)
        {
            units.push_back(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            units.push_back(static_cast<uint16_t>(code));
    }
    // The count is in 16-bit units, not characters, so 0x1F600 counts as 2. It can be written only
    // after the loop, when the number of units is known. An empty text leaves just the count 0.
    Int32(static_cast<int32_t>(units.size()));
    return Raw(units.data(), units.size() * 2);
}

namespace
{

template <class T> std::shared_ptr<T> Tagged(int tag)
{
    // The box comes from the tag and not from the geometry: tag 2 gives x from 2 to 3. Items with
    // different tags thus have different boxes in a description.
    auto item = std::make_shared<T>();
    item->SetTag(tag);
    item->SetBBox(Box(tag, 0, 0, tag + 1, 1, 1));
    return item;
}

template <class T> void DescribeBuffer(std::ostream& out, const char* name, const std::vector<T>& buffer)
{
    // An empty buffer still prints its name and brackets, so a lost buffer shows up as a
    // difference in the text.
    out << ' ' << name << '[';
    for (size_t i = 0; i < buffer.size(); ++i)
        out << (i ? "," : "") << buffer[i];
    out << ']';
}

std::string Narrow(const std::wstring& text)
{
    return AStringUtil::W2Utf8(text);
}

std::ostream& operator<<(std::ostream& out, const AMath::Vector3& v)
{
    return out << '(' << v.x << ',' << v.y << ',' << v.z << ')';
}

std::ostream& operator<<(std::ostream& out, const AMath::ColourValue& c)
{
    return out << '(' << c.r << ',' << c.g << ',' << c.b << ',' << c.a << ')';
}

// Items are visited through a simple entity's Visit, the one way to reach its item.
class ItemCollector : public AEntityVisitor
{
public:
    ItemCollector() { SetFilter(0xF); }
    // The overloads feed one list as base pointers, so the order of the visit is kept across
    // kinds. The list shares ownership, and the items stay valid after the visit.
    bool OnVisit(const std::shared_ptr<ASubText>& item) override { return Add(item); }
    bool OnVisit(const std::shared_ptr<ASubVertex>& item) override { return Add(item); }
    bool OnVisit(const std::shared_ptr<ASubEdge>& item) override { return Add(item); }
    bool OnVisit(const std::shared_ptr<ASubPolygon>& item) override { return Add(item); }
    bool OnVisit(const std::shared_ptr<ASubMesh>& item) override { return Add(item); }
    std::vector<std::shared_ptr<ASubEntity>> items;

private:
    bool Add(const std::shared_ptr<ASubEntity>& item)
    {
        items.push_back(item);
        return true;
    }
};

class Describer
{
public:
    // One Describer serves one description: the public methods append to a single stream and share
    // one numbering over nodes, styles, materials, entities and items. Objects get numbers in
    // place of addresses, so two separately built graphs with the same content and the same
    // sharing give equal text.
    std::string Text() const { return m_Out.str(); }

    void Item(const std::shared_ptr<ASubEntity>& item, int depth)
    {
        // This has to come before the item is used, as it also deals with null and with items
        // already written.
        if (!Opened(item.get(), depth))
            return;
        m_Out << Narrow(item->GetRuntimeClassId().GetName()) << " tag " << item->GetTag() << ' '
              << DescribeBox(item->GetBBox());
        if (auto mesh = std::dynamic_pointer_cast<ASubMesh>(item))
        {
            DescribeBuffer(m_Out, "v", mesh->VertexBuffer());
            DescribeBuffer(m_Out, "i", mesh->IndexBuffer());
            DescribeBuffer(m_Out, "n", mesh->NormalBuffer());
            DescribeBuffer(m_Out, "uv", mesh->TexCoordBuffer());
        }
        if (auto polygon = std::dynamic_pointer_cast<ASubPolygon>(item))
        {
            DescribeBuffer(m_Out, "v", polygon->VertexBuffer());
            DescribeBuffer(m_Out, "uv", polygon->TexCoordBuffer());
            m_Out << " normal " << polygon->GetNormal();
        }
        if (auto edge = std::dynamic_pointer_cast<ASubEdge>(item))
            DescribeBuffer(m_Out, "v", edge->VertexBuffer());
        if (auto vertex = std::dynamic_pointer_cast<ASubVertex>(item))
            m_Out << " at " << vertex->GetVertex();
        if (auto text = std::dynamic_pointer_cast<ASubText>(item))
            m_Out << " \"" << Narrow(text->GetText()) << "\" at " << text->GetPosition() << " colour "
                  << text->GetColor();
        m_Out << '\n';
    }

    void Entity(const std::shared_ptr<AEntity>& entity, int depth)
    {
        if (!Opened(entity.get(), depth))
            return;
        m_Out << Narrow(entity->GetRuntimeClassId().GetName()) << " tag " << entity->GetTag() << ' '
              << DescribeBox(entity->GetBBox()) << '\n';
        // The else below belongs to this test and not to the loop, so exactly one of the three
        // forms is written. A group recurses, a topology entity shows its two halves, and anything
        // else lists its items.
        if (auto group = std::dynamic_pointer_cast<AGroupEntity>(entity))
            for (const auto& child : group->GetAll())
                Entity(child, depth + 1);
        else if (auto topo = std::dynamic_pointer_cast<ATopoEntity>(entity))
        {
            // Faces come before edges, and a missing half prints as a null line, so the two cannot
            // be confused.
            Entity(topo->GetFaces(), depth + 1);
            Entity(topo->GetEdges(), depth + 1);
        }
        else
            Items(*entity, depth + 1);
    }

    void Texture(const char* slot, const std::shared_ptr<ATexture>& texture, int depth)
    {
        // Indent and slot name are already out when Opened is called, so it gets depth 0 to avoid
        // a second indent. An unset slot then reads as its name followed by null.
        m_Out << std::string(2 * depth, ' ') << slot << ' ';
        if (!Opened(texture.get(), 0))
            return;
        m_Out << "ATexture \"" << Narrow(texture->GetName()) << "\" file \"" << Narrow(texture->GetFileName())
              << "\" mask " << texture->IsEnableMask() << '\n';
    }

    void Material(const std::shared_ptr<AMaterial>& material, int depth)
    {
        m_Out << std::string(2 * depth, ' ') << "material ";
        if (!Opened(material.get(), 0))
            return;
        m_Out << "AMaterial ambient " << material->GetAmbient() << " diffuse " << material->GetDiffuse()
              << " specular " << material->GetSpecular() << " emission " << material->GetEmission()
              << " shininess " << material->GetShininess() << '\n';
        Texture("diffuse", material->GetDiffuseTexture(), depth + 1);
        Texture("reflection", material->GetReflectionTexture(), depth + 1);
    }

    void Style(const std::shared_ptr<ANodeStyle>& style, int depth)
    {
        if (!Opened(style.get(), depth))
            return;
        m_Out << Narrow(style->GetRuntimeClassId().GetName()) << " colour " << style->GetColor();
        if (auto line = std::dynamic_pointer_cast<ALineStyle>(style))
            m_Out << " width " << line->GetLineWidth() << " model line " << line->IsModelLine();
        // The cast result is kept because it is needed twice: for the flags on this line and,
        // after the line break, for the material one level deeper.
        auto face = std::dynamic_pointer_cast<AFaceStyle>(style);
        if (face)
            m_Out << " transparent " << face->IsTransparent() << " use material " << face->IsUseMaterial();
        m_Out << '\n';
        if (face)
            Material(face->GetMaterial(), depth + 1);
    }

    void Node(const std::shared_ptr<ASceneNode>& node, int depth)
    {
        // Stopping at a known node means that one reached through two parents is expanded once,
        // and even a loop in the graph would end.
        if (!Opened(node.get(), depth))
            return;
        m_Out << Narrow(node->GetRuntimeClassId().GetName()) << " id " << node->GetId() << " visible "
              << node->IsVisible() << ' ' << DescribeBox(node->GetBBox()) << " transform";
        // The sixteen elements are written in storage order, so a transposed matrix gives a
        // different text.
        for (const auto& row : node->GetTransform().m)
            for (const double element : row)
                m_Out << ' ' << element;
        m_Out << '\n';
        // Styles precede children, so a style shared by a parent and its child is spelled out at
        // the parent and referred to by number at the child.
        for (const auto& style : node->GetStyles())
            Style(style, depth + 1);
        if (auto group = std::dynamic_pointer_cast<AGroupSceneNode>(node))
            for (const auto& child : group->GetChildNodes())
                Node(child, depth + 1);
        if (auto entity = std::dynamic_pointer_cast<AEntitySceneNode>(node))
            Entity(entity->GetEntity(), depth + 1);
        if (auto topo = std::dynamic_pointer_cast<ATopoSceneNode>(node))
        {
            Entity(topo->GetFaces(), depth + 1);
            Entity(topo->GetEdges(), depth + 1);
        }
    }

private:
    template <class Trait> bool ListItems(AEntity& entity, int depth)
    {
        auto* list = dynamic_cast<AListEntity<Trait>*>(&entity);
        // The result tells whether the type matched, not whether there were items: an empty list
        // also returns true and ends the search.
        if (list)
            for (const auto& item : list->GetItems())
                Item(item, depth);
        return list != nullptr;
    }

    void Items(AEntity& entity, int depth)
    {
        // The list types are tried in turn until one matches. An entity that is none of them is
        // visited instead, which yields its item.
        if (ListItems<DrawMeshTrait>(entity, depth) || ListItems<DrawPolygonTrait>(entity, depth) ||
            ListItems<DrawEdgeTrait>(entity, depth) || ListItems<DrawTextTrait>(entity, depth))
            return;
        ItemCollector collector;
        entity.Visit(collector);
        for (const auto& item : collector.items)
            Item(item, depth);
    }

    // Writes the indent and the object's number; false (after "null" or "same as #n") when there
    // is nothing more to say.
    bool Opened(const void* object, int depth)
    {
        m_Out << std::string(2 * depth, ' ');
        if (!object)
        {
            m_Out << "null\n";
            return false;
        }
        // Identity is the address, so the objects must stay alive while the description is
        // written. Callers pass the address through the common base type of the kind, which keeps
        // it the same for one object.
        const auto found = m_Numbers.find(object);
        if (found != m_Numbers.end())
        {
            m_Out << "same as #" << found->second << '\n';
            return false;
        }
        // The number is taken before the insertion, since the new entry changes the size; the
        // first object gets 1. It is registered before its children are written, so a reference
        // back to it is recognised.
        const int number = static_cast<int>(m_Numbers.size()) + 1;
        m_Numbers[object] = number;
        m_Out << '#' << number << ' ';
        return true;
    }

    std::ostringstream m_Out;
    std::map<const void*, int> m_Numbers;
};

} // namespace

std::shared_ptr<ASubMesh> Mesh(int tag, bool normalsAndTexCoords)
{
    auto mesh = Tagged<ASubMesh>(tag);
    // One triangle: three points, three indices and, on request, three normals and three texture
    // pairs. Without the flag those two buffers stay empty.
    mesh->VertexBuffer() = {0, 0, 0, 1, 0, 0, 0, 1, 0.5f};
    mesh->IndexBuffer() = {0, 1, 2};
    if (normalsAndTexCoords)
    {
        mesh->NormalBuffer() = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        mesh->TexCoordBuffer() = {0, 0, 1, 0, 0, 1};
    }
    return mesh;
}

std::shared_ptr<ASubPolygon> Polygon(int tag)
{
    auto polygon = Tagged<ASubPolygon>(tag);
    // The four corners of a 2 by 2 square in order around the edge, with one texture pair for
    // each.
    polygon->VertexBuffer() = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    polygon->TexCoordBuffer() = {0, 0, 1, 0, 1, 1, 0, 1};
    polygon->SetNormal(AMath::Vector3(0, 0, 1));
    return polygon;
}

std::shared_ptr<ASubEdge> Edge(int tag)
{
    auto edge = Tagged<ASubEdge>(tag);
    // Three points of a polyline. The fraction -1.25 is exact in float, so it prints without
    // rounding noise.
    edge->VertexBuffer() = {0, 0, 0, 1, 1, 1, 2, 0, -1.25f};
    return edge;
}

std::shared_ptr<ASubText> Text(int tag, const std::wstring& text)
{
    auto label = Tagged<ASubText>(tag);
    label->SetText(text);
    label->SetPosition(AMath::Vector3(1.5, -2, 3));
    label->SetColor(AMath::ColourValue(0.25f, 0.5f, 0.75f, 1.0f));
    return label;
}

std::shared_ptr<ASubVertex> Vertex(int tag)
{
    auto vertex = Tagged<ASubVertex>(tag);
    vertex->SetVertex(AMath::Vector3(4, 5, 6));
    return vertex;
}

AMath::Matrix4 Translation(double x, double y, double z)
{
    AMath::Matrix4 matrix = AMath::Matrix4::IDENTITY;
    matrix.setTrans(AMath::Vector3(x, y, z));
    return matrix;
}

std::shared_ptr<AGroupSceneNode> SceneGraph()
{
    // The graph is built around sharing: the line style, face style, texture, mesh and entity node
    // are each used in two places. Code that duplicates a shared object, or drops one of its uses,
    // therefore changes the description.
    auto line = std::make_shared<ALineStyle>(2.0f, AMath::ColourValue::Red);
    line->SetModelLine(true);
    auto texture = std::make_shared<ATexture>();
    texture->SetName(L"marble");
    texture->SetFileName(L"#textures\\marble.png");
    auto material = std::make_shared<AMaterial>(L"jade");
    material->SetDiffuseTexture(texture);
    material->SetReflectionTexture(texture);
    auto face = std::make_shared<AFaceStyle>();
    face->SetMaterial(material);

    auto mesh = Mesh(1);
    auto entity = std::make_shared<AEntitySceneNode>();
    entity->SetId(10);
    auto single = std::make_shared<AMeshEntity>();
    // The same mesh also goes into the face list below, so one item belongs to a single entity and
    // to a list entity.
    single->SetItem(mesh);
    entity->SetEntity(single);
    entity->SetTransform(Translation(5, 0, 0));
    entity->SetStyle(FaceStyleIndex, face);
    entity->SetStyle(LineStyleIndex, line);

    auto faces = std::make_shared<AMeshListEntity>();
    faces->AddItem(mesh);
    // A second mesh without normals and texture coordinates puts a full and a partly empty item
    // side by side in one list.
    faces->AddItem(Mesh(2, false));
    auto edges = std::make_shared<AEdgeListEntity>();
    edges->AddItem(Edge(0));
    auto topo = std::make_shared<ATopoSceneNode>();
    topo->SetId(11);
    topo->SetBBox(Box(-1, -2, -3, 4, 5, 6));
    topo->SetFaces(faces);
    topo->SetEdges(edges);
    topo->SetStyle(LineStyleIndex, line);
    topo->SetVisible(false);

    // This node has no entity on purpose; its box is set by hand and its description ends in a
    // null line.
    auto empty = std::make_shared<AEntitySceneNode>();
    empty->SetId(13);
    empty->SetBBox(Box(2, 2, 2, 3, 3, 3));
    auto inner = std::make_shared<AGroupSceneNode>();
    inner->SetId(12);
    // The entity node gets two parents. The root lists it before this group, so a description
    // expands it under the root and refers to it by number here.
    inner->AddChildNode(entity);
    inner->AddChildNode(empty);

    auto root = std::make_shared<AGroupSceneNode>();
    root->SetId(1);
    AMath::Matrix4 transform = Translation(0.5, -7, 1e10);
    // These two elements turn the matrix into more than a shift. The -0.25 has no counterpart at
    // [2][1], so an exchange of rows and columns would be seen.
    transform[0][0] = 2;
    transform[1][2] = -0.25;
    root->SetTransform(transform);
    root->AddChildNode(entity);
    root->AddChildNode(topo);
    root->AddChildNode(inner);
    root->SetStyle(static_cast<AStyleIndex>(2), face);
    return root;
}

std::string DescribeBox(const AMath::AxisAlignedBox& box)
{
    std::ostringstream out;
    // Null and infinite boxes are sorted out first, since their corners say nothing useful; a
    // finite box prints as its two corners, such as box (0,0,0)-(1,1,1).
    if (box.isNull())
        out << "null box";
    else if (box.isInfinite())
        out << "infinite box";
    else
        out << "box " << box.getMinimum() << '-' << box.getMaximum();
    return out.str();
}

std::string Describe(const std::shared_ptr<AEntity>& entity)
{
    // A fresh Describer starts its numbers at 1, so describing the same entity twice gives the
    // same text.
    Describer describer;
    describer.Entity(entity, 0);
    return describer.Text();
}

std::string DescribeNode(const std::shared_ptr<ASceneNode>& node)
{
    Describer describer;
    describer.Node(node, 0);
    return describer.Text();
}

std::string DescribeStyle(const std::shared_ptr<ANodeStyle>& style)
{
    Describer describer;
    describer.Style(style, 0);
    return describer.Text();
}

std::string DescribeMaterial(const std::shared_ptr<AMaterial>& material)
{
    Describer describer;
    // Even at the top level the line starts with the word material, because Material writes its
    // label before looking at the pointer.
    describer.Material(material, 0);
    return describer.Text();
}

std::string Describe(const std::shared_ptr<ASubEntity>& item)
{
    Describer describer;
    describer.Item(item, 0);
    return describer.Text();
}

::testing::AssertionResult VectorNear(const AMath::Vector3& actual, const AMath::Vector3& expected,
                                      double tolerance)
{
    // The condition is a negated less-or-equal, so a NaN component fails instead of slipping
    // through. The first component out of range ends the check.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
        {
            // The text is built here because the output operator for vectors is local to this
            // source file, and the library's own streaming template would not find it.
            std::ostringstream text;
            text << actual << " is not within " << tolerance << " of " << expected;
            return ::testing::AssertionFailure() << text.str();
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult VectorNear(const AMath::Vector2& actual, const AMath::Vector2& expected,
                                      double tolerance)
{
    // NaN makes the comparison false and so ends in the failure below.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << " " << actual.y << ") is not within "
                                         << tolerance << " of (" << expected.x << " " << expected.y << ")";
}

} // namespace ZymTest
