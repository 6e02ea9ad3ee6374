# FindwxWidgets: wxWidgets 3.2 (base, core, aui, propgrid, ribbon, stc, html, gl) as the imported
# target wxWidgets::wxWidgets, from wx-config. It takes the place of CMake's own module, which gives
# only variables.
include_guard(GLOBAL)
include(FindPackageHandleStandardArgs)

set(_zym_wx_parts base core aui propgrid ribbon stc html gl)
find_program(wxWidgets_CONFIG_EXECUTABLE NAMES wx-config-3.2 wx-config)

if(wxWidgets_CONFIG_EXECUTABLE)
  execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --version
    OUTPUT_VARIABLE wxWidgets_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _zym_wx_failed)
  if(NOT _zym_wx_failed)
    string(REPLACE ";" "," _zym_wx_list "${_zym_wx_parts}")
    execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --cxxflags ${_zym_wx_list}
      OUTPUT_VARIABLE _zym_wx_cxxflags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _zym_wx_cxx_failed)
    execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --libs ${_zym_wx_list}
      OUTPUT_VARIABLE _zym_wx_libs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _zym_wx_libs_failed)
    if(_zym_wx_cxx_failed OR _zym_wx_libs_failed)
      set(wxWidgets_VERSION "")
    endif()
  endif()
endif()

set(_zym_wx_includes)
set(_zym_wx_definitions)
set(_zym_wx_options)
set(_zym_wx_libraries)
set(_zym_wx_lib_dirs)
if(wxWidgets_VERSION)
  separate_arguments(_zym_wx_cxxflags UNIX_COMMAND "${_zym_wx_cxxflags}")
  foreach(flag IN LISTS _zym_wx_cxxflags)
    if(flag MATCHES "^-I(.+)")
      list(APPEND _zym_wx_includes "${CMAKE_MATCH_1}")
    elseif(flag MATCHES "^-D(.+)")
      list(APPEND _zym_wx_definitions "${CMAKE_MATCH_1}")
    else()
      list(APPEND _zym_wx_options "${flag}")
    endif()
  endforeach()
  separate_arguments(_zym_wx_libs UNIX_COMMAND "${_zym_wx_libs}")
  foreach(flag IN LISTS _zym_wx_libs)
    if(flag MATCHES "^-L(.+)")
      list(APPEND _zym_wx_lib_dirs "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # Each library by its full path, so that the link line names exactly the files wx-config chose.
  foreach(flag IN LISTS _zym_wx_libs)
    if(flag MATCHES "^-l(.+)")
      set(_zym_wx_name "${CMAKE_MATCH_1}")
      find_library(_zym_wx_lib_${_zym_wx_name} NAMES ${_zym_wx_name} HINTS ${_zym_wx_lib_dirs} NO_CACHE)
      if(_zym_wx_lib_${_zym_wx_name})
        list(APPEND _zym_wx_libraries "${_zym_wx_lib_${_zym_wx_name}}")
      else()
        list(APPEND _zym_wx_libraries "${_zym_wx_name}")
      endif()
    elseif(flag STREQUAL "-pthread")
      list(APPEND _zym_wx_libraries "-pthread")
    endif()
  endforeach()
endif()

find_package_handle_standard_args(wxWidgets
  REQUIRED_VARS wxWidgets_CONFIG_EXECUTABLE _zym_wx_includes _zym_wx_libraries
  VERSION_VAR wxWidgets_VERSION)

# Imported, hence included as system headers, whose warnings our -Werror does not see.
if(wxWidgets_FOUND AND NOT TARGET wxWidgets::wxWidgets)
  add_library(wxWidgets::wxWidgets INTERFACE IMPORTED GLOBAL)
  set_target_properties(wxWidgets::wxWidgets PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_zym_wx_includes}"
    INTERFACE_COMPILE_DEFINITIONS "${_zym_wx_definitions}"
    INTERFACE_COMPILE_OPTIONS "${_zym_wx_options}"
    INTERFACE_LINK_LIBRARIES "${_zym_wx_libraries}")
endif()
