// ANewProceduralElemCommand: the command that makes a new procedural element and one instance of it.
#pragma once

#include <ZymDataView/AViewCommand.h>

namespace ZymCore
{

// Runs the procedural element editor on a new element; when the user accepts, adds the element
// ("ProGeom") and a geometry instance of it ("ProInstance") to the view's document, both announced.
// Enabled while a view context is set; Execute always answers true.
class ANewProceduralElemCommand : public AViewCommand
{
public:
    bool Execute() override;
};

} // namespace ZymCore
