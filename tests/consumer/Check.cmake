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
step(${build}/molvan-consumer)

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
