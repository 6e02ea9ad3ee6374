// ADymObject3ds: the dynamic object of the 3ds plug-in, which files and removes the "3ds" service.
#pragma once

#include <ZymCoreService/ADynamicObject.h>

namespace ZymCore
{

class ADymObject3ds : public ADynamicObject
{
public:
    ADymObject3ds();
    ~ADymObject3ds() override;

    // False when a service named "3ds" is filed already.
    bool OnLoad() override;
    void OnUnload() override;
};

} // namespace ZymCore
