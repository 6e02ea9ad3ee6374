// AuProductManager: the five product types, numbered 0 to 4, and the current one.
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductTypeAssembly.h>
#include <ZymDataUI/AuProductTypeEditor.h>
#include <ZymDataUI/AuProductTypeSceneDesigner.h>
#include <ZymDataUI/AuProductTypeViewer.h>
#include <ZymDataUI/AuProductTypeZymora.h>

#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

// Keeps one object per product type in an array indexed by the type's number, and m_Current says
// which one is in use. The constructor fills every slot and starts with Zymora, but does not call
// Initialize; that happens in SetCurrentProduct, after the number has been checked. Copies of the
// manager share the product objects.
template class TSingleton<AuProductManager>;

AuProductManager::AuProductManager() : m_Current(ProductType::Zymora)
{
    m_Products[ProductType::Zymora] = std::make_shared<AuProductTypeZymora>();
    m_Products[ProductType::Editor] = std::make_shared<AuProductTypeEditor>();
    m_Products[ProductType::Assembly] = std::make_shared<AuProductTypeAssembly>();
    m_Products[ProductType::SceneDesigner] = std::make_shared<AuProductTypeSceneDesigner>();
    m_Products[ProductType::Viewer] = std::make_shared<AuProductTypeViewer>();
}

AuProductManager::AuProductManager(const AuProductManager& other)
    : TSingleton<AuProductManager>(), m_Current(other.m_Current)
{
    // Copies pointers, not products: afterwards both managers refer to the same five objects, and
    // only m_Current is separate.
    for (int i = 0; i < ProductType::Count; ++i)
        m_Products[i] = other.m_Products[i];
}

AuProductManager& AuProductManager::operator=(const AuProductManager& other)
{
    for (int i = 0; i < ProductType::Count; ++i)
        m_Products[i] = other.m_Products[i];
    m_Current = other.m_Current;
    return *this;
}

AuProductManager::~AuProductManager() {}

void AuProductManager::SetCurrentProduct(ProductType::Enum type)
{
    // The number indexes the array: one outside it would reach past the five products.
    if (!AcAssert::Assert(type >= 0 && type < ProductType::Count, "Invalid product type!", __FILE__,
                          __LINE__))
        return;
    // A refused number, such as -1, leaves the former product current and does not initialize it
    // again.
    m_Current = type;
    // Runs at every call, also when the type was already current. The result is not looked at, so
    // the product stays current even if Initialize answers false.
    m_Products[m_Current]->Initialize();
}

} // namespace ZymCore
