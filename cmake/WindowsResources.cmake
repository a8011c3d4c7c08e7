# smk_windows_resources(<target> <description> <version> [NAME <program name>])
# Gives a Windows program its version resource and the application icon, and makes it a windowed
# program (no console). The strings are the ones GetFileVersionInfo reads back.
function(smk_windows_resources target description version)
  cmake_parse_arguments(R "" "NAME" "" ${ARGN})
  set(ico ${CMAKE_BINARY_DIR}/soramek.ico)
  if(NOT TARGET smk_icon)
    add_custom_command(OUTPUT ${ico}
      COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/windows/png-to-ico.sh
              ${PROJECT_SOURCE_DIR}/src/ui/icons/soramek.png ${ico}
      DEPENDS ${PROJECT_SOURCE_DIR}/src/ui/icons/soramek.png
              ${PROJECT_SOURCE_DIR}/cmake/windows/png-to-ico.sh)
    add_custom_target(smk_icon DEPENDS ${ico})
  endif()
  set(SMK_ICON ${ico})
  set(SMK_NAME ${target})
  if(R_NAME)
    set(SMK_NAME ${R_NAME})
  endif()
  set(SMK_DESCRIPTION ${description})
  set(SMK_VERSION ${version})
  string(REPLACE "." "," SMK_VERSION_COMMAS ${version})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/VersionInfo.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
  add_dependencies(${target} smk_icon)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
