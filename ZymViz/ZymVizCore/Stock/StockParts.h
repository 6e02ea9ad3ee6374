// Helpers of the stock nodes: numbers as their texts show them, points into edge and mesh buffers.
#pragma once

#include <AMath/Vector3.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace ZymCore
{
namespace StockParts
{

// A wide stream's default form (six significant digits, fixed or exponent, whichever is shorter),
// in the classic rules whatever the process locale.
std::wstring FormatNumber(double value);

// Replaces the buffer with the points' coordinates as floats.
void SetPoints(std::vector<float>& buffer, std::initializer_list<AMath::Vector3> points);

} // namespace StockParts
} // namespace ZymCore
