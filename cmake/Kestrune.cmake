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
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# kestrune_add_fuzzer(<name> SOURCES ... LIBS ...)
# A libFuzzer target, built only with KESTRUNE_FUZZ=ON (clang). The test
# command runs each for a short smoke time; corpus/<name>/ beside the sources
# holds a few named seeds (written by make_seeds.sh there), which always run
# first. What the fuzzer generates is not kept; an input that once crashed
# becomes a named seed and a row of the unit's tests.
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

# Precompiled headers: the Qt and standard headers nearly every file
# includes, parsed once per target instead of once per file. Targets with a
# single source gain nothing and are left alone.
set(KESTRUNE_PCH_CORE
  <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QString> <QStringList> <QVariant>
  <algorithm> <array> <cmath> <functional> <memory> <optional> <string> <vector>)
set(KESTRUNE_PCH_WIDGETS <QWidget> <QDialog> <QLabel> <QComboBox> <QListWidget> <QPushButton>)
set(KESTRUNE_PCH_TESTS <gtest/gtest.h>)

function(kestrune_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kestrune_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(kestrune_apply_pch)
  kestrune_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY" AND NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count LESS 3)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    set(headers ${KESTRUNE_PCH_CORE})
    if(libs MATCHES "Widgets|_forms|test_main_widgets")
      list(APPEND headers ${KESTRUNE_PCH_WIDGETS})
    endif()
    if(t MATCHES "_tests$")
      list(APPEND headers ${KESTRUNE_PCH_TESTS})
    endif()
    target_precompile_headers(${t} PRIVATE ${headers})
  endforeach()
endfunction()
