// AScopedScreenView: while it lives, the device draws in window pixels with y growing downwards.
#pragma once

#include <AMath/Matrix4.h>

namespace ZymCore
{

class ARenderContext;

// Saves the camera's view and the viewport's projection, loads a pixel projection (depth 0 to 1000)
// and an identity view, and gives the device the saved matrices back when it ends.
class AScopedScreenView
{
public:
    explicit AScopedScreenView(ARenderContext& context);
    AScopedScreenView(const AScopedScreenView&) = delete;
    AScopedScreenView& operator=(const AScopedScreenView&) = delete;
    ~AScopedScreenView();

private:
    ARenderContext& m_Context;
    AMath::Matrix4 m_ViewMatrix;
    AMath::Matrix4 m_ProjectionMatrix;
};

} // namespace ZymCore
