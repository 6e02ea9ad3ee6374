// APlaceAssemblyReactor: adds every placed instance to one assembly element.
#pragma once

#include <ZymDataView/APlaceReactor.h>

#include <memory>

namespace ZymCore
{

class AAssemblyElement;

// The assembly records the instance's id (AAssemblyElement::AddInstance); nothing else changes.
class APlaceAssemblyReactor : public APlaceReactor
{
public:
    explicit APlaceAssemblyReactor(const std::shared_ptr<AAssemblyElement>& assembly);
    ~APlaceAssemblyReactor() override;

    void OnComponentPlaced(const std::shared_ptr<AViewContext>& context,
                           const std::shared_ptr<AInstanceElement>& instance) override;

    const std::shared_ptr<AAssemblyElement>& GetAssembly() const { return m_pAssembly; }

private:
    std::shared_ptr<AAssemblyElement> m_pAssembly;
};

} // namespace ZymCore
