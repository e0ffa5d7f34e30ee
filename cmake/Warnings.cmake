option(MOLVAN_WERROR "Treat the compiler's warnings on our own code as errors" OFF)

function(molvan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
  if(MOLVAN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
