// SceneObject: the declaration form of a class's own binary scene stream form.
#pragma once

namespace ZymCore
{
class ASceneSerializeContext;
}

// In the body of a scene class derived from Base: overrides Serialize(ASceneSerializeContext&), which
// writes or reads Base's part and then the class's own members, and keeps the XML overloads of
// Serialize visible beside it.
#define ZYM_SCENE_SERIALIZE(Base)                                                                            \
public:                                                                                                      \
    using Base::Serialize;                                                                                   \
    void Serialize(::ZymCore::ASceneSerializeContext& context) override;
