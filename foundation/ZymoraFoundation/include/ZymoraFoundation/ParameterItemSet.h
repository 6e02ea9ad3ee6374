// ParameterItemSet: the parameters of an element or a script context, by id.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/ParameterItem.h>

#include <memory>

namespace ZymCore
{
class AParameterItemSet;
}

namespace Zymora
{
namespace API
{

class ParameterIterator;

class ParameterItemSet : public APIObject<std::shared_ptr<ZymCore::AParameterItemSet>>
{
public:
    ParameterItemSet();
    explicit ParameterItemSet(const std::shared_ptr<ZymCore::AParameterItemSet>& impl);
    ParameterItemSet(const ParameterItemSet& other);
    ParameterItemSet& operator=(const ParameterItemSet& other);
    ~ParameterItemSet() override;

    // The item of exactly this id; empty, without a message, when the set has none.
    ParameterItem FindParameter(const char* id);
    // Adds a new item of the argument's type with a default definition; an id the set already
    // holds changes nothing and gives an empty item.
    ParameterItem CreateParameter(const char* id, double value);
    ParameterItem CreateParameter(const char* id, int value);
    ParameterItem CreateParameter(const char* id, const char* value);
    // An iterator at the first item.
    ParameterIterator GetParameterIterator();
};

} // namespace API
} // namespace Zymora

#include <ZymoraFoundation/ParameterIterator.h>
