// ACmdUI: one user-interface item (menu entry, ribbon button) whose state a routed command sets.
#pragma once

namespace ZymCore
{

// The UI host wraps its toolkit's update object in one of these for each update of an item; the
// command route only sets the two states.
class ACmdUI
{
public:
    ACmdUI() {}
    ACmdUI(const ACmdUI&) = default;
    ACmdUI& operator=(const ACmdUI&) = default;
    virtual ~ACmdUI();

    virtual void Enable(bool enable) = 0;
    // 1 checked, 0 unchecked.
    virtual void SetCheck(int check) = 0;
};

} // namespace ZymCore
