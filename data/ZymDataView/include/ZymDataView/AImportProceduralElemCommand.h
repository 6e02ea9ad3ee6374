// AImportProceduralElemCommand: adds the procedural element of a packed model file and an instance of it.
#pragma once

#include <ZymDataView/AViewCommand.h>

namespace ZymCore
{

// Asks for the file with an open dialog (cancelled: true, nothing added), loads it (false when it
// gives no element), then adds the element and a geometry instance named after the file name to the
// view's document ("Document is NULL!" and false without one).
class AImportProceduralElemCommand : public AViewCommand
{
public:
    AImportProceduralElemCommand() {}
    AImportProceduralElemCommand(const AImportProceduralElemCommand& other) = default;
    AImportProceduralElemCommand& operator=(const AImportProceduralElemCommand& other) = default;
    ~AImportProceduralElemCommand() override;

    bool Execute() override;
};

} // namespace ZymCore
