// CInheritanceManager: the transforms and materials that enclosing instances and groups hand down.
#pragma once

#include "SkpComPtr.h"

#include <array>
#include <vector>

namespace ZymCore
{

// One entry per open level (instance, group, or the face being converted), innermost on top;
// the three stacks always have the same depth.
class CInheritanceManager
{
public:
    typedef std::array<double, 16> Matrix;

    CInheritanceManager() {}
    CInheritanceManager(const CInheritanceManager&) = delete;
    CInheritanceManager& operator=(const CInheritanceManager&) = delete;
    virtual ~CInheritanceManager() {}

    // The top transform, or the identity when nothing is open.
    Matrix GetTransform() const;
    // Pushes m followed by the current transform: a point of the new level goes through m first.
    void PushTransform(const Matrix& m);
    // Every call of these two must succeed (else ASkpAbandon).
    void PushComponentInstance(SkpReader::ISkpComponentInstance* instance);
    void PushGroup(SkpReader::ISkpGroup* group);
    // The face's own materials; a failed call or none pushes an empty entry.
    void PushFace(SkpReader::ISkpFace* face);
    void Pop();
    std::size_t Depth() const { return m_Transforms.size(); }

    // The innermost material of that side, with a reference of the caller's own; empty when none.
    TSkpPtr<SkpReader::ISkpMaterial> GetFrontMaterial() const { return Innermost(m_FrontMaterials); }
    TSkpPtr<SkpReader::ISkpMaterial> GetBackMaterial() const { return Innermost(m_BackMaterials); }

private:
    typedef std::vector<TSkpPtr<SkpReader::ISkpMaterial>> MaterialStack;
    void PushElement(SkpReader::IUnknown* object, SkpReader::ISkpTransformation* transform);
    static TSkpPtr<SkpReader::ISkpMaterial> Innermost(const MaterialStack& stack);

    std::vector<Matrix> m_Transforms;
    MaterialStack m_FrontMaterials;
    MaterialStack m_BackMaterials;
};

} // namespace ZymCore
