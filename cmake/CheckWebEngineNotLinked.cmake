# Programs linked against the checkout do not link Qt WebEngine: the checkout opens its web engine module
# only when a web page is needed, so a host that never shows one never maps the engine. `ldd` lists what
# the dynamic loader maps at start-up, the libraries the programs need and theirs in turn.
#
#   cmake -DPROGRAMS=<program>,<program>... -P CheckWebEngineNotLinked.cmake
cmake_policy(VERSION 3.25)

string(REPLACE "," ";" programs "${PROGRAMS}")
if(NOT programs)
  message(FATAL_ERROR "no programs to check")
endif()
foreach(program ${programs})
  execute_process(COMMAND ldd ${program} OUTPUT_VARIABLE libraries ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd ${program} failed (${rc}): ${errors}")
  endif()
  if(NOT libraries MATCHES "libQt6Core")
    message(FATAL_ERROR "ldd ${program} lists no Qt at all; this check would see nothing:\n${libraries}")
  endif()
  string(REGEX MATCHALL "[^\n\t ]*(WebEngine|molvan_webengine)[^\n\t ]*" engine "${libraries}")
  if(engine)
    list(REMOVE_DUPLICATES engine)
    list(JOIN engine "\n  " shown)
    message(FATAL_ERROR "${program} maps the web engine at start-up:\n  ${shown}")
  endif()
  message(STATUS "${program}: no web engine among the libraries it maps at start-up")
endforeach()
