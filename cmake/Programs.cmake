# What our programs are, said once: the Windows version resources (WindowsResources.cmake), the
# table that answers for them on Linux (platform/OwnPrograms.h, generated into the build tree), the
# setup program and the tests' expected values all come from here. The texts are the ones
# GetFileVersionInfo reads back, byte for byte.
set(SMK_PRODUCT_NAME "ソラメク")
set(SMK_COMPANY_NAME "カナリエ協同組合")
set(SMK_LEGAL_COPYRIGHT "Copyright (C) カナリエ協同組合")

# One entry per program: its name (InternalName, OriginalFilename without ".exe"), its
# FileDescription and its version (FileVersion and ProductVersion).
set(SMK_PROGRAMS
  KOASMK     "ソラメク"                         2.0.1.1
  KOAUpdate  "ソラメク ファイル更新プログラム"  1.0.0.1
)

# smk_program(<name> <description variable> <version variable>)
function(smk_program name description_var version_var)
  list(LENGTH SMK_PROGRAMS count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    list(GET SMK_PROGRAMS ${i} n)
    if(n STREQUAL name)
      math(EXPR d "${i} + 1")
      math(EXPR v "${i} + 2")
      list(GET SMK_PROGRAMS ${d} description)
      list(GET SMK_PROGRAMS ${v} version)
      set(${description_var} "${description}" PARENT_SCOPE)
      set(${version_var} ${version} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "smk_program: ${name} is none of our programs")
endfunction()

# The list as a C++ header, platform/OwnPrograms.h of the target smk_own_programs. The texts go
# into string literals and .rc files, where a quote or a backslash would not stay as it is.
set(SMK_OWN_PROGRAM_ENTRIES "")
set(SMK_OWN_PROGRAM_CONSTANTS "")
list(LENGTH SMK_PROGRAMS count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 3)
  list(GET SMK_PROGRAMS ${i} name)
  smk_program(${name} description version)
  if("${SMK_PRODUCT_NAME}${SMK_COMPANY_NAME}${SMK_LEGAL_COPYRIGHT}${description}" MATCHES "[\"\\]")
    message(FATAL_ERROR "Programs.cmake: a text holds a quote or a backslash")
  endif()
  if(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "Programs.cmake: ${name}'s version ${version} is not four numbers")
  endif()
  string(APPEND SMK_OWN_PROGRAM_CONSTANTS
    "inline constexpr Program ${name} = {\"${name}\", \"${description}\", \"${version}\"};\n")
  string(APPEND SMK_OWN_PROGRAM_ENTRIES "${name}, ")
endforeach()
string(REGEX REPLACE ", $" "" SMK_OWN_PROGRAM_ENTRIES "${SMK_OWN_PROGRAM_ENTRIES}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/OwnPrograms.h.in
  ${PROJECT_BINARY_DIR}/generated/platform/OwnPrograms.h @ONLY)
add_library(smk_own_programs INTERFACE)
target_include_directories(smk_own_programs INTERFACE ${PROJECT_BINARY_DIR}/generated)
