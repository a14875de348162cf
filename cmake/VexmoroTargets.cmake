# Helpers shared by every folder's CMakeLists.txt.

# A library of the core (charart, anigif/*, core/*, the Qt-free tools). It may
# link only other core libraries and the standard library; the check runs once
# the whole tree is read.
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

# The rooms whose path says they link no Qt: every library in them is a core
# library, and every program but a test links no Qt.
set(VEXMORO_QT_FREE_ROOMS charart anigif core tools/anigif tools/convert)

function(_vexmoro_collect_directories dir out)
  set(found ${${out}} ${dir})
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _vexmoro_collect_directories(${subdirectory} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_vexmoro_check_qt_free_rooms)
  list(JOIN VEXMORO_QT_FREE_ROOMS "|" rooms)
  get_property(cores GLOBAL PROPERTY VEXMORO_CORE_LIBRARIES)
  set(directories "")
  _vexmoro_collect_directories(${CMAKE_SOURCE_DIR} directories)
  foreach(dir IN LISTS directories)
    file(RELATIVE_PATH room ${CMAKE_SOURCE_DIR} ${dir})
    if(NOT room MATCHES "^(${rooms})(/|$)")
      continue()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(is_test ${target} VEXMORO_TEST)
      if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$" AND NOT target IN_LIST cores)
        message(FATAL_ERROR "${target} lies in ${room}, which links no Qt: make it a vexmoro_core_library")
      endif()
      if(type STREQUAL "EXECUTABLE" AND NOT is_test)
        set(links "")
        _vexmoro_collect_links(${target} links)
        foreach(item IN LISTS links)
          if(item MATCHES "Qt|qt")
            message(FATAL_ERROR "${target} lies in ${room}, which links no Qt, and must not link ${item}")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vexmoro_check_qt_free_rooms)

# One test executable per library, run by CTest. GUI tests use Qt's offscreen platform.
function(vexmoro_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VEXMORO_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  # Tests may check Qt-free code against Qt's own readers.
  set_target_properties(${name} PROPERTIES VEXMORO_TEST ON)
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
