// Runs a WASI (preview 1) command module in the page: arguments, standard
// input from a string, standard output and error captured, the exit status.
// Hand-written because browsers have no WASI of their own, and only this much
// of it: no files, no preopened folders, no environment. A classic script
// (no import or export), so that the page also works opened as a file, where
// Chromium refuses module scripts; node's tests load it the same way. The
// page starts its worker from this function's own source (install).
(function install(root) {
  'use strict';

  const ERRNO_SUCCESS = 0;
  const ERRNO_BADF = 8;
  const ERRNO_NOSYS = 52;
  const ERRNO_SPIPE = 70;

  // Thrown by proc_exit to leave the module at once, as exit() would.
  class ProcExit {
    constructor(status) {
      this.status = status;
    }
  }

  function concat(chunks) {
    const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // Runs the compiled module once, as a command: a fresh instance, so that a
  // run never sees what an earlier one left in memory. Resolves to
  // { status, stdout, stderr } (texts) with stdoutBytes, stderrBytes.
  // options.stdout, where given, is handed each write to standard output as
  // it is made, which then is not kept: a long run's first lines are read
  // before the rest are written.
  async function runCommand(module, options) {
    const args = (options && options.args) || ['program'];
    const onStdout = options && options.stdout;
    const stdin = new TextEncoder().encode((options && options.stdin) || '');
    let stdinAt = 0;
    const output = { 1: [], 2: [] };
    let memory = null;
    const view = () => new DataView(memory.buffer);
    const bytes = () => new Uint8Array(memory.buffer);

    // Each iovec is { buf: u32, buf_len: u32 }.
    function forEachIovec(iovs, count, visit) {
      let total = 0;
      for (let i = 0; i < count; ++i) {
        const buf = view().getUint32(iovs + i * 8, true);
        const len = view().getUint32(iovs + i * 8 + 4, true);
        const done = visit(buf, len);
        total += done;
        if (done < len) {
          break;
        }
      }
      return total;
    }

    const encodedArgs = args.map((arg) => new TextEncoder().encode(arg + '\0'));
    const wasi = {
      args_sizes_get(argcOut, sizeOut) {
        view().setUint32(argcOut, encodedArgs.length, true);
        view().setUint32(sizeOut, encodedArgs.reduce((sum, arg) => sum + arg.length, 0), true);
        return ERRNO_SUCCESS;
      },
      args_get(argvOut, bufOut) {
        encodedArgs.forEach((arg, i) => {
          view().setUint32(argvOut + i * 4, bufOut, true);
          bytes().set(arg, bufOut);
          bufOut += arg.length;
        });
        return ERRNO_SUCCESS;
      },
      environ_sizes_get(countOut, sizeOut) {
        view().setUint32(countOut, 0, true);
        view().setUint32(sizeOut, 0, true);
        return ERRNO_SUCCESS;
      },
      environ_get() {
        return ERRNO_SUCCESS;
      },
      fd_read(fd, iovs, count, readOut) {
        if (fd !== 0) {
          return ERRNO_BADF;
        }
        const read = forEachIovec(iovs, count, (buf, len) => {
          const part = stdin.subarray(stdinAt, stdinAt + len);
          bytes().set(part, buf);
          stdinAt += part.length;
          return part.length;
        });
        view().setUint32(readOut, read, true);
        return ERRNO_SUCCESS;
      },
      fd_write(fd, iovs, count, writtenOut) {
        if (!output[fd]) {
          return ERRNO_BADF;
        }
        const written = forEachIovec(iovs, count, (buf, len) => {
          const part = bytes().slice(buf, buf + len);
          if (fd === 1 && onStdout) {
            onStdout(part);
          } else {
            output[fd].push(part);
          }
          return len;
        });
        view().setUint32(writtenOut, written, true);
        return ERRNO_SUCCESS;
      },
      // The standard streams are character devices that cannot seek.
      fd_fdstat_get(fd, statOut) {
        if (fd > 2) {
          return ERRNO_BADF;
        }
        bytes().fill(0, statOut, statOut + 24);
        view().setUint8(statOut, 2);
        return ERRNO_SUCCESS;
      },
      fd_seek(fd) {
        return fd > 2 ? ERRNO_BADF : ERRNO_SPIPE;
      },
      fd_close(fd) {
        return fd > 2 ? ERRNO_BADF : ERRNO_SUCCESS;
      },
      // No preopened folders: the program sees no files at all.
      fd_prestat_get() {
        return ERRNO_BADF;
      },
      clock_time_get(id, precision, timeOut) {
        view().setBigUint64(timeOut, BigInt(Date.now()) * 1000000n, true);
        return ERRNO_SUCCESS;
      },
      random_get(buf, len) {
        crypto.getRandomValues(bytes().subarray(buf, buf + len));
        return ERRNO_SUCCESS;
      },
      proc_exit(status) {
        throw new ProcExit(status);
      },
    };

    // Whatever else the module imports from WASI is there and says "not
    // supported", so that a module that asks for more still starts.
    const imports = { wasi_snapshot_preview1: {} };
    for (const entry of WebAssembly.Module.imports(module)) {
      if (entry.module === 'wasi_snapshot_preview1' && entry.kind === 'function') {
        imports.wasi_snapshot_preview1[entry.name] = wasi[entry.name] || (() => ERRNO_NOSYS);
      }
    }
    const instance = await WebAssembly.instantiate(module, imports);
    memory = instance.exports.memory;
    let status = 0;
    try {
      instance.exports._start();
    } catch (error) {
      if (!(error instanceof ProcExit)) {
        // A trap says which run it ended and, where the engine tells, the
        // module's function it was in: one seen once can then be found.
        const frame = String(error.stack).split('\n').find((line) => line.includes('wasm-function'));
        error.message += ` (the run of ${args.join(' ')}${frame ? ', in ' + frame.trim() : ''})`;
        throw error;
      }
      status = error.status;
    }
    const stdoutBytes = concat(output[1]);
    const stderrBytes = concat(output[2]);
    const decoder = new TextDecoder();
    return {
      status,
      stdout: decoder.decode(stdoutBytes),
      stderr: decoder.decode(stderrBytes),
      stdoutBytes,
      stderrBytes,
    };
  }

  // The module as the build embeds it in explain_web.wasm.js (a file://
  // page cannot fetch() it): gzip-compressed, in base64. Resolves to the
  // compiled module.
  async function compileEmbedded(text) {
    const packed = Uint8Array.from(atob(text), (char) => char.charCodeAt(0));
    const bytes = new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip')));
    return WebAssembly.compile(await bytes.arrayBuffer());
  }

  root.SliceWasi = { runCommand, compileEmbedded, install };
})(typeof window !== 'undefined' ? window : globalThis);
