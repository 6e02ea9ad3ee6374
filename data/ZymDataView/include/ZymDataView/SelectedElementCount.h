// SelectedElementCount: the enable test of commands by the number of selected instances.
#pragma once

namespace ZymCore
{

class AViewContext;

// The values are what the test compares; the count is the number of records in the view's
// selection layer.
enum SelectedElementCount
{
    AnySelection = 0,    // always, given a view context
    OneSelected = 1,     // exactly one
    TwoSelected = 2,     // exactly two
    NeverEnabled = 3,    // never
    SeveralSelected = 4, // more than one
    SomeSelected = 5     // at least one
};

// False without a context; true for AnySelection whatever is selected; otherwise false with an
// empty selection and, for other counts, as the enumeration says. Values outside it are never
// enabled.
bool IsElementEditorEnabled(SelectedElementCount count, AViewContext* context);

} // namespace ZymCore
