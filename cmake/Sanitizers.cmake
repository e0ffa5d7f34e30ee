if(MOLVAN_SANITIZE)
  # Everything we build (library, tests, sandbox) is instrumented; Qt itself is not, which is fine for ASan.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables are all a sanitizer report needs; full debug info made every test program a few hundred
  # megabytes, and a work tree's build several gigabytes.
  add_compile_options($<$<CONFIG:Debug>:-g1>)
endif()
