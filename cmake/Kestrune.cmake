# Helpers shared by the subsystem folders.

# kestrune_add_test(<name> [GUI|WIDGETS] SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest program per source folder, written to the program folder
# and registered with CTest. The program's main() creates a core, GUI or
# widgets application; widget tests run on the offscreen platform.
function(kestrune_add_test name)
  cmake_parse_arguments(ARG "GUI;WIDGETS" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    set(test_main kestrune_test_main_widgets)
  elseif(ARG_GUI)
    set(test_main kestrune_test_main_gui)
  else()
    set(test_main kestrune_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${test_main} kestrune_test_support
                        GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KESTRUNE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${KESTRUNE_BIN_DIR}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${labels}")
endfunction()

# kestrune_add_bench(<name> SOURCES ... LIBS ...)
# Benchmarks are built with the tests but never run by CI.
function(kestrune_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
