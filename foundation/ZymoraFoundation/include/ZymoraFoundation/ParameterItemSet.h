// ParameterItemSet: the parameters of an element or a script context, by id.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/ParameterItem.h>
#include <ZymoraFoundation/RunLease.h>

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

// A set published by a run, and every item and iterator taken from it, answers like an empty one
// once that run has ended.
class ParameterItemSet : public APIObject<std::shared_ptr<ZymCore::AParameterItemSet>>
{
public:
    ParameterItemSet();
    explicit ParameterItemSet(const std::shared_ptr<ZymCore::AParameterItemSet>& impl);
    ParameterItemSet(const std::shared_ptr<ZymCore::AParameterItemSet>& impl, const RunLease& lease);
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

    // The set while its run lasts; none once it has ended.
    std::shared_ptr<ZymCore::AParameterItemSet> Live() const;
    const RunLease& GetLease() const { return m_Lease; }

private:
    RunLease m_Lease;
};

} // namespace API
} // namespace Zymora

#include <ZymoraFoundation/ParameterIterator.h>
