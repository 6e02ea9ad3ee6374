// AuProductManager: the five product types and which one is current, one manager per process.
#pragma once

#include <ZymCoreService/TSingleton.h>
#include <ZymDataUI/ProductType.h>

#include <memory>

namespace ZymCore
{

class AuProductType;

// Holds one object of each product type, indexed by its number, for the manager's life. Product type 0
// is current until SetCurrentProduct; the shell makes type 1 current before the main frame exists.
class AuProductManager : public TSingleton<AuProductManager>
{
public:
    AuProductManager();
    // Copies share the five product objects and take the current number.
    AuProductManager(const AuProductManager& other);
    AuProductManager& operator=(const AuProductManager& other);
    virtual ~AuProductManager();

    AuProductType* GetCurrentProduct() const { return m_Products[m_Current].get(); }
    ProductType::Enum GetCurrentType() const { return m_Current; }
    // Makes the type current and lets it initialise the UI settings. A number outside 0 to 4 asserts
    // "Invalid product type!" and keeps the current product and the settings.
    void SetCurrentProduct(ProductType::Enum type);

private:
    std::shared_ptr<AuProductType> m_Products[ProductType::Count];
    ProductType::Enum m_Current;
};

extern template class TSingleton<AuProductManager>;

} // namespace ZymCore
