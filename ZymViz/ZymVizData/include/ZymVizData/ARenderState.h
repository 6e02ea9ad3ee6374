// ARenderState: the display style, selection filter and method and working-plane switch of a view.
#pragma once

namespace ZymCore
{

// The numbers mean what the render core and the view commands that set them make of them.
class ARenderState
{
public:
    ARenderState() : m_DisplayStyle(21), m_SelectFilter(15), m_SelectMethod(0), m_WorkplaneOn(true) {}
    ARenderState(const ARenderState& other) = default;
    ARenderState& operator=(const ARenderState& other) = default;

    int m_DisplayStyle;
    int m_SelectFilter;
    int m_SelectMethod;
    bool m_WorkplaneOn;
};

} // namespace ZymCore
