# The build's recipes, one per kind of target. Every folder with sources is
# one target, made by one of these in the folder's own CMakeLists.txt; a
# recipe reads only the folder it is called in, so a new file joins its
# folder's target without touching the lists, and no target takes sources
# from another folder.
#
#   kx_add_library(NAME [LIBS ...] [SOURCES ...])      a static library
#   kx_plugin_library(TARGET NAME [CORE LIBRARY] [INSTALL] [LIBS ...])
#                                                       a plug-in for the host
#   kx_add_test_binary(NAME [LIBS ...] [SOURCES ...])   a GoogleTest binary
#
# Includes are read from the project root: "platform/variant/variant.h".

# The .cpp files of the calling folder (not of its subfolders).
function(kx_folder_sources var)
  file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(${var} ${found} PARENT_SCOPE)
endfunction()

function(kx_reject_extra_arguments recipe)
  if(ARGN)
    message(FATAL_ERROR "${recipe}: unexpected arguments '${ARGN}'. A recipe builds the folder it is "
                        "called in; give another folder its own CMakeLists.txt.")
  endif()
endfunction()

# kx_add_library(NAME [LIBS ...] [SOURCES ...]) makes a static library of the
# folder's .cpp files and any generated SOURCES (an interface library while
# the folder has none), linking LIBS publicly.
function(kx_add_library name)
  cmake_parse_arguments(L "" "" "LIBS;SOURCES" ${ARGN})
  kx_reject_extra_arguments(kx_add_library ${L_UNPARSED_ARGUMENTS})
  kx_folder_sources(srcs)
  list(APPEND srcs ${L_SOURCES})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LIBS} PRIVATE kx_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
endfunction()

# kx_plugin_library(TARGET NAME [CORE LIBRARY] [INSTALL] [LIBS ...]) makes a
# shared library that a host loads through RegisterPlugIn, with the link
# rules of cmake/KestrixPlugin.cmake. With CORE, the folder's sources form
# that static library (which unit tests and benchmarks link) and the plug-in
# is made of it; without, the folder's sources go into the plug-in itself.
# INSTALL puts it among the installed plug-ins (lib/kestrix/plugins/).
include("${CMAKE_CURRENT_LIST_DIR}/KestrixPlugin.cmake")
function(kx_plugin_library)
  cmake_parse_arguments(P "INSTALL" "TARGET;CORE" "LIBS" ${ARGN})
  kx_reject_extra_arguments(kx_plugin_library ${P_UNPARSED_ARGUMENTS})
  if(NOT P_TARGET)
    message(FATAL_ERROR "kx_plugin_library: TARGET is required")
  endif()
  if(P_CORE)
    kx_add_library(${P_CORE} LIBS kx_contract ${P_LIBS})
    set_target_properties(${P_CORE} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    # A shared library needs one source of its own even when all its code
    # comes from the libraries it links.
    set(srcs "${CMAKE_CURRENT_BINARY_DIR}/${P_TARGET}_plugin.cpp")
    file(CONFIGURE OUTPUT "${srcs}" CONTENT "// ${P_TARGET}: the plug-in made of ${P_CORE}.\n")
    set(libs ${P_CORE})
  else()
    kx_folder_sources(srcs)
    set(libs ${P_LIBS})
  endif()
  add_library(${P_TARGET} SHARED ${srcs})
  target_include_directories(${P_TARGET} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${P_TARGET} PRIVATE ${libs} kx_contract kx_warnings)
  kestrix_plugin_options(${P_TARGET})
  if(P_INSTALL)
    install(TARGETS ${P_TARGET} LIBRARY DESTINATION lib/kestrix/plugins)
  endif()
endfunction()

# kx_add_test_binary(NAME [LIBS ...] [SOURCES ...]) builds one GoogleTest
# binary of the folder's *_test.cpp files (or SOURCES) with the shared test
# support, and registers each of its tests with CTest.
function(kx_add_test_binary name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  kx_reject_extra_arguments(kx_add_test_binary ${T_UNPARSED_ARGUMENTS})
  set(srcs ${T_SOURCES})
  if(NOT srcs)
    file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kx_test_support GTest::gtest GTest::gmock GTest::gtest_main
                        kx_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300
                       ENVIRONMENT "KX_SOURCE_DIR=${PROJECT_SOURCE_DIR};KX_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
