// The nesting check that keeps the recursive XML parser within its stack.
#pragma once

#include <cstddef>

namespace ZymCore
{
namespace XmlNesting
{

// Scans NUL-terminated text as the parser (parse flags 0) will, skipping declarations, processing
// instructions, comments, CDATA sections, document-type declarations and quoted attribute values.
// Gives null when no element opens deeper than maxDepth, else the position of the first element
// that does. Text the parser will reject is scanned no further than the parser gets.
const char* FindTooDeep(const char* text, std::size_t maxDepth);

} // namespace XmlNesting
} // namespace ZymCore
