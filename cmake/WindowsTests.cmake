# The Windows test build: GoogleTest compiled from Debian's sources with the same toolchain, every
# test program run under Wine (scripts/windows/wine-run.sh) in a Wine prefix of its own, copied
# from the template that the fixture "wine" makes, on the fixture's private X display.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh)
set(SMK_WINE_DIR ${CMAKE_BINARY_DIR}/test-wine)
set(SMK_WINE_ENV "SMK_WINE_DIR=${SMK_WINE_DIR}")

# The toolkit's DLLs (and the MinGW runtime beside them) are on the prefix's system PATH.
add_test(NAME wine_start
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows/test-prefix.sh start ${SMK_WINE_DIR}
          ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
add_test(NAME wine_stop
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows/test-prefix.sh stop ${SMK_WINE_DIR})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
