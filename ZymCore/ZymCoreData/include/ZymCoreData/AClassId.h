// AClassId: the run-time identity of an object class, a plain class-id string.
#pragma once

#include <string>

namespace ZymCore
{

// Ids compare by name only, ordinally by code point (case matters); the super-class pointer,
// which the system never sets, takes no part in comparisons.
class AClassId
{
public:
    explicit AClassId(const std::wstring& name) : m_ClassName(name), m_pSuperClassId(nullptr) {}
    AClassId(const AClassId& other) = default;
    AClassId& operator=(const AClassId& other) = default;
    ~AClassId() {}

    const std::wstring& GetName() const { return m_ClassName; }

    void SetSupperClassId(AClassId* superClassId) { m_pSuperClassId = superClassId; }
    AClassId* GetSupperClassId() const { return m_pSuperClassId; }

    bool operator==(const AClassId& other) const { return m_ClassName == other.m_ClassName; }
    bool operator!=(const AClassId& other) const { return m_ClassName != other.m_ClassName; }
    bool operator<(const AClassId& other) const { return m_ClassName < other.m_ClassName; }

private:
    std::wstring m_ClassName;
    AClassId* m_pSuperClassId;
};

} // namespace ZymCore
