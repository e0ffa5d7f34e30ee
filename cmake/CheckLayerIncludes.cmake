# The layers' rule, checked on the sources themselves: every quoted include in src/<layer>/ names a layer
# at or below <layer> (a layer is a folder of src/ or, for the sheet, of src/ui/: "ui/pages") or molvan/
# (the public headers, the vocabulary every layer shares with the host), and none climbs out of its folder
# with ".."; the public headers include one another only, so that nothing of src/ reaches a host. The
# include paths already make an upward include fail to compile; this also catches what the compiler cannot
# see: a "../../entry/X.h" (found next to the including file, whatever the include path), and an include
# in a branch this build's preprocessor skips. The modules opened on demand (MOLVAN_ON_DEMAND) sit beside
# the layers: each sees itself, the platform layer, whose interfaces it implements, and the public
# headers, and nothing else of the library.
#
#   cmake -DMOLVAN_SOURCE_DIR=<source tree> -DMOLVAN_LAYERS=platform,config,...,ui/pages,entry
#         -DMOLVAN_ON_DEMAND=webengine -P CheckLayerIncludes.cmake
cmake_policy(VERSION 3.25)

string(REPLACE "," ";" layers "${MOLVAN_LAYERS}")
string(REPLACE "," ";" on_demand "${MOLVAN_ON_DEMAND}")
set(visible)
set(faults)
foreach(layer ${layers} ${on_demand})
  if(layer IN_LIST on_demand)
    set(allowed platform ${layer} molvan)
  else()
    list(APPEND visible ${layer})
    set(allowed ${visible} molvan)
  endif()
  file(GLOB_RECURSE sources "${MOLVAN_SOURCE_DIR}/src/${layer}/*.h" "${MOLVAN_SOURCE_DIR}/src/${layer}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" directives REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(directive ${directives})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" name "${directive}")
      file(RELATIVE_PATH shown "${MOLVAN_SOURCE_DIR}" "${source}")
      # The layer the include names: the longest layer whose folder holds it, else its first folder.
      string(REGEX MATCH "^[^/]*" top "${name}")
      set(longest 0)
      foreach(candidate ${layers})
        string(LENGTH "${candidate}/" length)
        string(SUBSTRING "${name}" 0 ${length} head)
        if(head STREQUAL "${candidate}/" AND length GREATER longest)
          set(top ${candidate})
          set(longest ${length})
        endif()
      endforeach()
      get_filename_component(here "${source}" DIRECTORY)
      if(name MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND faults "${shown}: #include \"${name}\" leaves its folder")
      elseif(NOT EXISTS "${here}/${name}" AND NOT top IN_LIST allowed)
        list(APPEND faults "${shown}: #include \"${name}\" reaches above the ${layer} layer")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB public "${MOLVAN_SOURCE_DIR}/include/molvan/*.h")
foreach(header ${public})
  file(STRINGS "${header}" directives REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(directive ${directives})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" name "${directive}")
    file(RELATIVE_PATH shown "${MOLVAN_SOURCE_DIR}" "${header}")
    if(NOT name MATCHES "^molvan/[^/]+$" OR NOT EXISTS "${MOLVAN_SOURCE_DIR}/include/${name}")
      list(APPEND faults "${shown}: #include \"${name}\" is not a public header")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes that break the layers:\n  ${text}")
endif()
list(LENGTH visible count)
list(LENGTH on_demand modules)
message(STATUS "the includes of ${count} layers keep to the layers below them, and those of ${modules} modules opened on demand to the platform layer")
