# Sanitizer builds. Every target of the tree gets the flags, so a report anywhere in our
# code stops the run: undefined behaviour aborts instead of printing and going on.
set(quelta_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)

if(QUELTA_SANITIZE)
  add_compile_options(${quelta_sanitizers} -fno-omit-frame-pointer)
  add_link_options(${quelta_sanitizers})
endif()

if(QUELTA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUELTA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # The libraries are instrumented for coverage; only the fuzz targets link libFuzzer.
  add_compile_options(${quelta_sanitizers} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(${quelta_sanitizers})
endif()
