// BuildTestUtil: domain assertions and helpers of the build-model tests: shapes a builder produced,
// XML forms of builders and managers, parameter items, and builders that count their builds.
#pragma once

#include <ZymGeomData/ABuildContext.h>
#include <ZymGeomData/ABuilderCreator.h>
#include <ZymGeomData/ABuilderFactory.h>
#include <ZymGeomData/ABuildManager.h>
#include <ZymGeomData/ABuildMethod.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuildSource.h>
#include <ZymGeomData/AExtrudeMethod.h>
#include <ZymGeomCore/ATopoEdgeExplor.h>
#include <ZymGeomCore/ATopoFaceExplor.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>

#include <AMath/AxisAlignedBox.h>
#include <AMath/Vector3.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace BuildTest
{

typedef std::shared_ptr<ZymCore::ATopoShape> ShapePtr;
typedef std::shared_ptr<ZymCore::ABuildSource> BuilderPtr;

typedef ZymCore::AGenericValueT<int, ZymCore::AdNumericTrait<int, 1>> IntValue;
typedef ZymCore::AGenericValueT<bool, ZymCore::AdNumericTrait<bool, 2>> BoolValue;
typedef ZymCore::AGenericValueT<double, ZymCore::AdNumericTrait<double, 3>> DoubleValue;
typedef ZymCore::AGenericValueT<AMath::Vector3, ZymCore::AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;
typedef ZymCore::AGenericValueT<std::vector<AMath::Vector3>, ZymCore::AVector3ArrTrait> PointListValue;

inline std::shared_ptr<ZymCore::ABuildContext> Context()
{
    return std::make_shared<ZymCore::ABuildContext>();
}

// A parameter item of the value class V with that id and content.
template <class V>
std::shared_ptr<ZymCore::AParameterItem> Item(const std::wstring& id, const typename V::ValueType& v)
{
    return std::make_shared<ZymCore::AParameterItem>(id, std::make_shared<V>(v), ZymCore::AdParamDef());
}

inline std::string Str(const AMath::Vector3& v)
{
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

inline bool Near(const AMath::Vector3& a, const AMath::Vector3& b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

inline int EdgeCount(const ShapePtr& shape)
{
    std::list<ShapePtr> edges;
    ZymCore::ATopoEdgeExplor::Explor(shape, edges);
    return static_cast<int>(edges.size());
}

inline int FaceCount(const ShapePtr& shape)
{
    std::list<ShapePtr> faces;
    ZymCore::ATopoFaceExplor::Explor(shape, faces);
    return static_cast<int>(faces.size());
}

// The shapes of a builder's output, in order; none when it has no output.
inline std::vector<ShapePtr> OutputOf(const ZymCore::ABuildSource& builder)
{
    if (!builder.GetOutput())
        return {};
    return std::vector<ShapePtr>(builder.GetOutput()->begin(), builder.GetOutput()->end());
}

inline std::vector<ShapePtr> OutputOf(const BuilderPtr& builder)
{
    return OutputOf(*builder);
}

// One shape of the given kind, not null, whose box is min..max within the tolerance.
inline ::testing::AssertionResult IsShape(const ShapePtr& shape, ZymCore::TopoShapeType kind,
                                          const AMath::Vector3& min, const AMath::Vector3& max,
                                          double tolerance = 1e-3)
{
    if (!shape)
        return ::testing::AssertionFailure() << "empty shape pointer";
    if (shape->IsNull())
        return ::testing::AssertionFailure() << "null shape";
    if (shape->GetShapeType() != kind)
        return ::testing::AssertionFailure() << "kind " << shape->GetShapeType() << ", expected " << kind;
    const AMath::AxisAlignedBox box = shape->GetBBox();
    if (!Near(box.getMinimum(), min, tolerance) || !Near(box.getMaximum(), max, tolerance))
        return ::testing::AssertionFailure()
               << "box " << Str(box.getMinimum()) << " - " << Str(box.getMaximum()) << ", expected "
               << Str(min) << " - " << Str(max);
    return ::testing::AssertionSuccess();
}

// The kernel's checker accepts the shape's geometry and topology.
inline ::testing::AssertionResult IsValid(const ShapePtr& shape)
{
    if (!shape || shape->IsNull())
        return ::testing::AssertionFailure() << "no shape";
    BRepCheck_Analyzer analyzer(ZymCore::ATopoShapeImpl::GetShape(shape.get()));
    if (!analyzer.IsValid())
        return ::testing::AssertionFailure() << "the checker finds the shape invalid";
    return ::testing::AssertionSuccess();
}

// The volume the shape's solids enclose; 0 for a shape without solids.
inline double Volume(const ShapePtr& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(ZymCore::ATopoShapeImpl::GetShape(shape.get()), props);
    return props.Mass();
}

// The builder's output holds exactly one shape, of that kind and box.
inline ::testing::AssertionResult BuiltOne(const ZymCore::ABuildSource& builder, ZymCore::TopoShapeType kind,
                                           const AMath::Vector3& min, const AMath::Vector3& max,
                                           double tolerance = 1e-3)
{
    const std::vector<ShapePtr> shapes = OutputOf(builder);
    if (shapes.size() != 1)
        return ::testing::AssertionFailure() << shapes.size() << " shapes in the output, expected 1";
    return IsShape(shapes.front(), kind, min, max, tolerance);
}

// Two lists of shapes agree shape by shape in kind, null-ness and box.
inline ::testing::AssertionResult SameShapes(const std::vector<ShapePtr>& a, const std::vector<ShapePtr>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " shapes against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (!a[i] || !b[i] || a[i]->IsNull() || b[i]->IsNull())
            return ::testing::AssertionFailure() << "shape " << i << " is missing or null";
        if (a[i]->GetShapeType() != b[i]->GetShapeType())
            return ::testing::AssertionFailure() << "shape " << i << ": kind " << a[i]->GetShapeType()
                                                 << " against " << b[i]->GetShapeType();
        const AMath::AxisAlignedBox boxA = a[i]->GetBBox(), boxB = b[i]->GetBBox();
        if (!Near(boxA.getMinimum(), boxB.getMinimum(), 1e-6) ||
            !Near(boxA.getMaximum(), boxB.getMaximum(), 1e-6))
            return ::testing::AssertionFailure()
                   << "shape " << i << ": box " << Str(boxA.getMinimum()) << " - " << Str(boxA.getMaximum())
                   << " against " << Str(boxB.getMinimum()) << " - " << Str(boxB.getMaximum());
    }
    return ::testing::AssertionSuccess();
}

// The object form written as a whole bare document whose root is the element an owner would open:
// <element type="class">object form</element>.
inline std::string WriteForm(ZymCore::AObject& object, const std::wstring& element)
{
    ZymCore::ASerializationXML xml(ZymCore::SERIALIZE_LOAD);
    ZymCore::AOStreamXML out(xml);
    out.Initialize(element);
    out.Attribute(L"type", ZymCore::DataTypeName(object));
    object.Serialize(out);
    out.Pop();
    std::vector<char> bytes;
    xml.WriteMemory(bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Reads the object in place from a document written by WriteForm; false when the root is missing.
// A parse error passes as rapidxml::parse_error.
inline bool ReadForm(const std::string& text, ZymCore::AObject& object, const std::wstring& element)
{
    ZymCore::ASerializationXML xml(ZymCore::SERIALIZE_LOAD);
    xml.ReadMemory(std::vector<char>(text.begin(), text.end()));
    ZymCore::AIStreamXML in(xml);
    if (!in.Initialize(element))
        return false;
    object.Serialize(in);
    in.Pop();
    return true;
}

typedef std::shared_ptr<ZymCore::AParameterItem> ItemPtr;
typedef std::vector<AMath::Vector3> Points;

inline ItemPtr V3(const std::wstring& id, double x, double y, double z)
{
    return Item<Vector3Value>(id, AMath::Vector3(x, y, z));
}

inline ItemPtr Flag(const std::wstring& id, bool value)
{
    return Item<BoolValue>(id, value);
}

inline ItemPtr Number(const std::wstring& id, double value)
{
    return Item<DoubleValue>(id, value);
}

inline ItemPtr PointList(const std::wstring& id, const Points& points)
{
    return Item<PointListValue>(id, points);
}

// A new builder of the class made by the builder factory, the items applied with ModifyParameter.
inline BuilderPtr Make(const std::wstring& className, const std::vector<ItemPtr>& items)
{
    ZymCore::ABuilderCreator* creator =
        ZymCore::TSingleton<ZymCore::ABuilderFactory>::Instance().GetCreator(className);
    if (!creator)
        return BuilderPtr();
    BuilderPtr builder = creator->Create();
    for (const ItemPtr& item : items)
        EXPECT_TRUE(builder->ModifyParameter(item))
            << "refused " << std::string(item->GetId().begin(), item->GetId().end());
    return builder;
}

// A builder class, the parameter items set on a new one, and the class's own XML element.
struct FormCase
{
    std::string name;
    std::wstring className;
    std::vector<ItemPtr> items;
    std::string element;
};

inline std::ostream& operator<<(std::ostream& out, const FormCase& c)
{
    return out << c.name;
}

// One member in the XML object form.
inline std::string Member(const std::string& name, const std::string& type, const std::string& text)
{
    return "<" + name + " type=\"" + type + "\">" + text + "</" + name + ">";
}

// The builder's form is the case's class, the base classes' parts, then the case's element; read into
// a fresh object of the class it writes the same text again. Returns that fresh object, or null when
// it could not be made.
inline std::unique_ptr<ZymCore::AObject> ExpectFormRoundTrips(ZymCore::ABuildSource& builder,
                                                              const FormCase& c, const std::string& baseParts)
{
    const std::string written = WriteForm(builder, L"Builder");
    const std::string head = "<Builder type=\"" + std::string(c.className.begin(), c.className.end()) + "\">";
    EXPECT_EQ(written, head + baseParts + c.element + "</Builder>");

    std::unique_ptr<ZymCore::AObject> fresh(ZymCore::AObject::CreateObject(c.className));
    EXPECT_TRUE(fresh);
    if (!fresh)
        return fresh;
    EXPECT_TRUE(ReadForm(written, *fresh, L"Builder"));
    EXPECT_EQ(WriteForm(*fresh, L"Builder"), written);
    return fresh;
}

inline std::string WriteManager(ZymCore::ABuildManager& manager)
{
    return WriteForm(manager, L"m_BuildManager");
}

// A manager read from the text, its inputs resolved as its owner does after loading.
inline std::shared_ptr<ZymCore::ABuildManager> LoadManager(const std::string& text)
{
    auto manager = std::make_shared<ZymCore::ABuildManager>();
    if (!ReadForm(text, *manager, L"m_BuildManager"))
        return nullptr;
    manager->SetOwner(nullptr);
    return manager;
}

// A builder written, read into a fresh builder of its class, writes the same text again.
template <class T>::testing::AssertionResult RoundTripsToSameText(T& builder, T& fresh)
{
    const std::string written = WriteForm(builder, L"Builder");
    if (!ReadForm(written, fresh, L"Builder"))
        return ::testing::AssertionFailure() << "no root in " << written;
    const std::string rewritten = WriteForm(fresh, L"Builder");
    if (rewritten != written)
        return ::testing::AssertionFailure() << "written:   " << written << "\nrewritten: " << rewritten;
    return ::testing::AssertionSuccess();
}

// Counts the builds that really ran (doBuild) of any builder class; writes itself as its base.
template <class Base> class Counted : public Base
{
public:
    using Base::Base;

    int m_Builds = 0;

protected:
    void doBuild(ZymCore::ABuildResult* result) override
    {
        ++m_Builds;
        Base::doBuild(result);
    }
};

// An extrusion of height along direction that counts its builds.
inline std::shared_ptr<Counted<ZymCore::AExtrudeMethod>> CountedExtrusion(double height,
                                                                          const AMath::Vector3& direction)
{
    auto method = std::make_shared<Counted<ZymCore::AExtrudeMethod>>();
    method->Initialize(height, direction);
    return method;
}

} // namespace BuildTest
