// AConnect2Editor: places connectors between two devices picked in the view, matched by their point names.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/APlaceEditorBase.h>

#include <ZymCoreData/AObjectId.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

class AFlagNode;
class AParameterItemSet;

// Each connector gets a fresh type element, loaded from the model and regenerated, inside an open
// undo step "Connect"; its connect points (an even, non-zero number) name the device points they
// attach to with "#1" for the first device and "#2" for the second. Moving the mouse pre-selects
// the node under the cursor; a click on a generic element that supplies half the connector's points
// with "#1" records it and shows one red flag per point pair at its connect points; a click on one
// that supplies the other half with "#2" adds the connector instance with its connect references,
// commits the step and starts over with the next type element. When that next connector cannot be
// started, the click finishes the editor, so no later click can reach a placed connector's type.
// Finishing or aborting the editor aborts the open step, which takes back the type no instance uses
// and, when nothing newer was filed, puts the document's id counter back.
class AConnect2Editor : public APlaceEditorBase
{
    ZYM_OBJECT_IDENTITY(AConnect2Editor, APlaceEditorBase)

public:
    explicit AConnect2Editor(const std::wstring& path);
    ~AConnect2Editor() override;

    int OnLButtonDown(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;

    // 0 while waiting for the first device, 1 while waiting for the second.
    int32_t GetStep() const { return m_Step; }
    AObjectId GetTypeElementId() const { return m_TypeElementId; }
    const std::wstring& GetTypeName() const { return m_TypeName; }
    // Every connector point name with the device attached there, InvalidObjectId while unattached.
    const std::map<std::wstring, AObjectId>& GetConnection() const { return m_Connection; }
    const std::vector<std::shared_ptr<AFlagNode>>& GetFlags() const { return m_Flags; }

protected:
    // Answers AbortFlag with "Failed to load type!", "Not valid connector!" (no connect points) or
    // "Not valid connector! Connect Points count is not valid!" (an odd number).
    int OnStart() override;
    // Also forgets the connector's points and the connection map.
    int CleanUp() override;

private:
    std::map<std::wstring, AObjectId> m_Connection;
    std::shared_ptr<AParameterItemSet> m_pConnectorPoints;
    int32_t m_Step;
    AObjectId m_TypeElementId;
    std::wstring m_TypeName;
    std::vector<std::shared_ptr<AFlagNode>> m_Flags;
};

} // namespace ZymCore
