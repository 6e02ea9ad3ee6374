// ExportCommands: the Export commands and their registration at start-up.
#include "ExportCommands.h"

#include <ZymCoreUI/ExportActive.h>

AExportRootCommand::~AExportRootCommand() {}

AExportSmartModelCommand::~AExportSmartModelCommand() {}

bool AExportSmartModelCommand::Execute()
{
    return ZymCore::ExportActiveSmartModel(GetViewContext());
}

// The body can stay in this source file because the explicit instantiations below generate it for
// each trait. A new trait needs its own line there, or linking fails.
template <class Trait> bool AExportBrepCommand<Trait>::Execute()
{
    return ZymCore::ExportActiveTopoElement(Trait::Name(), GetViewContext());
}

const std::wstring& ExportTraitStl::Name()
{
    // Built on the first call, so the name is ready even when another static initialiser asks for
    // it, and the returned reference stays valid afterwards.
    static const std::wstring s_Name = L"Stl";
    return s_Name;
}

const std::wstring& ExportTraitIges::Name()
{
    static const std::wstring s_Name = L"Iges";
    return s_Name;
}

const std::wstring& ExportTraitStep::Name()
{
    static const std::wstring s_Name = L"Step";
    return s_Name;
}

template class AExportBrepCommand<ExportTraitStl>;
template class AExportBrepCommand<ExportTraitIges>;
template class AExportBrepCommand<ExportTraitStep>;

void RegisterExportCommands()
{
    // Each call files the command first and then maps its id to the same name.
    RegisterExportCommand<AExportRootCommand>(L"Export", 32771);
    RegisterExportCommand<AExportBrepCommand<ExportTraitStl>>(L"ExportStl", 32773);
    RegisterExportCommand<AExportBrepCommand<ExportTraitIges>>(L"ExportIges", 32774);
    RegisterExportCommand<AExportBrepCommand<ExportTraitStep>>(L"ExportStep", 32776);
    RegisterExportCommand<AExportSmartModelCommand>(L"ExportSmartModel", 32772);
}

namespace
{

struct ExportStartup
{
    ExportStartup() { RegisterExportCommands(); }
};

// Its constructor registers the commands during static initialisation, before main runs.
const ExportStartup s_ExportStartup;

} // namespace
