# Installs the headers a host includes: the public ones in include/molvan/ and every library header they
# reach (and nothing else), so that a host's include path receives molvan/ only, never the library's
# generic folders (platform/, ui/, ...). The library's own headers go to molvan/detail/<folder>/ and every
# quoted include among them is rewritten to that path.
#
# Runs at install time (install(SCRIPT)), so it always reads the sources as they are. In:
#   MOLVAN_SOURCE_DIR    the source tree
#   MOLVAN_STAGING_DIR   a folder of the build tree for the rewritten copies
#   MOLVAN_INCLUDE_DIR   the include folder under the install prefix (relative to it, or absolute)

cmake_policy(VERSION 3.25)

# Where a header's quoted include is found, the way the compiler finds it in the library's own build: next
# to the including header first, then from src/ (the layers' folders), then from include/.
function(molvan_resolve_include includer name out)
  get_filename_component(here "${includer}" DIRECTORY)
  foreach(candidate "${here}/${name}" "${MOLVAN_SOURCE_DIR}/src/${name}" "${MOLVAN_SOURCE_DIR}/include/${name}")
    get_filename_component(candidate "${candidate}" ABSOLUTE)
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      set(${out} "${candidate}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The installed path of a header, relative to the include folder.
function(molvan_installed_path header out)
  file(RELATIVE_PATH from_include "${MOLVAN_SOURCE_DIR}/include" "${header}")
  if(NOT from_include MATCHES "^\\.\\./")
    set(${out} "${from_include}" PARENT_SCOPE)
    return()
  endif()
  file(RELATIVE_PATH from_src "${MOLVAN_SOURCE_DIR}/src" "${header}")
  set(${out} "molvan/detail/${from_src}" PARENT_SCOPE)
endfunction()

# A function, so that its variables stay out of the install script that includes this one.
function(molvan_install_public_headers)
  # (file(INSTALL) adds DESTDIR itself.)
  if(IS_ABSOLUTE "${MOLVAN_INCLUDE_DIR}")
    set(destination "${MOLVAN_INCLUDE_DIR}")
  else()
    set(destination "${CMAKE_INSTALL_PREFIX}/${MOLVAN_INCLUDE_DIR}")
  endif()

  file(GLOB pending "${MOLVAN_SOURCE_DIR}/include/molvan/*.h")
  set(done)
  file(REMOVE_RECURSE "${MOLVAN_STAGING_DIR}")
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST done)
      continue()
    endif()
    list(APPEND done "${header}")

    file(READ "${header}" text)
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" directives "${text}")
    list(REMOVE_DUPLICATES directives)
    foreach(directive ${directives})
      string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([^\"]+)\"$" "\\1" name "${directive}")
      molvan_resolve_include("${header}" "${name}" found)
      if(NOT found)
        message(FATAL_ERROR "${header} includes \"${name}\", which is not a header of the library")
      endif()
      list(APPEND pending "${found}")
      molvan_installed_path("${found}" installed)
      string(REPLACE "${directive}" "#include \"${installed}\"" text "${text}")
    endforeach()

    molvan_installed_path("${header}" installed)
    file(WRITE "${MOLVAN_STAGING_DIR}/${installed}" "${text}")
  endwhile()

  file(INSTALL "${MOLVAN_STAGING_DIR}/" DESTINATION "${destination}")
endfunction()

molvan_install_public_headers()
