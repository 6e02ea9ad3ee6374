// AConnectUtil: matching devices to the ends of a connector, and connecting two devices with one.
#pragma once

#include <ZymCoreData/AObjectId.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace ZymCore
{

class ADocument;
class AGeometryInstanceElement;
class AParameterItemSet;

// A connector's points are named after the device points they attach to: unchanged with the place
// method "Connect2", with the suffix "#1" or "#2" for the first or second device with "Connect2#".
// A connection map holds every connector point name with the id of the device attached there
// (InvalidObjectId while unattached).
class AConnectUtil
{
public:
    AConnectUtil() {}

    // Adds to `matched` each device point name + suffix that the map holds; true exactly when twice
    // the number of names in `matched` equals the map's size, so a device fits one end of a two-ended
    // connector when it supplies half its points. `matched` is not emptied first.
    static bool IsConnectMatch(const std::map<std::wstring, AObjectId>& connection,
                               const std::shared_ptr<AParameterItemSet>& devicePoints,
                               std::set<std::wstring>& matched, const std::wstring& suffix);

    // A new geometry instance of the type with one connect reference per map entry, invalid ids
    // included; it is added to no document.
    static std::shared_ptr<AGeometryInstanceElement>
    CreateConnectorInstance(const AObjectId& typeId, const std::map<std::wstring, AObjectId>& connection);

    // Loads the packed model at `path` as the connector, matches its points to the instances A and B
    // by its "PlaceMethod", and adds the connector and an instance of it connected to A and B (B wins
    // a name both supply). The id of the new instance; InvalidObjectId with the document unchanged
    // when the model does not load, has no "PlaceMethod" (no message) or no connect points, a device
    // is not an instance or has no connect points, a device does not fit its end, or "PlaceMethod"
    // holds no string ("Mismatch value type"). Another method than the two connect methods connects
    // nothing: every reference holds InvalidObjectId. Opens no undo step and regenerates nothing.
    static AObjectId Connect(const AObjectId& deviceA, const AObjectId& deviceB, const std::wstring& path,
                             ADocument* document);
};

} // namespace ZymCore
