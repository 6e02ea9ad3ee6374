// TBuilderCreator: the creator of new builders of the class T.
#pragma once

#include <ZymGeomData/ABuilderCreator.h>
#include <ZymGeomData/ABuildSource.h>

#include <memory>
#include <string>

namespace ZymCore
{

template <class T> class TBuilderCreator : public ABuilderCreator
{
public:
    explicit TBuilderCreator(const std::wstring& name) : ABuilderCreator(name) {}

    std::shared_ptr<ABuildSource> Create() override { return std::make_shared<T>(); }
};

} // namespace ZymCore
