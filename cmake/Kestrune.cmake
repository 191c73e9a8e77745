# Helpers shared by the subsystem folders.

# kestrune_add_test(<name> [GUI|WIDGETS] [SANITIZE] SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest program per source folder, written to the program folder
# and registered with CTest. The program's main() creates a core, GUI or
# widgets application; widget tests run on the offscreen platform.
# The test command builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, so every test program runs under them; the
# SANITIZE keyword is accepted and marks programs that must stay clean even
# when built alone with KESTRUNE_SANITIZE.
function(kestrune_add_test name)
  cmake_parse_arguments(ARG "GUI;WIDGETS;SANITIZE" "" "SOURCES;LIBS;LABELS" ${ARGN})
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
  if(ARG_SANITIZE)
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_SANITIZED_TESTS ${name})
  endif()
endfunction()

# kestrune_add_bench(<name> SOURCES ... LIBS ...)
# Benchmarks are built with the tests but never run by CI.
function(kestrune_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# kestrune_add_fuzzer(<name> SOURCES ... LIBS ...)
# A libFuzzer target, built only with KESTRUNE_FUZZ=ON (clang). The test
# command runs each for a short smoke time; corpus/<name>/ beside the sources
# holds the seeds and the inputs that once crashed, which always run first.
function(kestrune_add_fuzzer name)
  if(NOT KESTRUNE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY KESTRUNE_FUZZERS
               "${name}|${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}")
endfunction()

# Writes the list of fuzzers the test command runs.
function(kestrune_write_lists)
  get_property(fuzzers GLOBAL PROPERTY KESTRUNE_FUZZERS)
  string(REPLACE ";" "\n" fuzzers_text "${fuzzers}")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "${fuzzers_text}\n")
  set(fuzz_targets)
  foreach(entry IN LISTS fuzzers)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 target)
    list(APPEND fuzz_targets ${target})
  endforeach()
  if(fuzz_targets)
    add_custom_target(fuzzers DEPENDS ${fuzz_targets})
  endif()
endfunction()
