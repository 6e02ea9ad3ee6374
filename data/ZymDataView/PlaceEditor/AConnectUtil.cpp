// AConnectUtil: connector points matched to device points, and connectors placed between two devices.
#include <ZymDataView/AConnectUtil.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AValue.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>

namespace ZymCore
{

namespace
{

// The connector parameter that tells Connect how to match points. A connector without it is
// refused.
const wchar_t* const kPlaceMethod = L"PlaceMethod";

// The device's connect points (world positions); empty, after "Connect points is empty!", when it
// has none.
std::shared_ptr<AParameterItemSet> DevicePoints(const AInstanceElement& device)
{
    std::shared_ptr<AParameterItemSet> points = std::make_shared<AParameterItemSet>();
    device.ListConnectPoints(points);
    if (!AcAssert::Assert(points->GetSize() > 0, "Connect points is empty!", __FILE__, __LINE__))
        return nullptr;
    return points;
}

} // namespace

// Appends the suffix to each device point name and collects the results that are connector points.
// With connector points "P#1" and "P#2", a device offering "P" and the suffix "#1" yields "P#1":
// one match, doubled, equals the 2 points, so the device fits. Device points without a counterpart
// are ignored. The set is added to and not emptied, so callers pass an empty one.
bool AConnectUtil::IsConnectMatch(const std::map<std::wstring, AObjectId>& connection,
                                  const std::shared_ptr<AParameterItemSet>& devicePoints,
                                  std::set<std::wstring>& matched, const std::wstring& suffix)
{
    if (devicePoints)
    {
        for (const auto& entry : *devicePoints)
        {
            const std::wstring candidate = entry.first + suffix;
            if (connection.count(candidate))
                matched.insert(candidate);
        }
    }
    // True for an empty map without matches, since 0 equals 0. Both callers therefore turn away a
    // connector without points beforehand. An odd number of points never fits.
    return 2 * matched.size() == connection.size();
}

std::shared_ptr<AGeometryInstanceElement>
AConnectUtil::CreateConnectorInstance(const AObjectId& typeId,
                                      const std::map<std::wstring, AObjectId>& connection)
{
    const std::shared_ptr<AGeometryInstanceElement> instance = std::make_shared<AGeometryInstanceElement>();
    instance->SetTypeElementId(typeId);
    // Every connector point gets a reference, including one whose id is still invalid.
    for (const auto& entry : connection)
        instance->AddConnectReference(entry.first, entry.second);
    return instance;
}

// Loads a connector and places it between two devices already in the document, answering the id of
// the new instance or the invalid id when anything is refused. The connector, both devices and the
// match are checked before the first AddElement, so a refusal up to there leaves the document
// unchanged. It opens no undo step of its own; that is up to the caller.
AObjectId AConnectUtil::Connect(const AObjectId& deviceA, const AObjectId& deviceB, const std::wstring& path,
                                ADocument* document)
{
    const AObjectId invalid = AObjectId::InvalidObjectId;
    if (!AcAssert::Assert(document != nullptr, "Document is NULL!", __FILE__, __LINE__))
        return invalid;

    const std::shared_ptr<AProceduralElement> connector = AProceduralElemSerializer().Load(path);
    if (!AcAssert::Assert(connector != nullptr, "Failed to load Model!", __FILE__, __LINE__))
        return invalid;
    const std::shared_ptr<AParameterItem> method = connector->GetParameter(kPlaceMethod);
    if (!method)
        return invalid;
    std::shared_ptr<AParameterItemSet> connectorPoints = std::make_shared<AParameterItemSet>();
    connector->ListConnectPoints(connectorPoints);
    if (!AcAssert::Assert(connectorPoints->GetSize() > 0, "Connect points is empty!", __FILE__, __LINE__))
        return invalid;

    // The cast gives null for an unknown id as well as for an element that is not an instance, so
    // one message covers both cases.
    const std::shared_ptr<AInstanceElement> a =
        std::dynamic_pointer_cast<AInstanceElement>(document->FindElement(deviceA));
    if (!AcAssert::Assert(a != nullptr, "Device Instance A is null!", __FILE__, __LINE__))
        return invalid;
    const std::shared_ptr<AInstanceElement> b =
        std::dynamic_pointer_cast<AInstanceElement>(document->FindElement(deviceB));
    if (!AcAssert::Assert(b != nullptr, "Device Instance B is null!", __FILE__, __LINE__))
        return invalid;
    const std::shared_ptr<AParameterItemSet> pointsA = DevicePoints(*a);
    if (!pointsA)
        return invalid;
    const std::shared_ptr<AParameterItemSet> pointsB = DevicePoints(*b);
    if (!pointsB)
        return invalid;

    // Starts with every point unbound; the matching below reads only the keys, and the ids are
    // filled in afterwards.
    std::map<std::wstring, AObjectId> connection;
    for (const auto& entry : *connectorPoints)
        connection[entry.first] = invalid;

    // The method comes from a file or a script: a value that is not a string is refused here rather
    // than thrown out of the typed getter.
    typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
    // Kept in a local because text and placeMethod both refer into this value until the method is
    // decided.
    const std::shared_ptr<AValue> value = method->GetValue();
    const StringValue* text = value && value->GetType() == StringValue::TypeId
                                  ? dynamic_cast<const StringValue*>(value.get())
                                  : nullptr;
    if (!AcAssert::Assert(text != nullptr, "Mismatch value type", __FILE__, __LINE__))
        return invalid;
    const std::wstring& placeMethod = text->GetValue();
    std::set<std::wstring> matchedA, matchedB;
    // Both methods need each device to match half of the points. With "Connect2" the names are
    // compared as they are: for connector points "P" and "Q", a device A offering "P" and a device
    // B offering "Q" fit. With "Connect2#" both devices may offer the same name, and the suffix
    // tells the ends apart. Any other method skips the matching, so the points keep the invalid
    // id.
    if (placeMethod == L"Connect2" || placeMethod == L"Connect2#")
    {
        const bool suffixed = placeMethod == L"Connect2#";
        if (!IsConnectMatch(connection, pointsA, matchedA, suffixed ? L"#1" : L""))
            return invalid;
        if (!IsConnectMatch(connection, pointsB, matchedB, suffixed ? L"#2" : L""))
            return invalid;
    }
    for (const std::wstring& name : matchedA)
        connection[name] = deviceA;
    // Runs second, so a name that both devices matched, which is possible without suffixes, ends
    // up with device B.
    for (const std::wstring& name : matchedB)
        connection[name] = deviceB;

    // The type goes in first because the instance refers to it by the id handed out here.
    const AObjectId typeId = document->AddElement(connector, true);
    if (typeId == invalid)
        return invalid;
    const std::shared_ptr<AGeometryInstanceElement> instance = CreateConnectorInstance(typeId, connection);
    instance->SetName(connector->GetName());
    return document->AddElement(instance, true);
}

} // namespace ZymCore
