# The Windows programs that ship and their package.
#
# The Windows build has two trees. The test tree (mingw-w64-i686.cmake, the
# posix thread model) builds the Wine tests and the test tools; it builds
# the shipped programs through a tree of their own (STATS_SHIPPED_BUILD,
# mingw-w64-i686-win32.cmake, under <test tree>/shipped), whose output in
# STATS_DIST_DIR is what the tests load and what the package holds.

set(STATS_PRODUCT_NAME "Tarvok Melindrastu")
set(STATS_COPYRIGHT "Copyright (C) 2026 the Tarvok Melindrastu plug-in authors")
# Two packages: the operator's (the plug-in, the mode panel and logcheck,
# unpacked into MixW's folder) and the organizer's (crosscheck and logcheck).
set(STATS_PACKAGE_NAME "tarvok-melindrastu-${PROJECT_VERSION}-win32")
set(STATS_PACKAGE_ZIP "${STATS_DIST_DIR}/${STATS_PACKAGE_NAME}.zip")
set(STATS_ORGANIZER_PACKAGE_NAME
    "tarvok-melindrastu-organizer-${PROJECT_VERSION}-win32")
set(STATS_ORGANIZER_PACKAGE_ZIP
    "${STATS_DIST_DIR}/${STATS_ORGANIZER_PACKAGE_NAME}.zip")

# stats_shipped_program(target DESCRIPTION text [DESTINATION folder]
#                        PACKAGES package...)
# Makes a program or DLL of the shipped tree fit to ship: it runs on
# Windows XP SP3 (NT 5.1) and later (the PE header asks for no newer OS or
# subsystem), carries a VERSIONINFO resource made from the project's version,
# goes to STATS_DIST_DIR/<folder> (default Plugins; "." for the host's folder
# itself) stripped, with its debug information in
# <shipped tree>/debug/<file>.debug, and goes into each named package
# (operator, organizer) at the same place. Call it in the shipped tree
# (STATS_SHIPPED_BUILD) only, and name the file in
# stats_use_shipped_programs() in the top-level CMakeLists.txt so that the
# test tree's tests can use it.
function(stats_shipped_program target)
  cmake_parse_arguments(ARG "" "DESCRIPTION;DESTINATION" "PACKAGES" ${ARGN})
  if(NOT ARG_DESTINATION)
    set(ARG_DESTINATION Plugins)
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    set(file "${name}.dll")
    set(STATS_PROGRAM_FILETYPE VFT_DLL)
  else()
    set(file "${name}.exe")
    set(STATS_PROGRAM_FILETYPE VFT_APP)
  endif()

  set(STATS_PROGRAM_NAME "${name}")
  set(STATS_PROGRAM_FILE "${file}")
  set(STATS_PROGRAM_DESCRIPTION "${ARG_DESCRIPTION}")
  set(STATS_VERSION_COMMAS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)

  target_link_options(${target} PRIVATE
    -Wl,--major-os-version,5 -Wl,--minor-os-version,1
    -Wl,--major-subsystem-version,5 -Wl,--minor-subsystem-version,1)
  set(dest "${STATS_DIST_DIR}/${ARG_DESTINATION}")
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${dest}"
    LIBRARY_OUTPUT_DIRECTORY "${dest}")

  # The symbols stay in the build tree; the shipped file keeps only a
  # debug link naming them.
  set(debug "${CMAKE_BINARY_DIR}/debug/${file}.debug")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/debug"
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug "$<TARGET_FILE:${target}>" "${debug}"
    COMMAND ${CMAKE_OBJCOPY} --strip-all "--add-gnu-debuglink=${debug}"
            "$<TARGET_FILE:${target}>"
    VERBATIM)

  if(ARG_DESTINATION STREQUAL ".")
    set(place "${file}")
  else()
    set(place "${ARG_DESTINATION}/${file}")
  endif()
  foreach(package ${ARG_PACKAGES})
    set_property(GLOBAL APPEND PROPERTY STATS_${package}_TARGETS ${target})
    set_property(GLOBAL APPEND PROPERTY STATS_${package}_FILES "${place}")
  endforeach()
endfunction()

# stats_add_package(package ZIP file.zip GUIDE file.md GUIDE_NAME name.txt)
# One package: every shipped program named for it at its place, the guide
# as a text file with CR LF line ends, and SHA256SUMS; built with the
# programs.
function(stats_add_package package)
  cmake_parse_arguments(ARG "" "ZIP;GUIDE;GUIDE_NAME" "" ${ARGN})
  get_property(targets GLOBAL PROPERTY STATS_${package}_TARGETS)
  get_property(files GLOBAL PROPERTY STATS_${package}_FILES)
  get_filename_component(zip_name "${ARG_ZIP}" NAME)
  add_custom_command(
    OUTPUT "${ARG_ZIP}"
    COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/package.sh"
            "${ARG_ZIP}" "${ARG_GUIDE}" "${ARG_GUIDE_NAME}" "${STATS_DIST_DIR}"
            ${files}
    DEPENDS ${targets} "${ARG_GUIDE}"
            "${PROJECT_SOURCE_DIR}/scripts/package.sh"
            "${PROJECT_SOURCE_DIR}/scripts/guide-text.sh"
    COMMENT "Packing ${zip_name}"
    VERBATIM)
  add_custom_target(${package}_package ALL DEPENDS "${ARG_ZIP}")
endfunction()

# stats_use_shipped_programs(TARGETS name=file ...)
# In the test tree: builds the shipped tree and makes each of its programs
# an imported target of the given name, so tests name $<TARGET_FILE:Stats>
# and depend on Stats as on any target, and load exactly the shipped file.
function(stats_use_shipped_programs)
  cmake_parse_arguments(ARG "" "" "TARGETS" ${ARGN})
  set(byproducts "${STATS_PACKAGE_ZIP}" "${STATS_ORGANIZER_PACKAGE_ZIP}")
  foreach(pair ${ARG_TARGETS})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 1 file)
    list(APPEND byproducts "${STATS_DIST_DIR}/${file}")
  endforeach()
  include(ExternalProject)
  ExternalProject_Add(shipped
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${CMAKE_BINARY_DIR}/shipped"
    CMAKE_ARGS
      "-DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-i686-win32.cmake"
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DSTATS_SHIPPED_BUILD=ON
      -DSTATS_BUILD_TESTS=OFF
      "-DSTATS_DIST_DIR=${STATS_DIST_DIR}"
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${byproducts})
  foreach(pair ${ARG_TARGETS})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 file)
    if(file MATCHES "\\.dll$")
      add_library(${name} SHARED IMPORTED GLOBAL)
    else()
      add_executable(${name} IMPORTED GLOBAL)
    endif()
    set_target_properties(${name} PROPERTIES
      IMPORTED_LOCATION "${STATS_DIST_DIR}/${file}")
    add_dependencies(${name} shipped)
  endforeach()
endfunction()
