// XsReading: the load shared by the IGES and STEP services, over the translators' common reader.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <memory>
#include <string>

namespace ZymCore
{
namespace Exchange
{

// Reads the file through the checking program `checker` (TranslatorCheck.h), which translates it
// with the format's reader, transfers its roots and sends them back as one shape. An empty pointer,
// with a log line, when the file cannot be read or its roots transfer to nothing (the line says so
// when the file holds faces given only as triangles, which the reader leaves out).
std::shared_ptr<ATopoShape> LoadInChecker(const char* checker, const std::wstring& format,
                                          const std::wstring& path);

} // namespace Exchange
} // namespace ZymCore
