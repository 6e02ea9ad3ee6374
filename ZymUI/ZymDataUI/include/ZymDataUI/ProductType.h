// ProductType: the numbers of the application modes.
#pragma once

#include <cstdint>

namespace ZymCore
{

namespace ProductType
{

// The product type number, also the index of its object in the product manager.
enum Enum : std::int32_t
{
    Zymora = 0,
    Editor = 1,
    Assembly = 2,
    SceneDesigner = 3,
    Viewer = 4
};

// How many product types there are.
constexpr int Count = 5;

} // namespace ProductType

} // namespace ZymCore
