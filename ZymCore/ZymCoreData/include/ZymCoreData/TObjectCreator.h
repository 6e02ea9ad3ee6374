// TObjectCreator: the creator that makes default-constructed objects of one class T.
#pragma once

#include <ZymCoreData/TObjectCreatorBase.h>

namespace ZymCore
{

class AObject;

template <class T, class B = TObjectCreatorBase<AObject>> class TObjectCreator : public B
{
public:
    T* Create() override { return new T(); }
};

} // namespace ZymCore
