// ARenderFunction: which fixed function of the device a SetRenderFunction call sets.
#pragma once

namespace ZymCore
{

struct ARenderFunction
{
    enum Enum : int
    {
        BlendFunction = 1, // a: source factor, b: destination factor
        CullFace = 2,      // a: 0 front faces, 1 back faces
        AlphaFunction = 3  // a = 0: pass alpha greater than b
    };
};

} // namespace ZymCore
