# Fails when a source file is not laid out as .clang-format says.
#   cmake -DSOURCE_ROOT=<checkout> -DCLANG_FORMAT=<clang-format> -P check_format.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE files ${SOURCE_ROOT}/src/*.h ${SOURCE_ROOT}/src/*.cpp
     ${SOURCE_ROOT}/tests/*.h ${SOURCE_ROOT}/tests/*.cpp
     ${SOURCE_ROOT}/fuzz/*.h ${SOURCE_ROOT}/fuzz/*.cpp
     ${SOURCE_ROOT}/tools/*.h ${SOURCE_ROOT}/tools/*.cpp)
list(FILTER files EXCLUDE REGEX "/tests/tree/fixture_")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${files} RESULT_VARIABLE status)
list(LENGTH files checked)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "files not formatted (run clang-format -i on them)")
endif()
message(STATUS "${checked} files formatted")
