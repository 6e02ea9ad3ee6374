// ADymObjectSkp: the plug-in's dynamic object, which loads the reader library and files "skp".
#pragma once

#include <ZymCoreService/ADynamicObject.h>

namespace ZymCore
{

class ADymObjectSkp : public ADynamicObject
{
public:
    // Id "ZymVizSkp".
    ADymObjectSkp();
    ~ADymObjectSkp() override;

    // False, and nothing filed, without the reader library or when "skp" is filed already.
    bool OnLoad() override;
    // Drops the reader library and removes "skp", whether or not OnLoad succeeded.
    void OnUnload() override;
};

} // namespace ZymCore
