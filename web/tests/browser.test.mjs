// The page in a browser engine, opened as a file or served over
// http://127.0.0.1 by a small server this test starts and stops. The checks
// are written once, here; engines/ENGINE.mjs drives each engine (Chromium,
// Firefox, WebKit), one launch for the whole run. Run by ctest (label
// browser):
//
//   node browser.test.mjs chromium|firefox|webkit file|http SLICE_EXPLAIN...
//
// where SLICE_EXPLAIN... is the program whose pictures and messages the page
// must show: the native slice_explain, or the wasm one under node. In the
// environment: SLICE_SITE (the site folder), SLICE_EXPECTED (slice_demo's
// bytes), SLICE_BROWSER (the engine's program: the browser, or WebKit's
// driver), SLICE_SCREENSHOTS (a folder for them). Exits with 77, which ctest
// counts as skipped, where it cannot run. What an engine cannot do it says,
// with what was checked instead.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [engine, mode, ...reference] = process.argv.slice(2);
const site = resolve(process.env.SLICE_SITE || '');
const screenshots = process.env.SLICE_SCREENSHOTS || '';
assert.ok(['chromium', 'firefox', 'webkit'].includes(engine) && ['file', 'http'].includes(mode),
  'usage: node browser.test.mjs chromium|firefox|webkit file|http SLICE_EXPLAIN...');
assert.ok(reference.length > 0, 'no slice_explain named');

function skip(reason) {
  console.log(`skipped: ${reason}`);
  process.exit(77);
}
const note = (text) => console.log(`${engine}: ${text}`);
let axeSource;
try {
  axeSource = readFileSync(new URL(import.meta.resolve('axe-core/axe.min.js')), 'utf8');
} catch {
  skip('no axe-core in node_modules (run npm ci)');
}
// It runs in a folder of its own: a relative path is taken from here.
if (existsSync(reference[0])) {
  reference[0] = resolve(reference[0]);
}
console.log(`pictures compared with: ${reference.join(' ')}`);

const expected = readFileSync(process.env.SLICE_EXPECTED);
const folder = mkdtempSync(join(tmpdir(), `slice-${engine}-`));

// slice_explain as a user runs it, on a script in a file named "script", so
// that its messages name the file as the page names its script.
function explain(args, script) {
  const scriptFolder = mkdtempSync(join(folder, 'script-'));
  if (script !== undefined) {
    writeFileSync(join(scriptFolder, 'script'), script);
    args = [...args, 'script'];
  }
  try {
    const stdout = execFileSync(reference[0], [...reference.slice(1), ...args], {
      cwd: scriptFolder, stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 30,
    });
    return { status: 0, stdout: stdout.toString(), stderr: '' };
  } catch (error) {
    if (typeof error.status !== 'number') {
      throw error;
    }
    return { status: error.status, stdout: error.stdout.toString(), stderr: error.stderr.toString() };
  }
}

function stepSvg(step, args, script) {
  const run = explain(['--format=svg', `--step=${step}`, ...args], script);
  return run.stdout;
}

// Each step as slice_explain writes it for the page (--format=json-lines),
// with the words and numbers the page shows: its position, heading, printed
// line and picture's description and size.
function stepsOf(args, script) {
  return explain(['--format=json-lines', ...args], script).stdout.split('\n').filter((line) => line !== '')
    .map((line) => JSON.parse(line)).filter((object) => object.step).map((object) => object.step);
}

// The negative control: the page with a content security policy that lets
// no WebAssembly compile. It must say so itself, in every engine.
const control = join(folder, 'no-wasm-eval');
cpSync(site, control, { recursive: true });
const controlPage = readFileSync(join(control, 'index.html'), 'utf8');
assert.match(controlPage, / 'wasm-unsafe-eval'/);
writeFileSync(join(control, 'index.html'), controlPage.replace(/ 'wasm-unsafe-eval'/g, ''));

// The site, over http, from a server on a free port of 127.0.0.1; the control
// page is served under /no-wasm-eval/. It notes what it could not serve,
// which the engines that report no responses would not show.
const types = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript' };
// A course's page with the page in a frame, as a course site holds it.
const coursePage = '<!doctype html><html lang="en"><title>A course</title><link rel="icon" href="data:,">' +
  '<iframe id="course" src="index.html" title="slice_demo" style="width: 1000px; height: 700px; border: 0"></iframe></html>';
const problems = [];
let server;
let base;
let controlBase;
// A course's own pages, which frame the page: from a server of their own,
// another origin (http), or a folder of their own (file).
const coursePages = new Map();
let courseServer;
let courseBase;
function coursePageAt(name, html) {
  if (mode === 'http') {
    coursePages.set(name, html);
  } else {
    writeFileSync(join(folder, 'course', name), html);
  }
  return courseBase + name;
}
if (mode === 'http') {
  server = createServer((request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let root = site;
    if (path === '/course.html') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(coursePage);
      return;
    }
    if (path.startsWith('/no-wasm-eval/')) {
      root = control;
      path = path.slice('/no-wasm-eval'.length);
    }
    const file = resolve(root, '.' + path.replace(/\/$/, '/index.html'));
    if (!file.startsWith(root + sep) || !existsSync(file)) {
      problems.push(`the server had no ${request.url}`);
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': `${types[extname(file)] || 'application/octet-stream'}; charset=utf-8` });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  base = `http://127.0.0.1:${server.address().port}/`;
  controlBase = `${base}no-wasm-eval/`;
  courseServer = createServer((request, response) => {
    const page = coursePages.get(new URL(request.url, 'http://x').pathname.slice(1));
    if (page === undefined) {
      problems.push(`the course's server had no ${request.url}`);
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(page);
  });
  await new Promise((done) => courseServer.listen(0, '127.0.0.1', done));
  courseBase = `http://127.0.0.1:${courseServer.address().port}/`;
} else {
  base = pathToFileURL(site + sep).href;
  controlBase = pathToFileURL(control + sep).href;
  mkdirSync(join(folder, 'course'));
  courseBase = pathToFileURL(join(folder, 'course') + sep).href;
}

const { launch } = await import(`./engines/${engine}.mjs`);
const browser = await launch({ executable: process.env.SLICE_BROWSER || undefined, folder, skip, note });
after(async () => {
  await browser.close();
  server?.close();
  courseServer?.close();
  rmSync(folder, { recursive: true, force: true });
});

// What the page shows that a wait may be waiting for, said when one times
// out, so that a wait that fails once says what it saw.
function seen() {
  const text = (id) => document.getElementById(id)?.textContent.slice(0, 60);
  const picture = document.getElementById('run-picture');
  return {
    address: location.href.slice(-60), readyState: document.readyState, position: text('run-position'),
    problem: document.getElementById('page-problem')?.textContent, summary: text('try-summary'), items: document.querySelectorAll('#try-steps > li').length,
    listed: document.getElementById('try-steps')?.dataset.script?.slice(0, 40), focus: document.activeElement?.id,
    picture: picture && `${picture.complete ? 'complete' : 'loading'}, ${picture.naturalWidth} px, ${picture.src.slice(0, 50)}`,
  };
}

// What the page's script says, polled until it is true; on a timeout, what
// it waited for and what the page showed (look: seen, or what a wait in a
// frame needs).
async function waitFor(page, check, arg, what, look = seen) {
  for (const started = Date.now(); !await page.evaluate(check, arg);) {
    if (Date.now() - started > 20000) {
      const shown = await page.evaluate(look).then((found) => JSON.stringify(found), (error) => `nothing: ${error.message}`);
      throw new Error(`waited 20 s for ${what}; the page showed ${shown}`);
    }
    await new Promise((done) => setTimeout(done, 50));
  }
}
const textOf = (page, selector) => page.evaluate((found) => document.querySelector(found).textContent, selector);

// A page with the run drawn and the try-it steps shown: one open at a time.
async function open(fragment = '', { width = 1280, height = 900, scheme = 'light' } = {}) {
  const page = await browser.open(base + 'index.html' + fragment, { width, height, scheme });
  await waitFor(page, () => {
    const picture = document.getElementById('run-picture');
    return picture.complete && picture.naturalWidth > 0 && document.getElementById('try-steps').dataset.script !== undefined;
  }, undefined, 'the first picture and the try-it steps');
  assert.equal(await page.evaluate(() => document.getElementById('page-problem').hidden), true,
    'the page shows no problem');
  return page;
}

const svgOf = (page, selector) => page.evaluate((found) => {
  const image = document.querySelector(found);
  return decodeURIComponent(image.src.slice(image.src.indexOf(',') + 1));
}, selector);
const activeId = (page) => page.evaluate(() => document.activeElement?.id);
// The explainer's sentences as the page shows them to a screen reader: a
// view's name, which they write between backticks, without them; and the
// names, each of which the page shows as code.
const spoken = (sentences) => [sentences].flat().join(' ').replace(/`(\w+)`/g, '$1');
const namesIn = (sentences) => [...[sentences].flat().join(' ').matchAll(/`(\w+)`/g)].map((found) => found[1]);
// What a screen reader hears as a picture's description: the text of what
// its aria-describedby names.
const describedBy = (page, selector) => page.evaluate((found) => document.querySelector(found)
  .getAttribute('aria-describedby').split(' ').map((id) => document.getElementById(id).textContent).join(' '), selector);
// The words and numbers a step shows where it is drawn (the run's panel or an
// item of the list), and what slice_explain's JSON has for them: the
// position or the heading, the printed line (none where the step printed
// nothing), the picture's description and its size before it is drawn.
const wordsShown = (page, parts) => page.evaluate((found) => {
  const image = document.querySelector(found.image);
  return {
    title: document.querySelector(found.title).textContent, printed: document.querySelector(found.printed).textContent,
    alt: image.alt, size: [image.getAttribute('width'), image.getAttribute('height')].map(Number),
  };
}, parts);
const wordsOf = (step, title) => ({ title: step[title], printed: step.printedLine ?? '', alt: step.alt, size: [step.width, step.height] });
const runParts = { title: '#run-position', printed: '#run-printed', image: '#run-picture' };
// The panels whose tab stop disagrees with the layout: a panel is one
// exactly where its picture is wider than it, so that a keyboard can scroll
// it. (Of the panels laid out: the run's, and those of the steps drawn.)
const wrongTabStops = (page) => page.evaluate(() => [...document.querySelectorAll('.picture')]
  .filter((panel) => panel.querySelector('img').src !== '' && panel.getClientRects().length > 0)
  .filter((panel) => (panel.tabIndex === 0) !== (panel.scrollWidth > panel.clientWidth + 1))
  .map((panel) => `${panel.getAttribute('aria-labelledby') ?? 'run'}: ${panel.scrollWidth} wide in ${panel.clientWidth}`));

// The routines' code as --help lists it: the line that names the routine
// and its file, then the code, each line indented (a blank line not).
test('the page shows the C++ of the routines main calls, as slice_explain --help lists it', async () => {
  const page = await open();
  const shown = await page.evaluate(() => [...document.querySelectorAll('#run-routines figure')].map((figure) => ({
    caption: figure.querySelector('figcaption').textContent,
    code: figure.querySelector('pre').textContent,
    named: figure.querySelector('pre').getAttribute('aria-labelledby') === figure.querySelector('figcaption').id,
  })));
  const help = explain(['--help']).stdout;
  const listed = [...help.matchAll(/^(\w+), as slice_demo runs it \(([^)\n]+)\):\n((?:  .*\n|\n)+)/gm)];
  assert.deepEqual(shown, listed.map(([, name, source, code]) => ({
    caption: `${name}, from ${source}`, code: code.replace(/^  /gm, '').replace(/\n+$/, ''), named: true,
  })));
  assert.ok(shown.length >= 2, 'UpdateSlice and GrowSlice');
  await page.close();
});

test('the page shows slice_demo\'s six lines, byte for byte', async () => {
  const page = await open();
  const shown = await textOf(page, '#demo-output');
  assert.deepEqual(Buffer.from(shown), expected);
  await page.close();
});

test('each step of the run: its picture, words and description are slice_explain\'s, and the keyboard walks it', async () => {
  const demo = stepsOf(['--script=demo_run']);
  const page = await open();
  const count = Number((await textOf(page, '#run-position')).match(/of (\d+)/)[1]);
  assert.ok(count > 1);
  // Tab to Next, as a keyboard user would, and take one step with Enter.
  for (let i = 0; i < 40 && await activeId(page) !== 'run-next'; ++i) {
    await page.press('Tab');
  }
  assert.equal(await activeId(page), 'run-next');
  for (let step = 1; step <= count; ++step) {
    assert.equal(await textOf(page, '#run-position'), `step ${step} of ${count}`);
    assert.equal(await svgOf(page, '#run-picture'), stepSvg(step, []), `the picture of step ${step}`);
    assert.deepEqual(await wordsShown(page, runParts), wordsOf(demo[step - 1], 'position'), `the words of step ${step}`);
    assert.equal(await describedBy(page, '#run-picture'), spoken(demo[step - 1].narration), `the description of step ${step}`);
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#run-narration code')].map((code) => code.textContent)),
      namesIn(demo[step - 1].narration), `the names shown as code at step ${step}`);
    await page.press(step === 1 ? 'Enter' : 'ArrowRight');
  }
  // One more step forward stays on the last; then back to the first.
  assert.equal(await textOf(page, '#run-position'), `step ${count} of ${count}`);
  for (let step = count - 1; step >= 1; --step) {
    await page.press('ArrowLeft');
    assert.equal(await textOf(page, '#run-position'), `step ${step} of ${count}`);
  }
  assert.equal(await page.evaluate(() => document.getElementById('run-back').disabled), true);
  // The benchmark figures: what the page loaded, each file gzipped as a
  // server would send it, and how soon the first picture showed.
  // (Firefox keeps no resource timing for a file:// page: its scripts and
  // style sheet are read off the document too.)
  const loaded = await page.evaluate(() => [location.href,
    ...[...document.querySelectorAll('script[src], link[rel=stylesheet]')].map((element) => element.src || element.href),
    ...performance.getEntriesByType('resource').map((entry) => entry.name)]);
  const files = [...new Set(loaded.filter((url) => url.startsWith(base)).map((url) => {
    const address = new URL(url);
    address.hash = '';
    return (mode === 'file' ? fileURLToPath(address) : join(site, address.pathname));
  }))];
  const gzipped = files.reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);
  console.log(`page size (${engine}, ${mode}): ${files.length} files, ${gzipped} bytes gzipped (${(gzipped / 1024).toFixed(1)} KiB)`);
  await page.close();
  // Five loads, as this machine's load varies: the fastest and the median.
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const again = await open();
    times.push(await again.evaluate(() => performance.getEntriesByName('slice-first-picture')[0]?.startTime));
    await again.close();
  }
  times.sort((a, b) => a - b);
  console.log(`time from navigation to the first picture (${engine}, ${mode}), five loads: fastest ` +
    `${Math.round(times[0])} ms, median ${Math.round(times[2])} ms`);
});

// Every step's words, picture and narration in the try-it list, against
// the reference. A picture is drawn as its step comes near the screen.
async function checkSteps(page, args, script) {
  const headings = await page.evaluate(() => [...document.querySelectorAll('#try-steps h3')].map((heading) => heading.textContent));
  const told = stepsOf(args, script);
  assert.ok(headings.length > 0);
  assert.equal(headings.length, told.length, 'every step');
  for (let i = 0; i < headings.length; ++i) {
    const item = `#try-steps > li:nth-child(${i + 1})`;
    assert.deepEqual(await wordsShown(page, { title: `${item} h3`, printed: `${item} .printed`, image: `${item} img` }),
      wordsOf(told[i], 'heading'), `the words of step ${i + 1}`);
    await page.evaluate((found) => document.querySelector(found).scrollIntoView(), item);
    await waitFor(page, (found) => document.querySelector(found + ' img').src !== '', item, `the picture of step ${i + 1}`);
    const svg = await svgOf(page, `${item} img`);
    assert.equal(svg, stepSvg(i + 1, args, script), `step ${i + 1}: ${headings[i]}`);
    assert.equal(await describedBy(page, `${item} img`), spoken(told[i].narration), `the description of step ${i + 1}`);
    assert.deepEqual(await page.evaluate((found) => [...document.querySelectorAll(found + ' .narration code')]
      .map((code) => code.textContent), item), namesIn(told[i].narration), `the names shown as code at step ${i + 1}`);
  }
  return headings;
}

// As a choice from the list makes it: the value, then a change event.
const choose = (page, name) => page.evaluate((chosen) => {
  const select = document.getElementById('try-example');
  select.value = chosen;
  select.dispatchEvent(new Event('change', { bubbles: true }));
}, name);

const scriptShown = (page, text) => waitFor(page, (expected) => document.getElementById('try-steps').dataset.script === expected,
  text, 'the script\'s steps');

test('the shipped scripts, chosen from the list, show slice_explain\'s steps', async () => {
  const page = await open();
  const names = await page.evaluate(() => [...document.querySelectorAll('#try-example option')].map((option) => option.value));
  assert.equal(names[0], 'demo_run');
  for (const name of names.slice(1)) {
    // As a choice from the list makes it, then Load.
    await choose(page, name);
    await page.click('#try-load');
    await scriptShown(page, await page.evaluate(() => document.getElementById('try-script').value));
    await checkSteps(page, [`--script=${name}`]);
  }
  await page.close();
});

// A good script and bad ones: each bad one's errors, exactly as
// slice_explain writes them, each with its line and a caret.
const scripts = [
  // why: a script of the reader's own, with a shared slot written
  { script: 'list = MakeList "a" "b" "c"\nshort = Prefix list 1\nlonger = Append short "x"\nPrintLine "list: " list\n' },
  // why: names with digits, which the narration shows as code like any other
  { script: 'v1 = MakeList "a" "b"\nlist2 = Prefix v1 1\nUpdateSlice list2 "x"\nPrintLine "v1: " v1\n' },
  // why: a syntax error on the second line; no step runs
  { script: 'list = MakeList "a"\nshort = Prefix list\n', bad: true },
  // why: two bad lines, one with tabs before its bad word: both told
  { script: 'list = MakeList "a"\nshort = Prefx list 1\nPrintLine\t"list: "\tGrowSlice\n', bad: true },
  // why: a rule of the view broken as it runs, on the third line: the steps before it still show
  { script: 'list = MakeList "a"\nPrintLine list\nshort = Prefix list 5\n', bad: true },
  // why: a text left open at the end of the last line, which has no line feed
  { script: '# note\n\nPrintLine "open', bad: true },
];

// Typed into the script box, then run with Enter on the Run button.
async function runTyped(page, script) {
  await page.fill('#try-script', script);
  assert.equal(await page.evaluate(() => document.getElementById('try-script').value), script, 'the typed script');
  await page.evaluate(() => document.getElementById('try-run').focus());
  await page.press('Enter');
  await scriptShown(page, script);
}

for (const { script, bad } of scripts) {
  test(`try it: ${JSON.stringify(script)}`, async () => {
    const page = await open();
    await runTyped(page, script);
    const native = explain([], script);
    if (!bad) {
      assert.equal(native.status, 0);
      assert.equal(await page.evaluate(() => document.getElementById('try-errors').hidden), true);
      await checkSteps(page, [], script);
    } else {
      assert.notEqual(native.status, 0);
      const shown = await page.evaluate(() => {
        const errors = document.getElementById('try-errors');
        return {
          text: errors.textContent,
          hidden: errors.hidden,
          invalid: document.getElementById('try-script').getAttribute('aria-invalid'),
          steps: document.querySelectorAll('#try-steps > li').length,
        };
      });
      assert.equal(shown.text, native.stderr);
      assert.equal(shown.hidden, false);
      assert.equal(shown.invalid, 'true');
      const nativeSteps = (native.stdout.match(/^step \d+ of/gm) || []).length;
      assert.equal(shown.steps, nativeSteps, 'the steps that ran before the error');
    }
    await page.close();
  });
}

test('each caret stands under the byte its error names, after tabs too', async () => {
  const page = await open();
  await runTyped(page, 'list = MakeList "a"\nPrintLine\t"list: "\t\tGrowSlice\n\tshort\t=\tPrefx list 1\n');
  // Where, across the page, the caret and the byte above it start.
  const pairs = await page.evaluate(() => {
    const text = document.getElementById('try-errors').firstChild;
    const left = (offset) => {
      const range = document.createRange();
      range.setStart(text, offset);
      range.setEnd(text, offset + 1);
      return range.getBoundingClientRect().left;
    };
    const lines = text.data.split('\n');
    const found = [];
    let start = 0;
    lines.forEach((line, i) => {
      if (i > 0 && /^[\t ]*\^$/.test(line)) {
        const column = line.length - 1;
        found.push({ above: lines[i - 1][column], caret: left(start + column),
          byte: left(start - lines[i - 1].length - 1 + column) });
      }
      start += line.length + 1;
    });
    return found;
  });
  assert.deepEqual(pairs.map((pair) => pair.above), ['G', 'P']);
  for (const { caret, byte } of pairs) {
    assert.ok(Math.abs(caret - byte) < 1, `the caret at ${caret} px, its byte at ${byte} px`);
  }
  await page.close();
});

test('a shared link opens with its script and steps; a bad one gets the explainer\'s message', async () => {
  const page = await open();
  const script = scripts[0].script;
  await runTyped(page, script);
  const link = await page.evaluate(() => document.getElementById('try-share').getAttribute('href'));
  assert.ok(link.startsWith('#script='));
  await page.close();
  const shared = await open(link);
  assert.equal(await shared.evaluate(() => document.getElementById('try-script').value), script);
  await checkSteps(shared, [], script);
  await shared.close();
  // Not even percent-encoded: the fragment runs as it stands.
  const bad = await open('#script=%E0%A4%A');
  const native = explain([], '%E0%A4%A');
  assert.equal(await textOf(bad, '#try-errors'), native.stderr);
  await bad.close();
});

test('nothing the reader wrote is lost: not to a choice of example, nor to a reload, nor to a shared link', async () => {
  const mine = 'mine = MakeList "kept"\nPrintLine "mine: " mine\n';
  const page = await open();
  await runTyped(page, mine);
  // A choice from the list, by change event and by the keyboard, loads nothing.
  await choose(page, 'raw_elements');
  await page.evaluate(() => document.getElementById('try-example').focus());
  await page.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.getElementById('try-script').value), mine, 'after a choice');
  // Load replaces it, and it can be put back.
  await page.click('#try-load');
  assert.notEqual(await page.evaluate(() => document.getElementById('try-script').value), mine, 'after Load');
  await page.click('#try-restore');
  await scriptShown(page, mine);
  assert.equal(await page.evaluate(() => document.getElementById('try-restore').hidden), true);
  await page.close();
  // The page opened again, as after a reload: the script is there, run.
  const again = await open();
  assert.equal(await again.evaluate(() => document.getElementById('try-script').value), mine, 'after a reload');
  await scriptShown(again, mine);
  await again.close();
  // A shared link shows its own script and keeps the reader's.
  const shared = await open('#script=' + encodeURIComponent(scripts[0].script));
  assert.equal(await shared.evaluate(() => document.getElementById('try-script').value), scripts[0].script);
  await shared.close();
  const after = await open();
  assert.equal(await after.evaluate(() => document.getElementById('try-script').value), mine, 'after a shared link');
  await after.close();
});

// A script at every limit: 1,000 statements, 16 views, a block of 1,024
// slots, lines of 256-byte texts.
function scriptAtTheLimits() {
  const text = (i) => `"${String(i).padStart(3, '0').repeat(85)}"`;
  const lines = [`a = MakeList ${Array.from({ length: 64 }, (_, i) => text(i)).join(' ')}`];
  for (let i = 0; i < 14; ++i) {
    lines.push(`v${i} = Prefix a ${i + 1}`);
  }
  lines.push('b = a');
  while (lines.length < 1000) {
    const i = lines.length;
    lines.push(i % 50 === 0 ? 'PrintLine "a: " a' : i % 12 === 6 ? `GrowSlice v${i % 14} "grown"`
      : i % 12 === 3 ? 'UpdateSlice a "changed"' : 'a = Append a "appended"');
  }
  return lines.join('\n') + '\n';
}

test('a script at every limit: its first step soon, the page never held up (figures printed)', async () => {
  const script = scriptAtTheLimits();
  assert.equal(explain([], script).status, 0, 'the script runs');
  const page = await open();
  // Put in as a paste would: typing 50 KB is not what is measured.
  await page.evaluate((text) => {
    const box = document.getElementById('try-script');
    box.value = text;
    box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  }, script);
  // How long the page is held up, as the longest gap between the ticks of a
  // 5 ms timer (every engine), and as long tasks (Chromium's own measure).
  await page.evaluate(() => {
    const probe = { gap: 0, longTasks: [], started: performance.now() };
    window.sliceProbe = probe;
    let last = performance.now();
    probe.timer = setInterval(() => {
      const now = performance.now();
      probe.gap = Math.max(probe.gap, now - last);
      last = now;
    }, 5);
    probe.measuresLongTasks = PerformanceObserver.supportedEntryTypes.includes('longtask');
    if (probe.measuresLongTasks) {
      new PerformanceObserver((list) => probe.longTasks.push(...list.getEntries().map((entry) => entry.duration)))
        .observe({ type: 'longtask' });
    }
    const list = document.getElementById('try-steps');
    new MutationObserver((_, observer) => {
      if (list.firstChild) {
        probe.first = performance.now() - probe.started;
        observer.disconnect();
      }
    }).observe(list, { childList: true });
    document.getElementById('try-run').click();
  });
  await scriptShown(page, script);
  const figures = await page.evaluate(() => {
    const probe = window.sliceProbe;
    clearInterval(probe.timer);
    return {
      first: probe.first, all: performance.now() - probe.started, gap: probe.gap,
      longest: probe.measuresLongTasks ? Math.max(0, ...probe.longTasks) : null, longTasks: probe.longTasks.length,
      steps: document.querySelectorAll('#try-steps > li').length,
      pictures: [...document.querySelectorAll('#try-steps img')].filter((image) => image.src !== '').length,
      summary: document.getElementById('try-summary').textContent,
    };
  });
  assert.equal(figures.steps, 1001);
  assert.equal(figures.summary, '1001 steps.');
  assert.ok(figures.pictures < figures.steps / 4, `only the pictures near the screen are drawn: ${figures.pictures}`);
  console.log(`a script at every limit (${engine}, ${mode}): first step after ${Math.round(figures.first)} ms, ` +
    `all ${figures.steps} steps after ${Math.round(figures.all)} ms; the page held up at most ${Math.round(figures.gap)} ms ` +
    `(timer); ${figures.longest === null ? 'no long-task measure in this engine'
      : `${figures.longTasks} long tasks, the longest ${Math.round(figures.longest)} ms`}; ${figures.pictures} pictures drawn`);
  // The next page opens with the script kept here: not this one.
  await page.evaluate(() => localStorage.clear());
  await page.close();
});

// Where a run's step is shown, and whether the stepper and the picture are
// both wholly on the screen.
const runOnScreen = (page) => page.evaluate(() => {
  const inside = (element) => {
    const box = element.getBoundingClientRect();
    return box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight + 1 && box.right <= innerWidth + 1;
  };
  return {
    position: document.getElementById('run-position').textContent,
    stepper: inside(document.querySelector('.stepper')),
    picture: inside(document.getElementById('run-picture')),
  };
});

test('present mode at 1024 x 768: the stepper and the picture on the screen together, stepped as a clicker steps it', async () => {
  const page = await open('', { width: 1024, height: 768 });
  await page.click('#run-present');
  const at = (step) => `step ${step} of 9`;
  assert.deepEqual(await runOnScreen(page), { position: at(1), stepper: true, picture: true });
  // A presentation clicker's keys, with focus on the Present button.
  for (const [key, step] of [['PageDown', 2], ['PageDown', 3], ['PageUp', 2], ['ArrowDown', 3], ['ArrowUp', 2]]) {
    await page.press(key);
    assert.equal((await runOnScreen(page)).position, at(step), `after ${key}`);
  }
  // After a click on the picture, which does not scroll, the keys still step.
  await page.click('#run-picture');
  for (const [key, step] of [['ArrowRight', 3], [' ', 4], ['PageDown', 5]]) {
    await page.press(key);
    assert.equal((await runOnScreen(page)).position, at(step), `after ${key} on the picture`);
  }
  for (let step = 6; step <= 9; ++step) {
    await page.press('PageDown');
    await waitFor(page, () => document.getElementById('run-picture').complete, undefined, 'the picture');
    assert.deepEqual(await runOnScreen(page), { position: at(step), stepper: true, picture: true }, `step ${step}`);
    assert.deepEqual(await wrongTabStops(page), [], `the tab stops at step ${step}`);
    // (WebKit's driver takes a picture of an element by resizing the window
    // to it, which a fixed element, as the run is here, never fits.)
    if (step === 7 && screenshots && engine !== 'webkit') {
      mkdirSync(screenshots, { recursive: true });
      await page.screenshot('#run', join(screenshots, `${engine}-${mode}-present-1024x768-step7.png`));
    }
  }
  await page.press('Escape');
  assert.equal(await page.evaluate(() => document.body.classList.contains('presenting')), false, 'Escape leaves it');
  await page.close();
});

// Where each stepping key steps the run, and where it keeps its own meaning.
const keyRules = [
  // why: in the run, a clicker's Page Down and Page Up
  { focus: '#run-next', key: 'PageDown', by: 1 },
  { focus: '#run-next', key: 'PageUp', by: -1 },
  // why: space on a button presses it: on Back it steps back, not on
  { focus: '#run-back', key: ' ', by: -1 },
  // why: the run itself, with focus, takes the up and down arrows and the space bar too
  { focus: '#run', key: 'ArrowDown', by: 1 },
  { focus: '#run', key: ' ', by: 1 },
  { focus: '#run', key: 'ArrowUp', by: -1 },
  // why: elsewhere on the page the sideways arrows step it
  { focus: 'body', key: 'ArrowRight', by: 1 },
  { focus: 'body', key: 'ArrowLeft', by: -1 },
  // why: but not the keys that scroll the page there
  { focus: 'body', key: 'PageDown', by: 0 },
  { focus: 'body', key: 'ArrowDown', by: 0 },
  { focus: 'body', key: ' ', by: 0 },
  // why: nor in a field, a panel of its own or a disclosure
  { focus: '#try-script', key: 'ArrowRight', by: 0 },
  { focus: '#demo-output', key: 'ArrowLeft', by: 0 },
  { focus: '#try-language summary', key: 'ArrowRight', by: 0 },
  { focus: '#try-example', key: 'ArrowLeft', by: 0 },
];

test('the stepping keys step the run where they should, and nowhere else', async () => {
  const page = await open();
  const at = async () => Number((await textOf(page, '#run-position')).match(/step (\d+)/)[1]);
  while (await at() < 5) {
    await page.click('#run-next');
  }
  for (const { focus, key, by } of keyRules) {
    await page.evaluate((found) => found === 'body' ? document.activeElement.blur() : document.querySelector(found).focus(), focus);
    const before = await at();
    await page.press(key);
    assert.equal(await at() - before, by, `${JSON.stringify(key)} with focus on ${focus}`);
  }
  await page.close();
});

// Just wider than the narrow layout, an engine's scroll bar, where it takes
// room, leaves the panels narrower than their pictures: then they scroll,
// and are tab stops.
test('at 961 px, each picture\'s panel is a tab stop exactly where its picture scrolls', async () => {
  const page = await open('', { width: 961, height: 800 });
  await page.evaluate(() => document.querySelector('#try-steps > li').scrollIntoView());
  await waitFor(page, () => document.querySelector('#try-steps img').src !== '', undefined, 'the first try-it picture');
  assert.deepEqual(await wrongTabStops(page), []);
  const stops = await page.evaluate(() => document.querySelectorAll('.picture[tabindex]').length);
  console.log(`at 961 px (${engine}, ${mode}): ${stops} panels are tab stops`);
  await page.close();
});

// A page as a phone shows it, width pixels wide: a window that wide, or
// where the engine's is never so narrow, a course page's frame that wide.
async function onPhone(width, fragment = '') {
  if (width >= browser.narrowest) {
    const page = await open(fragment, { width, height: 740 });
    return { evaluate: page.evaluate, close: page.close };
  }
  note(`its window is never narrower than ${browser.narrowest} px: the page at ${width} px is in a frame that wide`);
  const host = await browser.open(coursePageAt(`phone-${width}.html`, '<!doctype html><html lang="en"><title>A phone</title>' +
    `<link rel="icon" href="data:,"><iframe id="phone" src="${base}index.html${fragment}" title="slice_demo" ` +
    `style="width: ${width}px; height: 740px; border: 0"></iframe></html>`), { width: 1024, height: 900, scheme: 'light' });
  const framed = { evaluate: (script, arg) => host.evaluateInFrame('#phone', script, arg), close: host.close };
  await waitFor(framed, () => document.getElementById('run-picture').complete && document.getElementById('run-next').disabled === false,
    undefined, 'the framed page\'s run');
  return framed;
}

test('on a phone of 320 and 360 px, step 7\'s picture is the narrow one at full size, with no sideways scroll', async () => {
  for (const width of [320, 360]) {
    const page = await onPhone(width);
    await page.evaluate(() => {
      while (!document.getElementById('run-position').textContent.startsWith('step 7 ')) {
        document.getElementById('run-next').click();
      }
    });
    await waitFor(page, () => document.getElementById('run-picture').complete, undefined, 'the picture');
    const shown = await page.evaluate(() => {
      const image = document.getElementById('run-picture');
      const panel = image.closest('.picture');
      return { width: image.getBoundingClientRect().width, drawn: image.naturalWidth, room: panel.clientWidth,
        scrolls: panel.scrollWidth > panel.clientWidth, page: document.documentElement.scrollWidth - innerWidth };
    });
    assert.equal(await svgOf(page, '#run-picture'), stepSvg(7, ['--width=30']), 'the narrow picture');
    assert.ok(shown.drawn <= shown.room, `it is ${shown.drawn} px wide, its panel ${shown.room} px`);
    assert.equal(Math.round(shown.width), shown.drawn, 'it shows at full size');
    assert.equal(shown.scrolls, false, 'its panel does not scroll');
    assert.ok(shown.page <= 0, 'the page does not scroll sideways');
    console.log(`step 7 on a ${width} px screen (${engine}, ${mode}): drawn ${shown.drawn} px wide, shown ` +
      `${Math.round(shown.width)} px in a panel of ${shown.room}, at ${(shown.width / shown.drawn).toFixed(2)} of its size`);
    await page.close();
  }
});

// The run's section is no box that scrolls sideways, even where a picture's
// panel reaches past it to the screen's edges: the arrows step it.
test('on a phone, a click on the run\'s heading, then ArrowRight, steps the run', async () => {
  const page = await open('', { width: Math.max(360, browser.narrowest), height: 740 });
  await page.click('#run-title');
  await page.press('ArrowRight');
  assert.equal(await textOf(page, '#run-position'), 'step 2 of 9');
  await page.press('ArrowLeft');
  assert.equal(await textOf(page, '#run-position'), 'step 1 of 9');
  await page.close();
});

// A course page's frame can be narrowed (a sidebar opened): the page is
// drawn again in the narrow layout, the run at the step it showed, and back.
// (A page opened as a file cannot read into a frame of another file: served only.)
// What the course page's frame shows, said when a wait for it times out.
function framedSeen() {
  const inside = document.getElementById('course').contentDocument;
  const text = (id) => inside?.getElementById(id)?.textContent.slice(0, 60);
  return {
    width: document.getElementById('course').style.width, position: text('run-position'), problem: text('page-problem'),
    next: inside?.getElementById('run-next')?.disabled, summary: text('try-summary'),
    listed: inside?.getElementById('try-steps')?.dataset.script?.slice(0, 40),
    first: inside?.querySelector('#try-steps img')?.src.slice(0, 50), picture: inside?.getElementById('run-picture')?.src.slice(0, 50),
  };
}

test('in a course page\'s frame, a change of width class draws every picture again, the run at its step',
  { skip: mode !== 'http' && 'a file:// page cannot read its frame\'s document' }, async () => {
    const page = await browser.open(base + 'course.html', { width: 1280, height: 900, scheme: 'light' });
    // The framed page's run shows the picture it should, its try-it steps
    // are all there, and the first of them, scrolled to, is drawn.
    const shows = async (width) => {
      await waitFor(page, (run) => {
        const inside = document.getElementById('course').contentDocument;
        const first = inside.querySelector('#try-steps img');
        first?.scrollIntoView();
        const svg = (image) => decodeURIComponent(image.src.slice(image.src.indexOf(',') + 1));
        return inside.getElementById('try-steps').dataset.script !== undefined && Boolean(first?.src) &&
          svg(inside.getElementById('run-picture')) === run;
      }, stepSvg(7, width), `the framed page's pictures ${width.join(' ')}`, framedSeen);
      const shown = await page.evaluate(() => {
        const inside = document.getElementById('course').contentDocument;
        const image = inside.querySelector('#try-steps img');
        return {
          position: inside.getElementById('run-position').textContent,
          first: decodeURIComponent(image.src.slice(image.src.indexOf(',') + 1)),
          script: inside.getElementById('try-steps').dataset.script,
        };
      });
      assert.equal(shown.position, 'step 7 of 9', 'the run stays at its step');
      assert.equal(shown.first, stepSvg(1, width, shown.script), `the first try-it step ${width.join(' ')}`);
    };
    // The page shows the build's first step at once; it steps once the
    // module's steps are there.
    await waitFor(page, () => document.getElementById('course').contentDocument?.getElementById('run-next')?.disabled === false,
      undefined, 'the framed page\'s run', framedSeen);
    await page.evaluate(() => {
      for (let i = 1; i < 7; ++i) {
        document.getElementById('course').contentDocument.getElementById('run-next').click();
      }
    });
    await shows([]);
    for (const [frameWidth, width] of [['360px', ['--width=30']], ['1000px', []]]) {
      await page.evaluate((to) => {
        document.getElementById('course').style.width = to;
      }, frameWidth);
      await shows(width);
    }
    await page.close();
  });

// Predict: what the run's place shows of a step while it asks and once it
// is shown, as the screen reader hears it: its questions (prompt, options,
// which is checked, the verdict) and its picture, printed line and
// narration.
const quizShown = (page, item = '#run') => page.evaluate((found) => {
  const place = document.querySelector(found);
  const image = place.querySelector('.picture img');
  return {
    questions: [...place.querySelectorAll('.quiz fieldset')].map((group) => ({
      prompt: group.querySelector('legend').textContent,
      options: [...group.querySelectorAll('label')].map((label) => label.textContent.trim()),
      checked: [...group.querySelectorAll('input')].findIndex((radio) => radio.checked),
      verdict: group.querySelector('.verdict').textContent,
    })),
    picture: image.closest('.picture').hidden ? null : decodeURIComponent(image.src.slice(image.src.indexOf(',') + 1)),
    printed: place.querySelector('.printed').textContent,
    narration: place.querySelector('.narration').textContent,
  };
}, item);
// A verdict as the page says it: "Right.", or the wrong option's why and
// what the explainer's diagnosis adds to it (held: the verdict's text).
const verdictOf = (option, held = '') => (option.right ? 'Right.'
  : spoken(option.why) + (held ? ' ' + spoken(held) : ''));
// What the explainer's JSON says a place shows of a step: while it asks,
// its questions open and the picture before it; once answered (chosen: an
// option for each question), the verdicts (held: of each, what the
// diagnosis's verdict adds).
function quizOf(step, { before, chosen, held = [], layout = [], script }) {
  return {
    questions: step.questions.map((question, q) => ({
      prompt: spoken(question.prompt), options: question.options.map((option) => spoken(option.text)),
      checked: chosen?.[q] ?? -1,
      verdict: !chosen ? '' : verdictOf(question.options[chosen[q]], held[q]),
    })),
    picture: chosen ? stepSvg(step.index, layout, script) : before ? stepSvg(before.index, layout, script) : null,
    printed: chosen ? step.printedLine ?? '' : '',
    narration: chosen ? spoken(step.narration) : '',
  };
}
const rightOf = (question) => question.options.findIndex((option) => option.right);
const scoreShown = (page, id) => page.evaluate((found) => {
  const score = document.getElementById(found);
  return score.parentElement.hidden ? null : score.textContent;
}, id);
// What a step's save link saves: its file's name and text.
const savedStep = (page, selector) => page.evaluate((found) => {
  const link = document.querySelector(found);
  return { name: link.download, text: decodeURIComponent(link.href.slice(link.href.indexOf(',') + 1)) };
}, selector);
// The seed the page orders a run's options by while it has no answers,
// and the one a run's answers keep.
const pageSeed = (page) => page.evaluate(() => localStorage.getItem('slice_demo.seed'));
const keptSeed = (page, key) => page.evaluate((run) => JSON.parse(localStorage.getItem('slice_demo.answers'))[run].seed, key);
// The explainer's diagnosis of a run's answers (each option's number from
// 1, in the order the questions are asked), as its json-lines run ends.
function diagnosed(args, answers, script) {
  return explain(['--format=json-lines', ...args, '--answers=' + answers.join()], script).stdout.split('\n')
    .filter((line) => line !== '').map((line) => JSON.parse(line)).find((object) => object.diagnosis).diagnosis;
}
// Waits for the page to keep the explainer's diagnosis of a run's answers
// in a mode ('steps' or 'output').
const diagnosisKept = (page, key, mode, seed, answers) => waitFor(page, ({ run, kind, of }) =>
  JSON.parse(localStorage.getItem('slice_demo.answers'))?.[run]?.diagnoses?.[kind]?.answers === of,
{ run: key, kind: mode, of: `${seed}:${answers.join()}` }, `the diagnosis of ${answers.join()}`);
// The summary of a place's answers ('run' or 'try') as a screen reader
// finds it: a region named by its heading, said politely, with the
// explainer's text a paragraph a line; null where it is not shown.
const summaryShown = (page, where) => page.evaluate((id) => {
  const heading = document.getElementById(id);
  const region = heading?.closest('section');
  return !region ? null : {
    region: region.getAttribute('aria-labelledby') === id, live: region.getAttribute('aria-live'),
    heading: heading.textContent, text: [...region.querySelectorAll('div > p')].map((line) => line.textContent),
  };
}, where + '-diagnosis');
const summaryOf = (diagnosis) => ({ region: true, live: 'polite', heading: 'What your answers show',
  text: diagnosis.text.split('\n').filter((line) => line !== '').map(spoken) });
// Copy as text: the text the page selects, and what it says it did.
async function summaryCopied(page, where) {
  await page.click(`#${where}-diagnosis-copy`);
  await waitFor(page, (id) => document.querySelector(`#${id} + span`).textContent !== '', `${where}-diagnosis-copy`, 'the copy');
  return page.evaluate((id) => ({ selected: getSelection().toString().replace(/\s+/g, ' ').trim(),
    said: document.querySelector(`#${id} + span`).textContent }), `${where}-diagnosis-copy`);
}
const axeViolations = async (page) => {
  await page.evaluate(axeSource);
  return page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'], preload: false }))
    .violations.map((violation) => `${violation.id}: ${violation.help} (${violation.nodes.map((node) => node.target.join(' ')).join(', ')})`));
};

// Opens the page with no answers kept from another test.
async function openAnswering(fragment, size) {
  const page = await open(fragment, size);
  await page.evaluate(() => localStorage.removeItem('slice_demo.answers'));
  await page.close();
  return open(fragment, size);
}

test('predict: the run answered by keyboard, rightly and wrongly: the explainer\'s verdicts, score and summary, kept across a reload', async () => {
  const page = await openAnswering('#predict');
  const seed = await pageSeed(page);
  assert.match(seed, /^\d+$/, 'a seed is kept');
  assert.ok(BigInt(seed) < 2n ** 64n, 'below 2^64');
  const args = ['--script=demo_run', '--seed=' + seed];
  const demo = stepsOf(args);
  const asking = demo.filter((step) => step.questions.length > 0);
  const [first] = asking;
  const second = asking.find((step) => step !== first && step.questions.length >= 2);
  assert.ok(second, 'the demo asks, then later asks two questions at a step');
  const at = async () => Number((await textOf(page, '#run-position')).match(/step (\d+)/)[1]);
  // Each option chosen, from 1, in the order asked, as --answers takes them.
  const answers = [];
  // The steps that ask from the one shown, each question its right option by its number.
  const answerRightly = async (steps) => {
    for (const step of steps) {
      while (await at() < step.index) {
        await page.press('PageDown');
      }
      for (const question of step.questions) {
        await page.press(String(rightOf(question) + 1));
        answers.push(rightOf(question) + 1);
      }
    }
  };
  for (let i = 0; i < 40 && await activeId(page) !== 'run-next'; ++i) {
    await page.press('Tab');
  }
  while (await at() < first.index) {
    await page.press('ArrowRight');
  }
  assert.deepEqual(await quizShown(page), quizOf(first, { before: demo[first.index - 2] }), 'the first step that asks');
  // While it asks, there is no picture of its own to save: the link is
  // neither shown nor holds the picture before it.
  assert.deepEqual(await page.evaluate(() => {
    const link = document.getElementById('run-save');
    return { shown: link.getClientRects().length > 0, href: link.getAttribute('href') };
  }), { shown: false, href: null }, 'no save link while the step asks');
  // Forward from a step that asks goes to its question, not on.
  await page.press('ArrowRight');
  assert.equal(await at(), first.index, 'forward waits for the answer');
  assert.equal(await page.evaluate(() => document.activeElement.matches('#run-quiz input')), true, 'focus on its first option');
  // Its right option, by its number.
  await answerRightly([first]);
  assert.deepEqual(await quizShown(page), quizOf(first, { chosen: first.questions.map(rightOf) }), 'answered rightly');
  assert.equal(await page.evaluate(() => document.activeElement.matches('#run-quiz input:checked')), true, 'focus stays');
  assert.equal(await scoreShown(page, 'run-score'), `${answers.length} of ${answers.length} right`);
  assert.deepEqual(await savedStep(page, '#run-save'), { name: `step-${first.index}.svg`, text: stepSvg(first.index, []) },
    'answered, the step\'s own picture saved');
  await answerRightly(asking.slice(1, asking.indexOf(second)));
  const right = answers.length;
  while (await at() < second.index) {
    await page.press('PageDown');
  }
  await page.press('PageDown');
  // The first question: a wrong option, chosen with the arrow keys, then Enter.
  const wrong = second.questions[0].options.findIndex((option) => !option.right);
  for (let i = 0; i < wrong; ++i) {
    await page.press('ArrowDown');
  }
  await page.press('Enter');
  const half = quizOf(second, { before: demo[second.index - 2] });
  half.questions[0].checked = wrong;
  assert.deepEqual(await quizShown(page), half, 'one question answered: the step still asks');
  assert.equal(await scoreShown(page, 'run-score'), `${right} of ${right} right`, 'the score waits for the step\'s last answer');
  assert.equal(await keptSeed(page, 'demo_run'), seed, 'the answers keep the seed');
  // The second: Tab to its options, and its right one by its number.
  await page.press('Tab');
  await page.press(String(rightOf(second.questions[1]) + 1));
  const chosen = [wrong, rightOf(second.questions[1]), ...second.questions.slice(2).map(rightOf)];
  for (let q = 2; q < second.questions.length; ++q) {
    await page.press(String(chosen[q] + 1));
  }
  answers.push(...chosen.map((option) => option + 1));
  // The wrong answer's verdict names the rules the answers so far fit.
  await diagnosisKept(page, 'demo_run', 'steps', seed, answers);
  const held = diagnosed(args, answers).verdicts.slice(-chosen.length).map((verdict) => verdict.text);
  const answered = quizOf(second, { chosen, held });
  assert.deepEqual(await quizShown(page), answered, 'answered, one wrongly');
  const score = `${answers.length - 1} of ${answers.length} right`;
  assert.equal(await scoreShown(page, 'run-score'), score);
  assert.equal(await summaryShown(page, 'run'), null, 'no summary before the last answer');
  assert.deepEqual(await axeViolations(page), [], 'axe-core, the questions answered');
  // The rest, rightly: the explainer's summary of them all, copied as text.
  await answerRightly(asking.slice(asking.indexOf(second) + 1));
  await diagnosisKept(page, 'demo_run', 'steps', seed, answers);
  const diagnosis = diagnosed(args, answers);
  assert.deepEqual(await summaryShown(page, 'run'), summaryOf(diagnosis), 'the summary');
  assert.equal(await scoreShown(page, 'run-score'), `${diagnosis.right} of ${diagnosis.answered} right`, 'the explainer\'s score');
  const copied = await summaryCopied(page, 'run');
  assert.equal(copied.selected, spoken(diagnosis.text).replace(/\s+/g, ' ').trim(), 'the text copied');
  assert.ok(['Copied.', 'Copy the selected text.'].includes(copied.said), copied.said);
  assert.deepEqual(await axeViolations(page), [], 'axe-core, the summary shown');
  await page.close();
  // Opened again, as after a reload: the answers are there, their options
  // in the seed's order, and the summary.
  const again = await open(`#predict&step=${second.index}`);
  assert.equal(await keptSeed(again, 'demo_run'), seed, 'the seed kept across a reload');
  assert.deepEqual(await quizShown(again), answered, 'after a reload');
  assert.equal(await scoreShown(again, 'run-score'), `${diagnosis.right} of ${diagnosis.answered} right`);
  assert.deepEqual(await summaryShown(again, 'run'), summaryOf(diagnosis), 'the summary after a reload');
  await again.close();
});

test('predict in present mode: the clicker shows the class the right answers, then steps on', async () => {
  // (Which steps ask is the seed's to order, not to choose.)
  const asks = stepsOf(['--script=demo_run']).filter((step) => step.questions.length > 0).at(-1).index;
  const page = await openAnswering(`#predict&step=${asks}`, { width: 1024, height: 768 });
  const seed = await pageSeed(page);
  const demo = stepsOf(['--script=demo_run', '--seed=' + seed]);
  const last = demo[asks - 1];
  await page.click('#run-present');
  assert.deepEqual(await quizShown(page), quizOf(last, { before: demo[last.index - 2] }), 'the question on the screen');
  await page.press('PageDown');
  const shown = quizOf(last, { chosen: last.questions.map(rightOf) });
  assert.deepEqual(await quizShown(page), shown, 'the right answers shown');
  assert.equal(await scoreShown(page, 'run-score'), '', 'answers shown are not the class\'s score');
  await page.press('PageDown');
  assert.equal(await textOf(page, '#run-position'), `step ${last.index + 1} of 9`);
  await page.press('PageUp');
  assert.deepEqual(await quizShown(page), shown, 'back, it stays shown');
  // Start again: no answers, the first step.
  await page.press('Escape');
  await page.click('#run-again');
  assert.equal(await textOf(page, '#run-position'), 'step 1 of 9');
  assert.equal(await scoreShown(page, 'run-score'), null);
  // A new seed, and the run asked again in its order.
  const next = await pageSeed(page);
  assert.notEqual(next, seed, 'Start again chooses a new seed');
  await page.close();
  // Opened again, as after a reload: the question in the new seed's order.
  const again = await open(`#predict&step=${asks}`);
  const reordered = stepsOf(['--script=demo_run', '--seed=' + next]);
  assert.deepEqual(await quizShown(again), quizOf(reordered[asks - 1], { before: reordered[asks - 2] }),
    'its options in the new seed\'s order');
  await again.close();
});

// What does it print?: what the run shows, as a screen reader hears it:
// the code; each line up to the first still asked (a question: its prompt,
// options, the one checked and its verdict; a line asked nothing of: its
// code and printed line); and the run's step, where it shows one.
const linesShown = (page) => page.evaluate(() => {
  const lines = document.getElementById('run-lines');
  return {
    code: lines.querySelector('pre').textContent,
    lines: [...lines.querySelectorAll('fieldset, .given')].filter((part) => !part.hidden).map((part) => (part.matches('.given')
      ? part.textContent : {
        prompt: part.querySelector('legend').textContent,
        options: [...part.querySelectorAll('label')].map((label) => label.textContent.trim()),
        checked: [...part.querySelectorAll('input')].findIndex((radio) => radio.checked),
        verdict: part.querySelector('.verdict').textContent,
      })),
    run: document.getElementById('run-picture').getClientRects().length > 0 ? document.getElementById('run-position').textContent : null,
  };
});
// What the explainer's JSON says it shows: chosen, the option of each line
// question answered so far (in present mode, the right one); held, of each,
// the rules the answers so far fit; run, the step shown.
function linesOf(steps, { chosen = [], held = [], run = null } = {}) {
  const asked = steps.filter((step) => step.lineQuestion);
  const lines = [];
  for (const step of steps.filter((one) => one.printed)) {
    const question = step.lineQuestion;
    if (!question) {
      lines.push(`${step.code} ${step.printedLine}`);
      continue;
    }
    const q = asked.indexOf(step);
    lines.push({
      prompt: question.prompt.replace(/`(.*)`/s, '$1'), options: question.options.map((option) => spoken(option.text)), checked: chosen[q] ?? -1,
      verdict: chosen.length < asked.length ? '' : verdictOf(question.options[chosen[q]], held[q]),
    });
    if (chosen[q] === undefined) {
      break;
    }
  }
  return { code: steps.map((step) => step.code).join('\n'), lines, run };
}

test('what does it print?: the code alone, each line asked in turn by keyboard, the verdicts after the last, then the run', async () => {
  const page = await openAnswering('#predict=output');
  const seed = await pageSeed(page);
  const args = ['--script=demo_run', '--seed=' + seed];
  const demo = stepsOf(args);
  const asked = demo.filter((step) => step.lineQuestion);
  assert.ok(asked.length >= 2, 'the demo asks two lines or more');
  assert.deepEqual(await linesShown(page), linesOf(demo), 'the code and the lines up to the first asked');
  assert.equal(await summaryShown(page, 'run'), null);
  // From the mode's button, forward goes to the first line's question.
  await page.evaluate(() => document.getElementById('run-output').focus());
  await page.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.matches('#run-lines fieldset:not([hidden]) input')), true,
    'focus on its first option');
  // The first line wrongly, with the arrow keys and Enter; the next takes the focus.
  const wrong = asked[0].lineQuestion.options.findIndex((option) => !option.right);
  for (let i = 0; i < wrong; ++i) {
    await page.press('ArrowDown');
  }
  await page.press('Enter');
  const chosen = [wrong];
  assert.deepEqual(await linesShown(page), linesOf(demo, { chosen }), 'no verdict yet, the next line asked');
  assert.equal(await page.evaluate(() => document.activeElement.name), 'run-lines-1', 'focus on the next line');
  // The rest rightly, each by its number.
  for (const step of asked.slice(1)) {
    assert.equal(await scoreShown(page, 'run-score'), '', 'no score before the last line');
    chosen.push(rightOf(step.lineQuestion));
    await page.press(String(chosen.at(-1) + 1));
  }
  const answers = chosen.map((option) => option + 1);
  await diagnosisKept(page, 'demo_run', 'output', seed, answers);
  const diagnosis = diagnosed([...args, '--predict=output'], answers);
  const answered = linesOf(demo, { chosen, held: diagnosis.verdicts.map((verdict) => verdict.text), run: `step ${asked[0].index} of 9` });
  assert.deepEqual(await linesShown(page), answered, 'the verdicts, then the run from the line answered wrongly');
  assert.deepEqual(await summaryShown(page, 'run'), summaryOf(diagnosis), 'the summary');
  assert.equal(await scoreShown(page, 'run-score'), `${diagnosis.right} of ${diagnosis.answered} right`);
  // The run steps from there, never before it.
  assert.equal(await page.evaluate(() => document.getElementById('run-back').disabled), true, 'no step before it');
  await page.evaluate(() => document.getElementById('run-next').focus());
  await page.press('ArrowRight');
  assert.equal(await textOf(page, '#run-position'), `step ${asked[0].index + 1} of 9`);
  assert.equal(await svgOf(page, '#run-picture'), stepSvg(asked[0].index + 1, []));
  assert.deepEqual(await axeViolations(page), [], 'axe-core, answered, with the summary');
  await page.close();
  // Opened again, as after a reload: the answers, the verdicts, the summary.
  const again = await open('#predict=output');
  assert.deepEqual(await linesShown(again), answered, 'after a reload');
  assert.deepEqual(await summaryShown(again, 'run'), summaryOf(diagnosis), 'the summary after a reload');
  await again.close();
});

test('what does it print? in present mode: the clicker passes each line to the class, then shows the answers and the run', async () => {
  const page = await openAnswering('#predict=output', { width: 1024, height: 768 });
  const demo = stepsOf(['--script=demo_run', '--seed=' + await pageSeed(page)]);
  const rights = demo.filter((step) => step.lineQuestion).map((step) => rightOf(step.lineQuestion));
  await page.click('#run-present');
  for (let line = 0; line < rights.length; ++line) {
    assert.deepEqual(await linesShown(page), linesOf(demo, { chosen: rights.slice(0, line) }), `line ${line + 1} asked`);
    await page.press('PageDown');
  }
  // Answers shown to the class: no score, no summary; the run from the first.
  const first = demo.find((step) => step.lineQuestion).index;
  assert.deepEqual(await linesShown(page), linesOf(demo, { chosen: rights, run: `step ${first} of 9` }), 'the right answers');
  assert.equal(await scoreShown(page, 'run-score'), '', 'answers shown are not the class\'s score');
  assert.equal(await summaryShown(page, 'run'), null);
  await page.press('PageDown');
  assert.equal(await textOf(page, '#run-position'), `step ${first + 1} of 9`);
  await page.press('Escape');
  assert.equal(await page.evaluate(() => document.body.classList.contains('presenting')), false, 'Escape leaves it');
  await page.close();
});

test('what does it print? at 320 px and at desktop width: axe-core, no sideways scroll, asking and answered', async () => {
  const narrowest = Math.max(320, browser.narrowest);
  if (narrowest > 320) {
    note(`its window is never narrower than ${browser.narrowest} px: checked at ${narrowest} px, not 320`);
  }
  for (const width of [narrowest, 1280]) {
    const page = await openAnswering('#predict=output', { width, height: 800 });
    const asked = stepsOf(['--script=demo_run', '--seed=' + await pageSeed(page)]).filter((step) => step.lineQuestion);
    // The first line wrongly, the rest rightly: the summary and the run shown.
    for (const step of [...asked, null]) {
      assert.deepEqual(await axeViolations(page), [], `at ${width} px, ${step ? `line ${step.lineQuestion.line} asked` : 'answered'}`);
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `the page is ${overflow} px wider than ${width} px`);
      const { options } = step?.lineQuestion ?? {};
      if (step) {
        await page.press(String(1 + (step === asked[0] ? options.findIndex((option) => !option.right) : rightOf(step.lineQuestion))));
      }
    }
    await waitFor(page, () => document.getElementById('run-diagnosis') !== null, undefined, 'the summary');
    assert.deepEqual(await axeViolations(page), [], `at ${width} px, the summary shown`);
    await page.close();
  }
});

// Waits for the picture of a try-it item: the list puts its items in a few
// a task, and draws an item's picture once it comes near the screen.
async function pictureDrawn(page, item, what) {
  await waitFor(page, (found) => document.querySelector(found) !== null, item, `the item ${item}`);
  await page.evaluate((found) => document.querySelector(found).scrollIntoView(), item);
  await waitFor(page, (found) => document.querySelector(found + ' img').src !== '', item, what);
}

test('predict on a shared script: its list stops at each step that asks, answered by clicks, kept across a reload', async () => {
  const script = scripts[0].script;
  const link = '#predict&script=' + encodeURIComponent(script);
  const page = await openAnswering(link);
  // The link has no seed: the page orders the options by its own.
  const told = stepsOf(['--seed=' + await pageSeed(page)], script);
  const asks = told.findIndex((step) => step.questions.length > 0);
  assert.ok(asks >= 0, 'the script asks');
  const item = `#try-steps > li:nth-child(${asks + 1})`;
  const items = () => page.evaluate(() => document.querySelectorAll('#try-steps > li').length);
  assert.equal(await items(), asks + 1, 'the list ends at the step that asks');
  await page.evaluate((found) => document.querySelector(found).scrollIntoView(), item);
  if (asks > 0) {
    await pictureDrawn(page, item, 'the picture before it');
  }
  assert.deepEqual(await quizShown(page, item), quizOf(told[asks], { before: told[asks - 1], script }));
  const chosen = told[asks].questions.map(rightOf);
  for (const [q, option] of chosen.entries()) {
    await page.click(`${item} fieldset:nth-of-type(${q + 1}) label:nth-of-type(${option + 1})`);
  }
  await waitFor(page, (found) => document.querySelector(found + ' img').src !== '', item, 'the step\'s own picture');
  assert.deepEqual(await quizShown(page, item), quizOf(told[asks], { chosen, script }));
  await waitFor(page, (count) => document.querySelectorAll('#try-steps > li').length > count, asks + 1, 'the steps after it');
  assert.equal(await scoreShown(page, 'try-score'), `${chosen.length} of ${chosen.length} right`);
  assert.equal(await page.evaluate(() => document.getElementById('try-share').getAttribute('href')), link, 'its link asks too');
  await page.click('#try-embed');
  const snippet = await page.evaluate(() => document.getElementById('try-embed-code').value);
  assert.equal(snippet.match(/src="([^"]+)"/)[1].replaceAll('&amp;', '&'),
    `${base}index.html#embed&predict&script=${encodeURIComponent(script)}`, 'its embed code asks too');
  await page.close();
  const again = await open(link);
  await pictureDrawn(again, item, 'the step\'s own picture after a reload');
  assert.deepEqual(await quizShown(again, item), quizOf(told[asks], { chosen, script }), 'after a reload');
  await again.close();
});

test('what does it print? on a shared script: no step listed until every line is answered, then the run from the first wrong', async () => {
  const script = scripts[0].script;
  const page = await openAnswering('#predict=output&script=' + encodeURIComponent(script));
  const seed = await pageSeed(page);
  const told = stepsOf(['--seed=' + seed], script);
  const asked = told.filter((step) => step.lineQuestion);
  assert.ok(asked.length > 0, 'the script asks what it prints');
  const listed = () => page.evaluate(() => [...document.querySelectorAll('#try-steps > li')].filter((item) => !item.hidden)
    .map((item) => item.querySelector('h3').textContent));
  assert.deepEqual(await listed(), [], 'no step while it asks');
  assert.equal(await page.evaluate(() => document.querySelector('#try-lines pre').textContent), told.map((step) => step.code).join('\n'));
  // By clicks: the first line wrongly, the rest rightly.
  const chosen = asked.map((step, line) => (line === 0 ? step.lineQuestion.options.findIndex((option) => !option.right)
    : rightOf(step.lineQuestion)));
  for (const [line, option] of chosen.entries()) {
    await page.click(`#try-lines fieldset:nth-of-type(${line + 1}) label:nth-of-type(${option + 1})`);
  }
  const answers = chosen.map((option) => option + 1);
  await diagnosisKept(page, 'script ' + script, 'output', seed, answers);
  await waitFor(page, (count) => document.querySelectorAll('#try-steps > li').length === count, told.length, 'the steps');
  assert.deepEqual(await listed(), told.slice(asked[0].index - 1).map((step) => step.heading), 'the run from the line answered wrongly');
  const diagnosis = diagnosed(['--seed=' + seed, '--predict=output'], answers, script);
  assert.deepEqual(await summaryShown(page, 'try'), summaryOf(diagnosis), 'the summary');
  assert.equal(await scoreShown(page, 'try-score'), `${diagnosis.right} of ${diagnosis.answered} right`);
  assert.equal(await page.evaluate(() => document.getElementById('try-share').getAttribute('href')),
    '#predict=output&script=' + encodeURIComponent(script), 'its link asks too');
  await page.close();
});

// Each step's picture, saved: the file slice_explain --format=svg --step=K
// writes; the whole run's, --format=svg's. (What the page hands the browser
// to save, read where it is made: no engine's driver reads a download.)
async function savedRun(page, button) {
  await page.evaluate(() => {
    const made = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.savedBlob = blob;
      return made.call(URL, blob);
    };
    HTMLAnchorElement.prototype.click = function () {
      window.savedAs = this.download;
    };
  });
  await page.click(button);
  await waitFor(page, () => window.savedAs !== undefined, undefined, 'the file saved');
  return page.evaluate(async () => ({ name: window.savedAs, text: await window.savedBlob.text() }));
}
test('each step\'s picture is saved as step-K.svg, slice_explain\'s own; the whole run as its --format=svg', async () => {
  const page = await open();
  for (let step = 1; step <= 9; ++step) {
    assert.deepEqual(await savedStep(page, '#run-save'), { name: `step-${step}.svg`, text: stepSvg(step, []) });
    await page.click(step < 9 ? '#run-next' : '#run-back');
  }
  assert.deepEqual(await savedRun(page, '#run-save-all'), { name: 'demo_run.svg', text: explain(['--format=svg']).stdout });
  const script = scripts[0].script;
  await runTyped(page, script);
  await page.evaluate(() => document.querySelector('#try-steps > li:nth-child(2)').scrollIntoView());
  await waitFor(page, () => document.querySelector('#try-steps > li:nth-child(2) img').src !== '', undefined, 'the second picture');
  assert.deepEqual(await savedStep(page, '#try-steps > li:nth-child(2) a[download]'),
    { name: 'step-2.svg', text: stepSvg(2, [], script) });
  await page.evaluate(() => {
    delete window.savedAs;
  });
  assert.deepEqual(await savedRun(page, '#try-save-all'), { name: 'script.svg', text: explain(['--format=svg'], script).stdout });
  await page.close();
});

// A course page with the embed code the page gives, as a teacher would
// paste it: a frame of 640 x 480, or in a column 360 px wide; another
// origin's page when served, another folder's file when opened as one.
test('embedded in a course page by its embed code: stepped by keyboard, focus never trapped', async () => {
  const script = scripts[0].script;
  const told = stepsOf([], script);
  const page = await open();
  await runTyped(page, script);
  await page.click('#try-embed');
  const snippet = await page.evaluate(() => document.getElementById('try-embed-code').value);
  await page.close();
  assert.match(snippet, /^<iframe src="[^"]+#embed&amp;script=[^"]+" title="[^"]+" width="640" height="480"[^>]*><\/iframe>$/);
  const address = snippet.match(/src="([^"]+)"/)[1].replaceAll('&amp;', '&');
  assert.equal(address, `${base}index.html#embed&script=${encodeURIComponent(script)}`);
  for (const [name, column] of [['640x480', ''], ['360', 'width: 360px']]) {
    const course = await browser.open(coursePageAt(`embed-${name}.html`, '<!doctype html><html lang="en"><title>A course</title>' +
      '<link rel="icon" href="data:,"><body style="margin: 8px"><p><a id="before" href="#before">Before</a></p>' +
      `<div id="column" style="${column}">${snippet.replace('<iframe', '<iframe id="embedded"')}</div>` +
      '<p><a id="after" href="#after">After</a></p></body></html>'), { width: 1024, height: 768, scheme: 'light' });
    const framed = { evaluate: (check, arg) => course.evaluateInFrame('#embedded', check, arg) };
    await waitFor(framed, (count) => document.getElementById('run-position').textContent === `step 1 of ${count}` &&
      document.getElementById('run-picture').complete, told.length, 'the embedded run', seen);
    const position = () => textOf(framed, '#run-position');
    const fits = await framed.evaluate(() => ({ sideways: document.documentElement.scrollWidth - innerWidth, width: innerWidth,
      shown: ['#try', 'header h1', 'footer'].filter((found) => document.querySelector(found).getClientRects().length > 0) }));
    assert.deepEqual(fits.shown, [], 'no page chrome');
    assert.ok(fits.sideways <= 0, `no sideways scroll in ${fits.width} px`);
    // By keyboard alone: into the frame, a step with Enter and one with an arrow.
    await course.evaluate(() => document.getElementById('before').focus());
    // (An engine may stop on the frame itself first.)
    for (let i = 0; i < 3 && await framed.evaluate(() => document.activeElement.id) !== 'run-next'; ++i) {
      await course.press('Tab');
    }
    assert.equal(await framed.evaluate(() => document.activeElement.id), 'run-next', 'Tab goes into the frame');
    await course.press('Enter');
    assert.equal(await position(), `step 2 of ${told.length}`);
    await course.press('ArrowRight');
    assert.equal(await position(), `step 3 of ${told.length}`);
    assert.equal(await svgOf(framed, '#run-picture'), stepSvg(3, fits.width > 960 ? [] : ['--width=30'], script));
    await course.press('ArrowLeft');
    assert.equal(await position(), `step 2 of ${told.length}`);
    // (WebKit's driver never answers a screenshot of a page with the
    // embedded view laid out in its two columns, though the page runs on.)
    if (screenshots && engine !== 'webkit') {
      mkdirSync(screenshots, { recursive: true });
      await course.screenshot('#column', join(screenshots, `${engine}-${mode}-embedded-${name}.png`));
    }
    // And out of it, with Tab alone.
    for (let i = 0; i < 12 && await course.evaluate(() => document.activeElement.id) !== 'after'; ++i) {
      await course.press('Tab');
    }
    assert.equal(await course.evaluate(() => document.activeElement.id), 'after', 'Tab leaves the frame');
    await course.close();
  }
});

test('axe-core finds no accessibility violation, at 320 px and at desktop width, light and dark', async () => {
  const narrowest = Math.max(320, browser.narrowest);
  if (narrowest > 320) {
    note(`its window is never narrower than ${browser.narrowest} px: checked at ${narrowest} px, not 320`);
  }
  for (const scheme of ['light', 'dark']) {
    for (const width of [narrowest, 1280]) {
      const page = await open('', { width, height: 800, scheme });
      assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark',
        `the page sees the ${scheme} scheme`);
      await page.evaluate(axeSource);
      const found = await page.evaluate(async () => {
        const results = await window.axe.run(document, { resultTypes: ['violations'], preload: false });
        return results.violations.map((violation) =>
          `${violation.id}: ${violation.help} (${violation.nodes.map((node) => node.target.join(' ')).join(', ')})`);
      });
      assert.deepEqual(found, [], `at ${width} px, ${scheme}`);
      // Nothing wider than the window but the pictures, which scroll in their panels.
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `the page is ${overflow} px wider than ${width} px`);
      assert.deepEqual(await wrongTabStops(page), [], `the tab stops at ${width} px`);
      await page.close();
    }
  }
});

test('screenshots of a few steps, for a person to look at', { skip: !screenshots }, async () => {
  mkdirSync(screenshots, { recursive: true });
  // Dark first: the scheme the axe test ended with.
  for (const [name, size] of [['phone', { width: 320, height: 640, scheme: 'dark' }],
    ['desktop', { width: 1280, height: 900, scheme: 'light' }]]) {
    const page = await open('', size);
    for (const step of [1, 3, 7]) {
      while (Number((await textOf(page, '#run-position')).match(/step (\d+)/)[1]) < step) {
        await page.click('#run-next');
      }
      await waitFor(page, () => document.getElementById('run-picture').complete, undefined, 'the picture');
      const file = join(screenshots, `${engine}-${mode}-${name}-step${step}.png`);
      await page.screenshot('#run', file);
      console.log(`screenshot: ${file}`);
    }
    await page.close();
  }
});

test('no console error, no failed request, nothing asked of outside the page\'s folder', () => {
  const { requests } = browser;
  assert.deepEqual([...problems, ...browser.problems], []);
  // blob: the page's worker, made from its own script.
  const outside = requests.filter((url) => !url.startsWith(base) && !url.startsWith(courseBase) &&
    !/^(data|blob):/.test(url) && url !== 'about:blank');
  assert.deepEqual(outside, []);
  assert.ok(requests.length > 0);
});

test('where no WebAssembly may compile, the page says so itself', async () => {
  const page = await browser.open(controlBase + 'index.html', { width: 1280, height: 900, scheme: 'light' });
  await waitFor(page, () => !document.getElementById('page-problem').hidden, undefined, 'the page\'s problem line');
  const problem = await textOf(page, '#page-problem');
  console.log(`without 'wasm-unsafe-eval' (${engine}): ${problem}`);
  assert.notEqual(problem.trim(), '');
  assert.equal(await page.evaluate(() => document.getElementById('run-next').disabled), true, 'it cannot step');
  await page.close();
});

// The first step as the page shows it: its words, its picture (whichever
// of the build's the width takes) and its size on the screen, and the six
// lines.
const firstStepShown = (page) => page.evaluate(() => {
  const image = document.getElementById('run-picture');
  const box = image.getBoundingClientRect();
  return {
    position: document.getElementById('run-position').textContent, code: document.getElementById('run-code').textContent,
    printed: document.getElementById('run-printed').textContent, narration: document.getElementById('run-narration').innerHTML,
    alt: image.alt, size: [Math.round(box.width), Math.round(box.height)], output: document.getElementById('demo-output').textContent,
    svg: decodeURIComponent(image.currentSrc.slice(image.currentSrc.indexOf(',') + 1)),
  };
});

// The control page's module never runs: it shows what the build drew.
test('the first step the build draws into the page is the one the module draws, wide and narrow', async () => {
  for (const [width, layout] of [[1280, []], [Math.max(600, browser.narrowest), ['--width=30']]]) {
    const built = await browser.open(controlBase + 'index.html', { width, height: 900, scheme: 'light' });
    await waitFor(built, () => document.getElementById('run-picture').complete, undefined, 'the build\'s picture');
    const before = await firstStepShown(built);
    await built.close();
    assert.equal(before.svg, stepSvg(1, layout), `the build's picture at ${width} px`);
    const page = await open('', { width, height: 900 });
    assert.deepEqual(await firstStepShown(page), before, `the module's first step at ${width} px`);
    await page.close();
  }
});
