// XsReading: the load shared by the IGES and STEP services, over the translators' common reader.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <functional>
#include <memory>
#include <string>

class XSControl_Reader;

namespace ZymCore
{
namespace Exchange
{

// Reads the file with a reader that `makeReader` constructs: the roots transferred and given as one
// shape. The checking program `checker` (TranslatorCheck.h) translates the file first. An empty pointer, with
// a log line, when the file cannot be read; a handle holding a null shape, also with a log line, when its
// roots transfer to nothing.
std::shared_ptr<ATopoShape> LoadWithReader(const std::function<XSControl_Reader*()>& makeReader,
                                           const char* checker, const std::wstring& format,
                                           const std::wstring& path);

} // namespace Exchange
} // namespace ZymCore
