# smk_windows_program(<target>)
# One of the programs we deliver: its version resource and icon (smk_windows_resources), a
# compiled-in qt.conf that makes the program's own folder the toolkit's prefix and plugin folder
# (by default Qt takes the parent of its DLLs' folder, C:\plugins for C:\Soramek, where any user can
# create folders), and beside it in the build tree the plugins and client library it loads, as the
# delivered folder has them, and the window platform the tests run it on.
set(SMK_WINDOWS_PLUGINS platforms/qwindows sqldrivers/qsqlmysql tls/qschannelbackend
    styles/qwindowsvistastyle imageformats/qico)
function(smk_windows_program target)
  smk_windows_resources(${target})
  qt_add_resources(${target} qt_conf PREFIX /qt/etc BASE ${PROJECT_SOURCE_DIR}/cmake/windows
    FILES ${PROJECT_SOURCE_DIR}/cmake/windows/qt.conf)
  set(qt ${QT6_INSTALL_PREFIX})
  set(copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt}/${QT6_INSTALL_BINS}/libmariadb.dll
    $<TARGET_FILE_DIR:${target}>/)
  foreach(plugin ${SMK_WINDOWS_PLUGINS} platforms/qoffscreen)
    get_filename_component(folder ${plugin} DIRECTORY)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/${folder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt}/${QT6_INSTALL_PLUGINS}/${plugin}.dll
              $<TARGET_FILE_DIR:${target}>/${folder}/)
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD ${copies} VERBATIM)
endfunction()

# smk_windows_resources(<target> [NAME <program name>])
# Gives a Windows program the version resource of our program of that name (the target's by
# default; see Programs.cmake) and the application icon, and makes it a windowed program (no
# console).
function(smk_windows_resources target)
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
  smk_program(${SMK_NAME} SMK_DESCRIPTION SMK_VERSION)
  string(REPLACE "." "," SMK_VERSION_COMMAS ${SMK_VERSION})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/VersionInfo.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
  add_dependencies(${target} smk_icon)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()

# What the setup program (scripts/windows/setup.nsi, made by scripts/windows/package.sh) says of
# the product: build-windows/Product.nsh.
smk_program(KOASMK launcher_description SMK_LAUNCHER_VERSION)
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/Product.nsh.in ${CMAKE_BINARY_DIR}/Product.nsh
  @ONLY)
