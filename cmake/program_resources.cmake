# velmora_program_resources(TARGET NAME DESCRIPTION DPI_AWARE [ICON]
#                            [DPI_AWARENESS value])
# Gives a Windows program its icon (drawn by tools/make_icons.py), its
# manifest (current common controls, asInvoker, the DPI awareness given:
# "true" or "false" for the systems before Windows 10 1607, and, with
# DPI_AWARENESS, the list that later systems read instead, such as
# "PerMonitorV2, system") and a version resource from the project's version.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VELMORA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
if(NOT TARGET velmora_icons)
  add_custom_command(
    OUTPUT ${VELMORA_ICON_DIR}/brisola.ico ${VELMORA_ICON_DIR}/corvanta.ico
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_icons.py ${VELMORA_ICON_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_icons.py
    COMMENT "Drawing the programs' icons")
  add_custom_target(velmora_icons DEPENDS ${VELMORA_ICON_DIR}/brisola.ico
                    ${VELMORA_ICON_DIR}/corvanta.ico)
endif()

function(velmora_program_resources target name description dpi_aware)
  set(VELMORA_RC_NAME ${name})
  set(VELMORA_RC_DESCRIPTION ${description})
  set(VELMORA_RC_DPI_AWARE ${dpi_aware})
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "DPI_AWARENESS" "")
  set(icon ${name})
  if(arg_UNPARSED_ARGUMENTS)
    list(GET arg_UNPARSED_ARGUMENTS 0 icon)
  endif()
  set(VELMORA_RC_DPI_AWARENESS "")
  if(arg_DPI_AWARENESS)
    set(VELMORA_RC_DPI_AWARENESS "\n      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">${arg_DPI_AWARENESS}</dpiAwareness>")
  endif()
  set(VELMORA_RC_ICON ${VELMORA_ICON_DIR}/${icon}.ico)
  set(VELMORA_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest)
  set(dir ${CMAKE_SOURCE_DIR}/toolkit/win32/resources)
  configure_file(${dir}/manifest.in ${VELMORA_RC_MANIFEST} @ONLY)
  configure_file(${dir}/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}.rc PROPERTIES
    OBJECT_DEPENDS "${VELMORA_RC_ICON};${VELMORA_RC_MANIFEST}")
  add_dependencies(${target} velmora_icons)
endfunction()
