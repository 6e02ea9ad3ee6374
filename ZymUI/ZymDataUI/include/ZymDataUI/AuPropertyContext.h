// AuPropertyContext: what a panel tells the product type when it lists or changes parameters.
#pragma once

#include <memory>

class wxPGProperty;
class wxPropertyGrid;

namespace ZymCore
{

class AViewContext;

// A plain record; copies share the view context. The grid and the property are not owned.
struct AuPropertyContext
{
    // The view the request concerns.
    std::shared_ptr<AViewContext> m_ViewContext;
    // The properties panel's grid, an AuParameterGridCtrl.
    wxPropertyGrid* m_GridCtrl = nullptr;
    // The grid property that changed.
    wxPGProperty* m_Property = nullptr;
    // The element the panel shows; -1 for none.
    long m_ElementId = -1;
    // The property type chosen in the panel: 1 "Instance", 2 "Type", 3 "Assembly"; 0 when none.
    int m_PropertyType = 0;
};

} // namespace ZymCore
