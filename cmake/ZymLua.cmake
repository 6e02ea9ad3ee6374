# Lua 5.2 and luabind as imported targets (PkgConfig::Lua, PkgConfig::Luabind), found once for every
# library that runs or binds scripts.
include_guard(GLOBAL)

find_package(PkgConfig REQUIRED)
pkg_check_modules(Lua REQUIRED IMPORTED_TARGET GLOBAL lua5.2)
pkg_check_modules(Luabind REQUIRED IMPORTED_TARGET GLOBAL luabind)
# The system's luabind is built for C++11 (only its unique_ptr forms exist) and includes boost's bind
# with the global placeholders.
set_property(TARGET PkgConfig::Luabind APPEND PROPERTY
  INTERFACE_COMPILE_DEFINITIONS LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
set_property(TARGET PkgConfig::Luabind APPEND PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::Lua)
# Lua hands out userdata aligned to 8 bytes, where luabind's headers place objects whose type asks
# for 16; x86-64 reads them fine, and the sanitized build leaves that one check to the dependency.
if(ZYM_SANITIZE)
  set_property(TARGET PkgConfig::Luabind APPEND PROPERTY INTERFACE_COMPILE_OPTIONS -fno-sanitize=alignment)
endif()
