# Writes a WebAssembly module into a classic script, so that the page loads it
# from a file:// address too, where Chromium's fetch() fails. In hex, as CMake
# reads a file: under gzip it packs smaller than base64, whose characters do
# not line up with the module's bytes.
#
# Usage: cmake -DWASM=<file> -DSCRIPT=<file.js> -DNAME=<global> -P embed_wasm.cmake
file(READ ${WASM} hex HEX)
file(WRITE ${SCRIPT} "// Made by the build: the WebAssembly module, in hex.\nwindow.${NAME} = '${hex}';\n")
