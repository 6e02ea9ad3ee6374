// CInheritanceManager: the transforms and materials that enclosing instances and groups hand down.
#include "CInheritanceManager.h"

#include "SkpMath.h"

namespace ZymCore
{

using namespace SkpReader;

// Keeps one entry per open level on three parallel stacks. The matrix on top is already multiplied
// through all enclosing levels, so reading it needs no walk, while materials are stored as given
// and searched from the top down at lookup. Each push fetches everything from the reader before it
// grows a stack, so a reader call that throws leaves the depth as it was. One Pop closes one push
// of any kind.
CInheritanceManager::Matrix CInheritanceManager::GetTransform() const
{
    if (!m_Transforms.empty())
        return m_Transforms.back();
    Matrix identity;
    IdentityMatrix(identity.data());
    return identity;
}

void CInheritanceManager::PushTransform(const Matrix& m)
{
    // The new matrix stands on the left, so its move is carried by the parent: a move of 1 under a
    // parent that scales by 2 ends as 2. The other order would leave it 1.
    const Matrix parent = GetTransform();
    Matrix product;
    MultiplyMatrix(m.data(), parent.data(), product.data());
    m_Transforms.push_back(product);
}

void CInheritanceManager::PushElement(IUnknown* object, ISkpTransformation* transform)
{
    if (!transform)
        SkpAbandon("A SketchUp element has no transformation!");
    Matrix m;
    SkpCheck(transform->GetData(m.data()));

    TSkpPtr<ISkpElement> element;
    SkpCheck(object->QueryInterface(IID_ISkpElement, element.OutVoid()));
    // A query can succeed and still hand back no pointer, which SkpCheck does not see.
    if (!element)
        SkpAbandon("A SketchUp element has no element interface!");
    int32_t hasMaterial = 0;
    SkpCheck(element->HasMaterial(&hasMaterial));
    TSkpPtr<ISkpMaterial> material;
    // Without a material the pointer stays empty and is pushed all the same, to keep the depths
    // equal.
    if (hasMaterial)
        SkpCheck(element->GetMaterial(material.Out()));

    // The three stacks grow together, only once every call has succeeded.
    PushTransform(m);
    // An element has one material for both sides; each stack's copy holds its own reference.
    m_FrontMaterials.push_back(material);
    m_BackMaterials.push_back(material);
}

void CInheritanceManager::PushComponentInstance(ISkpComponentInstance* instance)
{
    TSkpPtr<ISkpTransformation> transform;
    SkpCheck(instance->GetTransform(transform.Out()));
    PushElement(instance, transform.Get());
}

void CInheritanceManager::PushGroup(ISkpGroup* group)
{
    TSkpPtr<ISkpTransformation> transform;
    SkpCheck(group->GetTransform(transform.Out()));
    PushElement(group, transform.Get());
}

void CInheritanceManager::PushFace(ISkpFace* face)
{
    TSkpPtr<ISkpMaterial> front, back;
    // A failure here only means that the face inherits; Reset drops whatever the failed call may
    // have left in the pointer.
    if (Failed(face->GetFrontMaterial(front.Out())))
        front.Reset();
    if (Failed(face->GetBackMaterial(back.Out())))
        back.Reset();
    // The identity leaves the enclosing transform in force and gives the face a matrix entry for
    // Pop to remove.
    Matrix identity;
    IdentityMatrix(identity.data());
    PushTransform(identity);
    m_FrontMaterials.push_back(front);
    m_BackMaterials.push_back(back);
}

void CInheritanceManager::Pop()
{
    // Testing one stack is enough, since all three have the same depth.
    if (m_Transforms.empty())
        return;
    m_Transforms.pop_back();
    m_FrontMaterials.pop_back();
    m_BackMaterials.pop_back();
}

TSkpPtr<ISkpMaterial> CInheritanceManager::Innermost(const MaterialStack& stack)
{
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    {
        if (*it)
            return *it;
    }
    return TSkpPtr<ISkpMaterial>();
}

} // namespace ZymCore
