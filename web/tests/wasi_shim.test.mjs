// The page's WASI shim (web/wasi_shim.js) against node's own WASI: the same
// command module, run both ways, gives the same bytes and the same status.
// Run by ctest: node wasi_shim.test.mjs EXPECTED_OUTPUT PROGRAM.wasm... [SITE/explain_web.wasm.js]
// (the first program is slice_demo, whose output must also be EXPECTED_OUTPUT;
// explain_web, where it is one of them, runs as the page runs it, and writes
// each step as slice_explain --format=json+svg writes it, where that is one
// of them too; the site's script, where given, holds the same explain_web).
import assert from 'node:assert/strict';
import { readFileSync, mkdtempSync, openSync, closeSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { test } from 'node:test';
import { runInNewContext, runInThisContext } from 'node:vm';
import { WASI } from 'node:wasi';

const [expectedFile, ...files] = process.argv.slice(2);
const programs = files.filter((file) => file.endsWith('.wasm'));
const embedded = files.find((file) => file.endsWith('.wasm.js'));
runInThisContext(readFileSync(new URL('../wasi_shim.js', import.meta.url), 'utf8'));
const { runCommand, compileEmbedded } = globalThis.SliceWasi;

// node's WASI writes to real descriptors: standard input, output and error
// go through files in a folder of the test's own.
async function runUnderNode(module, args, stdin) {
  const folder = mkdtempSync(join(tmpdir(), 'wasi-shim-'));
  try {
    writeFileSync(join(folder, 'in'), stdin);
    const fds = ['in', 'out', 'err'].map((name, i) => openSync(join(folder, name), i === 0 ? 'r' : 'w'));
    const wasi = new WASI({
      version: 'preview1', args, env: {}, returnOnExit: true, stdin: fds[0], stdout: fds[1], stderr: fds[2],
    });
    const status = wasi.start(await WebAssembly.instantiate(module, wasi.getImportObject()));
    fds.forEach((fd) => closeSync(fd));
    return { status, stdout: readFileSync(join(folder, 'out')), stderr: readFileSync(join(folder, 'err')) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const cases = [
  // why: no arguments, as a user runs the demo
  { args: [], stdin: '' },
  // why: arguments and input reach the module, and a program that ignores them still prints the same
  { args: ['one', '--help', '', 'two words'], stdin: 'some input\n' },
];
// The page's own program, as the page runs it.
const pageRun = ['--format=json-lines', '--source-name=script', '-'];
const pageCases = [
  // why: the shipped scripts' texts, which the page offers
  { args: ['--list-scripts', '--format=json'], stdin: '' },
  // why: the demo's run, every step with its picture
  { args: ['--format=json-lines', '--script=demo_run'], stdin: '' },
  // why: a script on standard input, longer than one read, that stops on an error (status 1)
  { args: pageRun, stdin: `# ${'x'.repeat(5000)}\nlist = MakeList "a"\nshort = Prefix list 2\n` },
  // why: a script that does not read (status 2), its message on standard output
  { args: pageRun, stdin: 'PrintLine "open' },
];

// slice_explain's JSON, which has no colour, whatever the shim says of a terminal.
const explainCases = [
  // why: the document the page reads, every step with its picture
  { args: ['--format=json+svg'], stdin: '' },
  // why: a script on standard input that stops on an error
  { args: ['--format=json', '-'], stdin: 'list = MakeList "a"\nshort = Prefix list 2\n' },
];
const casesOf = { 'explain_web.wasm': pageCases, 'slice_explain.wasm': explainCases };

for (const program of programs) {
  const module = await WebAssembly.compile(readFileSync(program));
  for (const { args, stdin } of casesOf[basename(program)] || cases) {
    test(`${program} ${JSON.stringify(args)}`, async () => {
      const argv = [program, ...args];
      const shim = await runCommand(module, { args: argv, stdin });
      const node = await runUnderNode(module, argv, stdin);
      assert.equal(shim.status, node.status);
      assert.deepEqual(Buffer.from(shim.stdoutBytes), node.stdout);
      assert.deepEqual(Buffer.from(shim.stderrBytes), node.stderr);
      if (program === programs[0]) {
        assert.deepEqual(Buffer.from(shim.stdoutBytes), readFileSync(expectedFile));
        assert.equal(shim.status, 0);
      }
    });
  }
}

// A module that traps (its _start loads from past its one page): the
// failure names the run and where in the module it stopped.
test('a trap says which run it ended, and where', async () => {
  const trapping = await WebAssembly.compile(new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x04, 0x01, 0x60, 0x00, 0x00, 0x03, 0x02, 0x01, 0x00,
    0x05, 0x03, 0x01, 0x00, 0x01, 0x07, 0x13, 0x02, 0x06, ...Buffer.from('memory'), 0x02, 0x00,
    0x06, ...Buffer.from('_start'), 0x00, 0x00, 0x0a, 0x0a, 0x01, 0x08, 0x00, 0x41, 0x7f, 0x28, 0x02, 0x00, 0x1a, 0x0b,
  ]));
  await assert.rejects(runCommand(trapping, { args: ['trapping', '--format=json'] }), (error) => {
    assert.ok(error instanceof WebAssembly.RuntimeError);
    assert.match(error.message, /\(the run of trapping --format=json, in .*wasm-function\[0\]/);
    return true;
  });
});

// The page reads the document slice_explain writes: the same bytes for a
// shipped script, and for a script of the page's the same steps and error,
// which slice_explain names by its file.
const explainWeb = programs.find((program) => basename(program) === 'explain_web.wasm');
const sliceExplain = programs.find((program) => basename(program) === 'slice_explain.wasm');
if (explainWeb && sliceExplain) {
  const [web, native] = await Promise.all([explainWeb, sliceExplain].map(
    async (program) => WebAssembly.compile(readFileSync(program))));
  const run = async (module, args, stdin = '') => {
    const result = await runCommand(module, { args, stdin });
    return { status: result.status, stdout: Buffer.from(result.stdoutBytes).toString() };
  };
  const stepMembers = ['index', 'count', 'code', 'printed', 'narration', 'frames', 'blocks', 'written', 'reclaimed',
    'reclaimedOnReturn', 'questions', 'lineQuestion'];
  const pageMembers = ['svg', 'width', 'height', 'text', 'position', 'heading', 'alt', 'printedLine'];
  // The page's stream, a JSON object a line: its steps, each as slice_explain's
  // JSON document has it (with the page's members taken out), and its end.
  const linesOf = (stdout) => {
    const lines = stdout.split('\n');
    assert.equal(lines.pop(), '', 'the stream ends its last line');
    const objects = lines.map((line) => JSON.parse(line));
    const end = objects.pop();
    assert.deepEqual(Object.keys(end), ['end']);
    assert.ok(objects.every((object) => Object.keys(object).join() === 'step'));
    const steps = objects.map((object) => object.step);
    const shown = steps.map((step) => Object.fromEntries(pageMembers.map((key) => [key, step[key]])));
    steps.forEach((step) => pageMembers.forEach((key) => delete step[key]));
    return { steps, shown, end: end.end };
  };
  const listed = JSON.parse((await run(web, ['explain_web', '--list-scripts', '--format=json'])).stdout);
  const cases = [...listed.scripts.map((script) => ({ ...script, width: [] })),
    // why: the narrow layout a phone's page asks for
    { ...listed.scripts[0], width: ['--width=30'] }];
  for (const { name, text, width } of cases) {
    test(`explain_web ${width.join(' ')} --script=${name} writes slice_explain's steps, and its text pictures`, async () => {
      const page = await run(web, ['explain_web', '--format=json-lines', ...width, `--script=${name}`]);
      const own = await run(native, ['slice_explain', '--format=json+svg', ...width, `--script=${name}`]);
      assert.equal(page.status, 0);
      const { steps, shown, end } = linesOf(page.stdout);
      const document = JSON.parse(own.stdout);
      assert.deepEqual(steps, document.steps.map(({ svg, ...step }) => step));
      assert.deepEqual(end, { errors: [], diagnostics: '' });
      assert.equal(steps.length, text.split('\n').filter((line) => /^\s*[^#\s]/.test(line)).length + 1);
      for (const [i, step] of steps.entries()) {
        assert.deepEqual(Object.keys(step), stepMembers);
        assert.equal(step.index, i + 1);
        assert.equal(shown[i].svg, document.steps[i].svg);
        const size = /^<svg [^>]*width="(\d+)" height="(\d+)"/.exec(shown[i].svg);
        assert.deepEqual([shown[i].width, shown[i].height], [Number(size[1]), Number(size[2])]);
        assert.equal(shown[i].position, `step ${step.index} of ${step.count}`);
        assert.equal(shown[i].heading, `${shown[i].position}: ${step.code}`);
        assert.equal(shown[i].printedLine, step.printed === null ? null : `printed: ${step.printed.replace(/\n$/, '')}`);
        const picture = await run(native, ['slice_explain', ...width, `--step=${i + 1}`, `--script=${name}`]);
        // Uncoloured: the shim's standard output is a terminal, and is coloured.
        assert.equal(shown[i].text, picture.stdout.replace(/\x1b\[[0-9;]*m/g, ''), `step ${i + 1}'s text picture`);
      }
    });
  }
  for (const [why, script, status, stage] of [
    ['a rule broken as it runs', 'list = MakeList "a"\nshort = Prefix list 2\n', 1, 'run'],
    ['a script that does not read', 'PrintLine "open', 2, 'read'],
  ]) {
    test(`explain_web and slice_explain on ${why}: the same steps and error`, async () => {
      const page = await run(web, ['explain_web', ...pageRun], script);
      const own = await run(native, ['slice_explain', '--format=json+svg', '-'], script);
      assert.equal(page.status, status);
      assert.equal(own.status, status);
      const { steps, end } = linesOf(page.stdout);
      const ownDocument = JSON.parse(own.stdout);
      assert.deepEqual(steps, ownDocument.steps.map(({ svg, ...step }) => step));
      assert.equal(end.errors.length, 1);
      const [error] = end.errors;
      assert.equal(error.stage, stage);
      assert.equal(error.file, 'script');
      // As a compiler shows it: the place, the message, then the line with a caret.
      assert.ok(error.text.startsWith(`script:${error.line}:${error.column}: error: ${error.message}\n`), error.text);
      assert.equal(end.diagnostics, error.text);
      assert.deepEqual({ ...ownDocument.errors[0], file: 'script', text: error.text }, error);
    });
  }
}

// The module as the page has it, from the site's script, decoded by the shim:
// it runs, and writes what the built explain_web writes.
if (explainWeb && embedded) {
  test('compileEmbedded gives the site\'s explain_web, which runs', async () => {
    const window = {};
    runInNewContext(readFileSync(embedded, 'utf8'), { window });
    const [page, built] = await Promise.all([
      compileEmbedded(window.SLICE_EXPLAIN_WASM), WebAssembly.compile(readFileSync(explainWeb))]);
    for (const args of [['--list-scripts', '--format=json'], ['--format=json-lines', '--script=demo_run']]) {
      const [fromPage, fromBuild] = await Promise.all(
        [page, built].map((module) => runCommand(module, { args: ['explain_web', ...args] })));
      assert.equal(fromPage.status, 0);
      assert.deepEqual(fromPage.stdoutBytes, fromBuild.stdoutBytes);
    }
  });
}
