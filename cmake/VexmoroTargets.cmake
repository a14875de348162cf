# Helpers shared by every folder's CMakeLists.txt.

# A library of the core (charart, anigif/*). It may link only other core
# libraries and the standard library; the check runs once the whole tree is read.
function(vexmoro_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY VEXMORO_CORE_LIBRARIES ${name})
endfunction()

function(_vexmoro_collect_links target out)
  set(seen ${${out}})
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(item IN LISTS direct iface)
    if(NOT item OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
      _vexmoro_collect_links(${item} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_vexmoro_check_core_libraries)
  get_property(cores GLOBAL PROPERTY VEXMORO_CORE_LIBRARIES)
  foreach(core IN LISTS cores)
    set(links "")
    _vexmoro_collect_links(${core} links)
    foreach(item IN LISTS links)
      if(item MATCHES "Qt|qt")
        message(FATAL_ERROR "${core} is a core library and must not link ${item}")
      endif()
      if(TARGET ${item})
        get_property(is_core GLOBAL PROPERTY VEXMORO_CORE_LIBRARIES)
        if(NOT item IN_LIST is_core)
          message(FATAL_ERROR "${core} may link only core libraries, not ${item}")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vexmoro_check_core_libraries)

# One test executable per library, run by CTest. GUI tests use Qt's offscreen platform.
function(vexmoro_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VEXMORO_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Fixtures beside the tests and the shared test data next to the source
  # tree, found wherever the test binary runs from.
  target_compile_definitions(${name} PRIVATE
    VEXMORO_TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata"
    VEXMORO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
