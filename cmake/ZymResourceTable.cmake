# Writes the C++ source of a resource library's table from its manifest (cmake -P).
# -DMANIFEST=<file> -DOUTPUT=<file>. Manifest lines, paths relative to the manifest's folder:
#   string <id> <text>            icon <id> <size> <file.png>
#   image <id> <cell size or 0> <file.png>    toolbar <id> <command id or 0> ...
#   menu <id> <command id or 0> ...   (a popup menu: its items are the commands, 0 a separator)
# A text runs to the end of its line and holds no ";" (CMake reads lines as lists).
# Blank lines and lines starting with # are skipped.
cmake_minimum_required(VERSION 3.20)
get_filename_component(folder "${MANIFEST}" DIRECTORY)
file(STRINGS "${MANIFEST}" lines ENCODING UTF-8)

set(arrays "")
set(records "")
set(count 0)

function(_zym_bytes_of_hex hex out)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(line MATCHES "^string[ \t]+([0-9]+)[ \t]+(.*)$")
    set(kind String)
    set(id ${CMAKE_MATCH_1})
    set(size 0)
    set(text "${CMAKE_MATCH_2}")
    file(WRITE "${OUTPUT}.text" "${text}")
    file(READ "${OUTPUT}.text" hex HEX)
    file(REMOVE "${OUTPUT}.text")
  elseif(line MATCHES "^(icon|image)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+(.+)$")
    if(CMAKE_MATCH_1 STREQUAL "icon")
      set(kind Icon)
    else()
      set(kind Image)
    endif()
    set(id ${CMAKE_MATCH_2})
    set(size ${CMAKE_MATCH_3})
    file(READ "${folder}/${CMAKE_MATCH_4}" hex HEX)
  elseif(line MATCHES "^(toolbar|menu)[ \t]+([0-9]+)[ \t]+(.*)$")
    if(CMAKE_MATCH_1 STREQUAL "toolbar")
      set(kind Toolbar)
    else()
      set(kind Menu)
    endif()
    set(id ${CMAKE_MATCH_2})
    set(size 0)
    string(REGEX REPLACE "[ \t]+" ";" commands "${CMAKE_MATCH_3}")
    set(values "")
    foreach(command IN LISTS commands)
      string(APPEND values "${command}u, ")
    endforeach()
    string(APPEND arrays "const std::uint32_t r${count}[] = {${values}};\n")
    string(APPEND records "    {AResourceKind::${kind}, ${id}u, 0u, r${count}, sizeof(r${count})},\n")
    math(EXPR count "${count} + 1")
    continue()
  else()
    message(FATAL_ERROR "${MANIFEST}: cannot read the line \"${line}\"")
  endif()
  _zym_bytes_of_hex("${hex}" bytes)
  string(APPEND arrays "const unsigned char r${count}[] = {\n    ${bytes}};\n")
  string(APPEND records "    {AResourceKind::${kind}, ${id}u, ${size}u, r${count}, sizeof(r${count})},\n")
  math(EXPR count "${count} + 1")
endforeach()

file(WRITE "${OUTPUT}.new" "// Generated from ${MANIFEST}; edit the manifest, not this file.
#include <ZymUICore/AResourceTable.h>

#include <cstdint>

using ZymCore::AResourceKind;
using ZymCore::AResourceRecord;
using ZymCore::AResourceTable;

namespace
{
${arrays}
const AResourceRecord records[] = {
${records}};
} // namespace

extern \"C\" __attribute__((visibility(\"default\"))) const AResourceTable ZymResourceTable = {
    AResourceTable::CurrentVersion, ${count}u, records};
")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUTPUT}.new" "${OUTPUT}")
file(REMOVE "${OUTPUT}.new")
