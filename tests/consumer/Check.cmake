# Installs the main build into a fresh prefix, then configures, builds and runs the consumer project
# against that prefix only. Run by the "consumer" test (see CMakeLists.txt).
cmake_policy(VERSION 3.25)
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "consumer check: `${command}` failed (${rc})")
  endif()
endfunction()

step(${CMAKE_COMMAND} --install ${MOLVAN_BUILD_DIR} --prefix ${prefix})

# A host's include path gets molvan/ and nothing else of ours.
file(GLOB top RELATIVE ${prefix}/include ${prefix}/include/*)
if(NOT top STREQUAL "molvan")
  message(FATAL_ERROR "consumer check: the installed include folder holds ${top}, not molvan/ alone")
endif()

set(launcher)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
# Only the prefix: no package registry, so the build tree cannot stand in for the installed package.
step(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${build} -G ${CMAKE_GENERATOR}
  -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} ${launcher}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
step(${CMAKE_COMMAND} --build ${build})
step(${build}/molvan-consumer --check)

# The public header costs a host file little more than Qt Widgets and the standard headers it names, and
# reaches nothing under molvan/ but the public headers.
set(preprocessed ${build}/CMakeFiles/molvan-consumer-preprocessed.dir/lean)
file(GLOB header_text ${preprocessed}/Header.cpp.o)
file(GLOB baseline_text ${preprocessed}/Baseline.cpp.o)
if(NOT header_text OR NOT baseline_text)
  message(FATAL_ERROR "consumer check: no preprocessed texts in ${preprocessed}")
endif()
# Lines as `wc -l` counts them: newlines.
function(count_lines file out)
  file(READ ${file} text)
  string(REGEX REPLACE "[^\n]" "" newlines "${text}")
  string(LENGTH "${newlines}" count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()
count_lines(${header_text} header_count)
count_lines(${baseline_text} baseline_count)
math(EXPR limit "${baseline_count} + ${baseline_count} / 20")
message(STATUS "consumer check: <molvan/Checkout.h> preprocesses to ${header_count} lines, "
  "<QWidget> and the standard headers to ${baseline_count} (at most ${limit})")
if(header_count GREATER limit)
  message(FATAL_ERROR "consumer check: the public header costs more than 5% over its baseline")
endif()
file(READ ${header_text} text)
string(REGEX MATCHALL "# [0-9]+ \"[^\"\n]*include/molvan/[^\"\n]*\"" reached "${text}")
list(REMOVE_DUPLICATES reached)
if(NOT reached)
  message(FATAL_ERROR "consumer check: the preprocessed header shows no public header")
endif()
foreach(marker ${reached})
  if(NOT marker MATCHES "include/molvan/[^/\"]+\\.h\"$")
    message(FATAL_ERROR "consumer check: the public header reaches ${marker}")
  endif()
endforeach()
string(FIND "${text}" "nlohmann" third_party)
if(NOT third_party EQUAL -1)
  message(FATAL_ERROR "consumer check: the public header reaches nlohmann/json")
endif()

# The README's host example is main.cpp, word for word: the block of C++ under "Using it from a host app".
file(READ ${README} readme)
string(FIND "${readme}" "## Using it from a host app" section)
string(SUBSTRING "${readme}" ${section} -1 readme)
string(FIND "${readme}" "```cpp\n" open)
if(open EQUAL -1)
  message(FATAL_ERROR "consumer check: the README's host section has no C++ block")
endif()
math(EXPR open "${open} + 7")
string(SUBSTRING "${readme}" ${open} -1 readme)
string(FIND "${readme}" "```" close)
string(SUBSTRING "${readme}" 0 ${close} example)
file(READ ${CONSUMER_SOURCE_DIR}/main.cpp program)
if(NOT example STREQUAL program)
  message(FATAL_ERROR "consumer check: the README's host example and tests/consumer/main.cpp differ")
endif()

# The host does not link Qt WebEngine; the web engine module is installed beside the library, and the
# host's run path, where the checkout looks for it, holds that folder.
step(${CMAKE_COMMAND} -DPROGRAMS=${build}/molvan-consumer -P ${MOLVAN_SOURCE_DIR}/cmake/CheckWebEngineNotLinked.cmake)
if(MOLVAN_HAVE_WEBENGINE)
  file(GLOB module ${prefix}/lib*/libmolvan_webengine.so)
  if(NOT module)
    message(FATAL_ERROR "consumer check: no libmolvan_webengine.so installed beside the library in ${prefix}")
  endif()
  get_filename_component(module_dir ${module} DIRECTORY)
  execute_process(COMMAND readelf -d ${build}/molvan-consumer OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  string(FIND "${dynamic}" "${module_dir}" on_run_path)
  if(NOT rc EQUAL 0 OR on_run_path EQUAL -1)
    message(FATAL_ERROR "consumer check: the host's run path does not hold ${module_dir}:\n${dynamic}")
  endif()
endif()

# The installed archive is large; nothing needs it once the check has passed.
file(REMOVE_RECURSE ${WORK_DIR})
