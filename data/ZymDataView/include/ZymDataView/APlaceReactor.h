// APlaceReactor: a listener told of every instance that a placement editor adds to the document.
#pragma once

#include <memory>

namespace ZymCore
{

class AInstanceElement;
class AViewContext;

// A placement editor owns its reactor and calls it once per placed instance, after the instance is
// filed in the document and before its undo step is committed.
class APlaceReactor
{
public:
    APlaceReactor() {}
    APlaceReactor(const APlaceReactor&) = delete;
    APlaceReactor& operator=(const APlaceReactor&) = delete;
    virtual ~APlaceReactor();

    virtual void OnComponentPlaced(const std::shared_ptr<AViewContext>& context,
                                   const std::shared_ptr<AInstanceElement>& instance) = 0;
};

} // namespace ZymCore
