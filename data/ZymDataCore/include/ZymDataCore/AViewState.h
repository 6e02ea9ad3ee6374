// AViewState: the pick and display filters a database view keeps for its view.
#pragma once

#include <ZymCoreData/AObject.h>

#include <cstdint>

namespace ZymCore
{

// Two bit masks, both 15 when made, stored and saved without being interpreted here. The XML form
// is the element "AViewState" holding m_PickFilter and m_DisplayFilter.
class AViewState : public AObject
{
    ZYM_OBJECT(AViewState, AObject)

public:
    AViewState();
    AViewState(const AViewState& other);
    AViewState& operator=(const AViewState& other);
    ~AViewState() override;

    int GetPickMode() const { return m_PickFilter; }
    void SetPickMode(int mode) { m_PickFilter = mode; }
    int GetDisplayMode() const { return m_DisplayFilter; }
    void SetDisplayMode(int mode) { m_DisplayFilter = mode; }

private:
    int32_t m_PickFilter;
    int32_t m_DisplayFilter;
};

} // namespace ZymCore
