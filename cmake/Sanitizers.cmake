if(MOLVAN_SANITIZE)
  # Everything we build (library, tests, sandbox) is instrumented; Qt itself is not, which is fine for ASan.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
