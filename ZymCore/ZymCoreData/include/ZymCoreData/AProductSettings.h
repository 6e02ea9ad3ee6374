// AProductSettings: settings of the product that its files carry.
#pragma once

namespace ZymCore
{

namespace AProductSettings
{
// The contact written in the attribute "support" of the root element of the product's files.
inline constexpr const wchar_t* SupportAddress = L"support@zymora.example";
} // namespace AProductSettings

} // namespace ZymCore
