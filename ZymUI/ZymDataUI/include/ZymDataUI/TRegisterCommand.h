// TRegisterCommand: creates one command and files it with the command manager under a name.
#pragma once

#include <ZymDataView/ACommandManager.h>

#include <string>

namespace ZymCore
{

// The first command filed under a name keeps it: when the name is taken the new command is deleted
// again. The manager owns what it accepted; the registration object keeps nothing.
template <class T> class TRegisterCommand
{
public:
    explicit TRegisterCommand(const std::wstring& name)
    {
        T* command = new T();
        if (!ACommandManager::Instance().registerCommand(name, command))
            delete command;
    }
};

} // namespace ZymCore
