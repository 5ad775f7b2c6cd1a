# Helpers that keep the per-subsystem CMakeLists files short and the core free of Qt.

set(QUARVEL_CORE_LIBRARIES "" CACHE INTERNAL "")

# quarvel_core_library(NAME DEPENDS lib...): a static library from every .cpp of the current folder.
function(quarvel_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
  if(ARG_SOURCES OR "SOURCES" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} ${ARG_DEPENDS})
  if(sources)
    target_compile_options(${name} PRIVATE -Wall -Wextra)
  endif()
  set(QUARVEL_CORE_LIBRARIES ${QUARVEL_CORE_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# The core must build without Qt or curl: fail the configure step when any core library
# reaches either through its link line.
function(quarvel_assert_core_is_pure)
  foreach(lib IN LISTS QUARVEL_CORE_LIBRARIES)
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${lib} LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "Qt|CURL|curl")
        message(FATAL_ERROR "${lib} links ${link}: the core must stay free of Qt and curl")
      endif()
    endforeach()
  endforeach()
endfunction()

# quarvel_test(NAME LIBS ... [PROPERTIES ...]): one GoogleTest program registered with CTest;
# PROPERTIES are test properties of each of its tests.
function(quarvel_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/test_environment.cpp)
  target_compile_definitions(${name} PRIVATE
    QUARVEL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data" QUARVEL_TEST_HOME_DIR="${QUARVEL_OUTPUT_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${ARG_PROPERTIES})
endfunction()
