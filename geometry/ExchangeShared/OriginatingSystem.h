// OriginatingSystem: the name of the program that writes exchange files, as their headers give it. In
// this header alone, so that the meshing program, which links nothing of ours, writes it as the plug-ins do.
#pragma once

namespace ZymCore
{
namespace Exchange
{

// The system that writes the exchange files, as their headers name it: the program and its version.
const char kOriginatingSystem[] = "Zymora Component Designer 2012";

} // namespace Exchange
} // namespace ZymCore
