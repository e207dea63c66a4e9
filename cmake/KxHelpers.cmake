# kx_glob_sources(VAR DIR [RECURSE]) collects the C++ sources of a folder.
# Globbing with CONFIGURE_DEPENDS lets a new file join its library without
# touching the CMake lists.
function(kx_glob_sources var dir)
  if(ARGN STREQUAL "RECURSE")
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  else()
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# kx_add_test_binary(NAME SOURCES... LIBS ...) builds one GoogleTest binary
# and registers each of its tests with CTest.
function(kx_add_test_binary name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main kx_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300
                       ENVIRONMENT "KX_SOURCE_DIR=${PROJECT_SOURCE_DIR};KX_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# kx_add_library(NAME DIR [RECURSE] [LIBS ...]) makes a static library of the
# folder's sources (an interface library while the folder has none yet), with
# the project root as include root: includes read "platform/variant/variant.h".
function(kx_add_library name dir)
  cmake_parse_arguments(L "RECURSE" "" "LIBS;EXCLUDE" ${ARGN})
  if(L_RECURSE)
    kx_glob_sources(srcs "${dir}" RECURSE)
  else()
    kx_glob_sources(srcs "${dir}")
  endif()
  foreach(pattern IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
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

# Adds each listed subfolder that has a CMakeLists.txt of its own.
function(kx_add_subdirs)
  foreach(sub IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt")
      add_subdirectory(${sub})
    endif()
  endforeach()
endfunction()
