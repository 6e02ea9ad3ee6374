// Fixtures of the placement tests: packed model and assembly files written with the document model's
// serializers, scripted for the test script language.
#pragma once

#include "TestScriptService.h"

#include <AMath/Vector3.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAssemblyElemSerializer.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AUndoSetter.h>

#include <memory>
#include <string>

namespace ZymTest
{

typedef ZymCore::AGenericValueT<std::wstring, ZymCore::AdStringTrait> StringValue;
typedef ZymCore::AGenericValueT<double, ZymCore::AdNumericTrait<double, 3>> DoubleValue;
typedef ZymCore::AGenericValueT<AMath::Vector3, ZymCore::AdMathZeroTrait<AMath::Vector3, 8>> PointValue;

inline void AddParameter(ZymCore::AGenericElement& element, const std::wstring& id,
                         std::shared_ptr<ZymCore::AValue> value)
{
    element.GetParameters()->AddParameter(
        std::make_shared<ZymCore::AParameterItem>(id, std::move(value), ZymCore::AdParamDef()));
}

// A procedural box of Length x 20 x 30 from the origin in the test script language.
inline std::shared_ptr<ZymCore::AProceduralElement> BoxModel(const std::wstring& name, double length = 10)
{
    auto model = std::make_shared<ZymCore::AProceduralElement>();
    model->SetName(name);
    AddParameter(*model, L"Length", std::make_shared<DoubleValue>(length));
    model->GetGeometryScript()->m_Language = kTestLanguage;
    model->GetGeometryScript()->m_Content = L"box 0";
    return model;
}

// Writes the model as a packed model file; false when it cannot.
inline bool SaveModel(const std::wstring& path, const std::shared_ptr<ZymCore::AProceduralElement>& model)
{
    ZymCore::AProceduralElemSerializer serializer;
    return serializer.Save(path, model);
}

// A box model whose "PlaceMethod" is the given value.
inline std::shared_ptr<ZymCore::AProceduralElement> MethodModel(std::shared_ptr<ZymCore::AValue> method)
{
    auto model = BoxModel(L"Box");
    AddParameter(*model, L"PlaceMethod", std::move(method));
    return model;
}

// A start-end model: "PlaceMethod" "StartEnd" and the two points, the end one left out on request.
inline std::shared_ptr<ZymCore::AProceduralElement> StartEndModel(bool withEnd = true)
{
    auto model = MethodModel(std::make_shared<StringValue>(L"StartEnd"));
    model->SetName(L"Pipe");
    AddParameter(*model, L"$StartPt", std::make_shared<PointValue>(AMath::Vector3(1, 2, 3)));
    if (withEnd)
        AddParameter(*model, L"$EndPt", std::make_shared<PointValue>(AMath::Vector3(4, 5, 6)));
    return model;
}

// A packed assembly "Table": an assembly element grouping one instance of a box model; true when
// written.
inline bool SaveTableAssembly(const std::wstring& path)
{
    ZymCore::ADocument source;
    source.New();
    ZymCore::AUndoSetter quiet(&source);
    const ZymCore::AObjectId leg = source.AddElement(BoxModel(L"Leg"), true);
    auto instance = std::make_shared<ZymCore::AGeometryInstanceElement>();
    instance->SetTypeElementId(leg);
    source.AddElement(instance, true);
    auto table = std::make_shared<ZymCore::AAssemblyElement>();
    table->SetName(L"Table");
    table->AddInstance(instance->GetId());
    const ZymCore::AObjectId id = source.AddElement(table, true);
    ZymCore::AAssemblyElemSerializer serializer;
    return serializer.Save(path, &source, id);
}

} // namespace ZymTest
