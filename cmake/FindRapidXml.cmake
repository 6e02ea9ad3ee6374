# FindRapidXml: the header-only XML parser as the imported target RapidXml::RapidXml.
include_guard(GLOBAL)
include(FindPackageHandleStandardArgs)

find_path(RapidXml_INCLUDE_DIR rapidxml/rapidxml.hpp)
find_package_handle_standard_args(RapidXml REQUIRED_VARS RapidXml_INCLUDE_DIR)

# Imported, hence included as a system header; global, since public headers of ZymCoreData show it.
if(RapidXml_FOUND AND NOT TARGET RapidXml::RapidXml)
  add_library(RapidXml::RapidXml INTERFACE IMPORTED GLOBAL)
  set_target_properties(RapidXml::RapidXml PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${RapidXml_INCLUDE_DIR}")
endif()
