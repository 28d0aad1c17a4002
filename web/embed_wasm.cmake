# Writes a WebAssembly module into a classic script, so that the page loads it
# from a file:// address too, where Chromium's fetch() fails. Compressed to
# gzip, then in base64 (wasi_shim.js, compileEmbedded, undoes both): served
# gzipped in turn, the script is then hardly larger than the module
# compressed, where hex was a tenth larger than it gzipped. zopfli writes the
# gzip format a twentieth smaller than gzip -9 does, with no file name and no
# time in it, so that a rebuild writes the same bytes.
#
# Usage: cmake -DWASM=<file> -DSCRIPT=<file.js> -DNAME=<global>
#              -DZOPFLI=<zopfli> -DBASE64=<base64> -P embed_wasm.cmake
execute_process(
    COMMAND ${ZOPFLI} --gzip -c ${WASM}
    COMMAND ${BASE64}
    OUTPUT_VARIABLE text
    COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" "" text "${text}")
file(WRITE ${SCRIPT} "// Made by the build: the WebAssembly module, gzip-compressed, in base64.\nwindow.${NAME} = '${text}';\n")
