// AContextBase: what drawing and picking share: a target, a scene manager, a world matrix and filters.
#pragma once

#include <AMath/Matrix4.h>

#include <cstdint>

namespace ZymCore
{

class ACamera;
class ARenderTarget;
class ASceneManager;
class AViewport;

// The target and the scene manager are borrowed. The pick filter is the target's at construction.
class AContextBase
{
public:
    AContextBase(ARenderTarget* target, ASceneManager* manager);
    AContextBase(const AContextBase& other) = default;
    AContextBase& operator=(const AContextBase& other) = default;
    virtual ~AContextBase();

    uint32_t GetRenderPass() const { return m_RenderPass; }
    void SetRenderPass(uint32_t pass) { m_RenderPass = pass; }
    // Bit 1 faces, bit 2 edges.
    uint32_t GetRenderFilter() const { return m_RenderFilter; }
    void SetRenderFilter(uint32_t filter) { m_RenderFilter = filter; }
    uint32_t GetPickFilter() const { return m_PickFilter; }
    AMath::Matrix4& WorldMatrix() { return m_WorldMatrix; }
    const AMath::Matrix4& WorldMatrix() const { return m_WorldMatrix; }

    // The scene manager's camera and the target's viewport.
    ACamera* GetCamera() const;
    AViewport* GetViewport() const;
    uint32_t GetDisplayStyle() const;
    // A uniform scale of 0.1 x the viewport's zoom: widgets keep their size on screen with it.
    AMath::Matrix4 GetViewScale() const;

protected:
    ARenderTarget* GetTarget() const { return m_pTarget; }
    ASceneManager* GetSceneManager() const { return m_pSceneManager; }

    // world := world x m
    virtual void MultiMatrix(const AMath::Matrix4& m);
    // world := m
    virtual void LoadMatrix(const AMath::Matrix4& m);
    // save := world
    virtual void PushMatrix(AMath::Matrix4& save);
    // world := saved
    virtual void PopMatrix(const AMath::Matrix4& saved);

    AMath::Matrix4 m_WorldMatrix;
    ARenderTarget* m_pTarget;
    ASceneManager* m_pSceneManager;
    uint32_t m_RenderPass;
    uint32_t m_RenderFilter;
    uint32_t m_PickFilter;
};

} // namespace ZymCore
