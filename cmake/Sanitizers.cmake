if(MOLVAN_SANITIZE)
  # Everything we build (library, tests, sandbox) is instrumented; Qt itself is not, which is fine for ASan.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables are all a sanitizer report needs; full debug info made every test program a few hundred
  # megabytes, and a work tree's build several gigabytes.
  add_compile_options($<$<CONFIG:Debug>:-g1>)
  # -O1, as the sanitizers' own guides advise: the checks stay, while the unoptimised code's spills and
  # per-call-site check data doubled every object and program (the build was near ten gigabytes), and
  # the suite runs faster.
  add_compile_options($<$<CONFIG:Debug>:-O1>)
endif()
