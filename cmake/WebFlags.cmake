# The browser build's code generation, chosen by measuring the game in headless Chromium (the
# frame and a level's opening, web/tests/bench.mjs); every flag of the kind is here.
#  - Exceptions as WebAssembly's own: the JSON readers catch the parser's errors, and with
#    emscripten's JavaScript exceptions every call that may throw inside a try goes out to
#    JavaScript and back.
#  - SIMD: every phone browser that runs WebGL2 runs it; the compiler vectorises loops with it
#    (no reordering of floating-point sums, so the game's figures are the same).
#  - The optimisation level, for the compiler and for the link's own passes.
set(SCOOP_WEB_OPT "-O3" CACHE STRING "optimisation level of the browser build")
set(SCOOP_WEB_EXCEPTIONS "wasm" CACHE STRING "exceptions in the browser build: wasm or js")
option(SCOOP_WEB_SIMD "WebAssembly SIMD in the browser build" ON)

if(SCOOP_WEB_EXCEPTIONS STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
else()
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
if(SCOOP_WEB_SIMD)
  add_compile_options(-msimd128)
  add_link_options(-msimd128)
endif()
# After the build type's own level, so this one is the one in force.
add_compile_options(${SCOOP_WEB_OPT})
add_link_options(${SCOOP_WEB_OPT})
