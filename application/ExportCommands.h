// ExportCommands: the Export button's named commands, registered when the program starts.
#pragma once

#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/AViewCommand.h>

#include <string>

// Heads the Export split button; running it does nothing.
class AExportRootCommand : public ZymCore::AViewCommand
{
public:
    ~AExportRootCommand() override;
};

// Writes the current element as a packed model file.
class AExportSmartModelCommand : public ZymCore::AViewCommand
{
public:
    ~AExportSmartModelCommand() override;
    bool Execute() override;
};

// Trait::Name() is the name of the B-rep file service the command writes with.
template <class Trait> class AExportBrepCommand : public ZymCore::AViewCommand
{
public:
    ~AExportBrepCommand() override {}
    bool Execute() override;
};

struct ExportTraitStl
{
    static const std::wstring& Name();
};
struct ExportTraitIges
{
    static const std::wstring& Name();
};
struct ExportTraitStep
{
    static const std::wstring& Name();
};

// Files a new T under the name (a name already taken keeps its command and the new one is deleted),
// then maps the id to the name.
template <class T> void RegisterExportCommand(const std::wstring& name, unsigned int id)
{
    T* command = new T();
    if (!ZymCore::ACommandManager::Instance().registerCommand(name, command))
        delete command;
    ZymCore::ACommandManager::Instance().mapCommand(id, name);
}

// Export, ExportStl, ExportIges, ExportStep, ExportSmartModel, in that order; run by a static
// initialiser of the program.
void RegisterExportCommands();
