// Runs a WASI command module under node, as a program would run: its
// arguments, standard streams, environment and current folder (for relative
// file names) are node's own, its exit status is the module's. Started by CMake as the wasm build's emulator, with
// --disable-warning=ExperimentalWarning so that node's note on its WASI does
// not land on the program's standard error.
//
// Usage: node --disable-warning=ExperimentalWarning wasi-run.mjs PROGRAM.wasm [ARG...]
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: process.env, returnOnExit: true,
  preopens: { '.': process.cwd() } });
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
