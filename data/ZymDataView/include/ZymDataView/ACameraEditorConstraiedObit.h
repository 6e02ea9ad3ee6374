// ACameraEditorConstraiedObit: the orbit camera editor: left-button drags orbit about a visible point of the
// scene.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

#include <AMath/Vector3.h>

namespace ZymCore
{

// Each left-button press chooses the orbit centre once: the visible part of the scene box as the
// software occlusion test refines it, and of that its best centre. The drags that follow orbit about
// it, refusing turns over the pole. Never finishes; the middle-button pan and the wheel zoom stay.
class ACameraEditorConstraiedObit : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(ACameraEditorConstraiedObit, AViewEditor)

public:
    ACameraEditorConstraiedObit();
    ~ACameraEditorConstraiedObit() override;

    int OnLButtonDown(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;

    // The origin until the first press.
    const AMath::Vector3& GetOrbitCenter() const { return m_OrbitCenter; }

private:
    AMath::Vector3 m_OrbitCenter;
};

} // namespace ZymCore
