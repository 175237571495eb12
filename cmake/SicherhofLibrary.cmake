# One static library per subsystem, from the .cpp files of its folder; the
# windows of a subsystem live in its ui/ folder and form "<name>_ui".
# A subsystem without code yet is an interface library, so the programs and
# tests can name it already.
function(sicherhof_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;UI_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPENDS} PRIVATE sicherhof_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} INTERFACE Qt6::Core ${ARG_DEPENDS})
  endif()
  file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  if(ui_sources)
    add_library(${name}_ui STATIC ${ui_sources})
    target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets ${ARG_UI_DEPENDS}
                          PRIVATE sicherhof_warnings)
  endif()
endfunction()
