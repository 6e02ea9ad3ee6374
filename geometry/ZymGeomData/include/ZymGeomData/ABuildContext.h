// ABuildContext: what one build of a builder graph hands down to every builder.
#pragma once

#include <memory>

namespace ZymCore
{

class AParameterItemSet;

// The owner of the graph fills the parameter set before building; copies share the set.
class ABuildContext
{
public:
    ABuildContext();
    ABuildContext(const ABuildContext& other);
    ABuildContext& operator=(const ABuildContext& other);
    ~ABuildContext();

    // The parameters of the element being built; empty by default.
    std::shared_ptr<AParameterItemSet> m_pParameterSet;
};

} // namespace ZymCore
