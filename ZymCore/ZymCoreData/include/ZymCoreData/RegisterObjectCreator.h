// RegisterObjectCreator: files a class in the class factory while its library loads.
#pragma once

#include <ZymCoreData/AClassFactory.h>
#include <ZymCoreData/TObjectCreator.h>

#include <memory>

namespace ZymCore
{

// A source file defining factory-made classes holds one static registrar per class. A class-id
// string that is already taken keeps its first class; the result is deliberately ignored.
template <class T> class RegisterObjectCreator
{
public:
    RegisterObjectCreator()
    {
        std::shared_ptr<TObjectCreatorBase<AObject>> creator(
            new TObjectCreator<T, TObjectCreatorBase<AObject>>());
        TSingleton<AClassFactory>::Instance().RegisterObject(T::GetClassId().GetName(), creator);
    }
};

} // namespace ZymCore
