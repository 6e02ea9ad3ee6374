// TObjectCreatorBase: the abstract maker of objects of a base class T.
#pragma once

namespace ZymCore
{

template <class T> class TObjectCreatorBase
{
public:
    virtual ~TObjectCreatorBase() {}
    // A new object that the caller owns.
    virtual T* Create() = 0;
};

} // namespace ZymCore
