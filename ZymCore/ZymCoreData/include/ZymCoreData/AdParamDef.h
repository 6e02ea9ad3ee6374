// AdParamDef: how a parameter is shown and edited (caption, description, group, flags and unit).
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymCoreData/AUnit.h>

#include <string>

namespace ZymCore
{

// A new definition is invisible, editable, not a group, a system parameter, of unit type 0 and
// unit 0. It writes its nine fields as members of the element "AdParamDef"; reading keeps the fields
// whose elements are missing.
class AdParamDef : public AObject
{
public:
    AdParamDef();
    // m_IsSystem true, unit type 0 and unit 0.
    AdParamDef(const std::wstring& name, const std::wstring& groupId, const std::wstring& description,
               bool readOnly, bool visible, bool isGroup);
    AdParamDef(const AdParamDef& other);
    AdParamDef& operator=(const AdParamDef& other);

    const AClassId& GetRuntimeClassId() const override;
    void Serialize(AIStreamXML& stream) override;
    void Serialize(AOStreamXML& stream) override;
    ~AdParamDef() override;

    static const AClassId& GetClassId();

    const std::wstring& GetCaption() const { return m_Name; }
    void SetCaption(const std::wstring& caption) { m_Name = caption; }
    const std::wstring& GetDescription() const { return m_Description; }
    void SetDescription(const std::wstring& description) { m_Description = description; }
    const std::wstring& GetGroupId() const { return m_GroupId; }
    void SetGroupId(const std::wstring& groupId) { m_GroupId = groupId; }
    bool IsReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(bool readOnly) { m_ReadOnly = readOnly; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsGroup() const { return m_IsGroup; }
    void SetGroup(bool isGroup) { m_IsGroup = isGroup; }
    bool IsSystem() const { return m_IsSystem; }
    void SetSystem(bool isSystem) { m_IsSystem = isSystem; }
    AUnit::UnitType GetUnitType() const { return m_UnitType; }
    unsigned int GetUnit() const { return m_Unit; }
    void SetUnit(AUnit::UnitType unitType, unsigned int unit)
    {
        m_UnitType = unitType;
        m_Unit = unit;
    }

private:
    void _internal_test_super() override {}
    // Reading and writing walk the same members in the same order.
    template <class Stream> void SerializeMembers(Stream& stream);

    std::wstring m_Name;
    std::wstring m_Description;
    std::wstring m_GroupId;
    bool m_ReadOnly;
    bool m_Visible;
    bool m_IsGroup;
    bool m_IsSystem;
    AUnit::UnitType m_UnitType;
    unsigned int m_Unit;
};

} // namespace ZymCore
