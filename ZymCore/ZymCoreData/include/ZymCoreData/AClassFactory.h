// AClassFactory: the process-wide factory that makes AObject classes by class-id string.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymCoreData/TObjectCreatorBase.h>
#include <ZymCoreData/TObjectFactory.h>
#include <ZymCoreService/TSingleton.h>

#include <string>

namespace ZymCore
{

// The one instance is TSingleton<AClassFactory>::Instance(), instantiated in ZymCoreData, so a
// class filed by any library or plug-in can be made from every other.
class AClassFactory : public TObjectFactory<std::wstring, TObjectCreatorBase<AObject>>,
                      public TSingleton<AClassFactory>
{
public:
    AClassFactory() {}
    AClassFactory(const AClassFactory& other) : TObjectFactory(other), TSingleton() {}
    AClassFactory& operator=(const AClassFactory& other)
    {
        TObjectFactory::operator=(other);
        return *this;
    }
    virtual ~AClassFactory();
};

extern template class TSingleton<AClassFactory>;

} // namespace ZymCore
