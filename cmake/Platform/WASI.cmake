# What CMake 3.25 does not know of WASI, which it reads for CMAKE_SYSTEM_NAME
# WASI once the toolchain (wasm32-wasi.cmake) has put cmake/ on
# CMAKE_MODULE_PATH: programs are .wasm command modules, always static.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
