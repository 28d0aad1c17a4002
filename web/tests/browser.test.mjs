// The page in Chromium (Debian's, through playwright-core), opened as a file
// or served over http://127.0.0.1 by a small server this test starts and
// stops. Run by ctest (label browser):
//
//   node browser.test.mjs file|http SLICE_EXPLAIN...
//
// where SLICE_EXPLAIN... is the program whose pictures and messages the page
// must show: the native slice_explain, or the wasm one under node. In the
// environment: SLICE_SITE (the site folder), SLICE_EXPECTED (slice_demo's
// bytes), SLICE_CHROMIUM, SLICE_SCREENSHOTS (a folder for them). Exits with
// 77, which ctest counts as skipped, where it cannot run.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [mode, ...reference] = process.argv.slice(2);
const site = resolve(process.env.SLICE_SITE || '');
const chromiumPath = process.env.SLICE_CHROMIUM || '/usr/bin/chromium';
const screenshots = process.env.SLICE_SCREENSHOTS || '';

function skip(reason) {
  console.log(`skipped: ${reason}`);
  process.exit(77);
}
if (!existsSync(chromiumPath)) {
  skip(`no Chromium at ${chromiumPath} (apt-get install chromium)`);
}
let chromium;
let axeSource;
try {
  ({ chromium } = await import('playwright-core'));
  axeSource = readFileSync(new URL(import.meta.resolve('axe-core/axe.min.js')), 'utf8');
} catch {
  skip('no playwright-core or axe-core in node_modules (run npm ci)');
}
assert.ok(['file', 'http'].includes(mode), 'usage: node browser.test.mjs file|http');
assert.ok(reference.length > 0, 'no slice_explain named');
// It runs in a folder of its own: a relative path is taken from here.
if (existsSync(reference[0])) {
  reference[0] = resolve(reference[0]);
}
console.log(`pictures compared with: ${reference.join(' ')}`);

const expected = readFileSync(process.env.SLICE_EXPECTED);
const folder = mkdtempSync(join(tmpdir(), 'slice-browser-'));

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
      cwd: scriptFolder, stdio: ['ignore', 'pipe', 'pipe'],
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

// The site, over http, from a server on a free port of 127.0.0.1.
const types = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript' };
let server;
let base;
const requests = [];
const problems = [];
let context;

before(async () => {
  if (mode === 'http') {
    server = createServer((request, response) => {
      const path = resolve(site, '.' + decodeURIComponent(new URL(request.url, 'http://x').pathname));
      const file = path === site ? join(site, 'index.html') : path;
      if (!file.startsWith(site + sep) || !existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': `${types[extname(file)] || 'application/octet-stream'}; charset=utf-8` });
      response.end(readFileSync(file));
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    base = `http://127.0.0.1:${server.address().port}/`;
  } else {
    base = pathToFileURL(site + sep).href;
  }
  // A profile of its own, so that nothing of another run is reused.
  context = await chromium.launchPersistentContext(join(folder, 'profile'), {
    executablePath: chromiumPath,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1280, height: 900 },
  });
  context.on('request', (request) => requests.push(request.url()));
  context.on('requestfailed', (request) => problems.push(`failed request ${request.url()}: ${request.failure()?.errorText}`));
  context.on('response', (response) => {
    if (response.status() >= 400) {
      problems.push(`${response.status()} for ${response.url()}`);
    }
  });
  context.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  context.on('weberror', (error) => problems.push(`page error: ${error.error().message}`));
});

after(async () => {
  await context?.close();
  server?.close();
  rmSync(folder, { recursive: true, force: true });
});

// A page with the run drawn and the try-it steps shown.
async function open(fragment = '', viewport = { width: 1280, height: 900 }, colorScheme = 'light') {
  const page = await context.newPage();
  await page.setViewportSize(viewport);
  await page.emulateMedia({ colorScheme });
  await page.goto(base + 'index.html' + fragment);
  await page.waitForFunction(() => {
    const picture = document.getElementById('run-picture');
    return picture.complete && picture.naturalWidth > 0 && document.querySelector('#try-summary').textContent !== '';
  });
  return page;
}

const svgOf = (page, selector) =>
  page.$eval(selector, (image) => decodeURIComponent(image.src.slice(image.src.indexOf(',') + 1)));

test('the page shows slice_demo\'s six lines, byte for byte', async () => {
  const page = await open();
  const shown = await page.textContent('#demo-output');
  assert.deepEqual(Buffer.from(shown), expected);
  await page.close();
});

test('each step of the run: its picture is slice_explain\'s, and the keyboard walks it', async () => {
  const page = await open();
  const count = Number((await page.textContent('#run-position')).match(/of (\d+)/)[1]);
  assert.ok(count > 1);
  // Tab to Next, as a keyboard user would, and take one step with Enter.
  for (let i = 0; i < 40 && await page.evaluate(() => document.activeElement?.id) !== 'run-next'; ++i) {
    await page.keyboard.press('Tab');
  }
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'run-next');
  for (let step = 1; step <= count; ++step) {
    assert.equal(await page.textContent('#run-position'), `step ${step} of ${count}`);
    assert.equal(await svgOf(page, '#run-picture'), stepSvg(step, []), `the picture of step ${step}`);
    await page.keyboard.press(step === 1 ? 'Enter' : 'ArrowRight');
  }
  // One more step forward stays on the last; then back to the first.
  assert.equal(await page.textContent('#run-position'), `step ${count} of ${count}`);
  for (let step = count - 1; step >= 1; --step) {
    await page.keyboard.press('ArrowLeft');
    assert.equal(await page.textContent('#run-position'), `step ${step} of ${count}`);
  }
  assert.equal(await page.$eval('#run-back', (button) => button.disabled), true);
  // The benchmark figures: what the page loaded, each file gzipped as a
  // server would send it, and how soon the first picture showed.
  const files = [...new Set(requests.filter((url) => url.startsWith(base)).map((url) =>
    (mode === 'file' ? fileURLToPath(url) : join(site, new URL(url).pathname)).replace(/[/\\]$/, sep + 'index.html')))];
  const gzipped = files.reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);
  console.log(`page size (${mode}): ${files.length} files, ${gzipped} bytes gzipped (${(gzipped / 1024).toFixed(1)} KiB)`);
  const first = await page.evaluate(() => performance.getEntriesByName('slice-first-picture')[0]?.startTime);
  console.log(`time from navigation to the first picture (${mode}): ${Math.round(first)} ms`);
  await page.close();
});

// Every step's heading and picture in the try-it list, against the reference.
async function checkSteps(page, args, script) {
  const headings = await page.$$eval('#try-steps h3', (all) => all.map((heading) => heading.textContent));
  assert.ok(headings.length > 0);
  for (let i = 0; i < headings.length; ++i) {
    // A picture is drawn once it comes near the screen.
    const image = `#try-steps > li:nth-child(${i + 1}) img`;
    await page.locator(image).scrollIntoViewIfNeeded();
    await page.waitForFunction((selector) => document.querySelector(selector).src !== '', image);
    const svg = await svgOf(page, image);
    assert.equal(svg, stepSvg(i + 1, args, script), `step ${i + 1}: ${headings[i]}`);
  }
  return headings;
}

test('the shipped scripts, chosen from the list, show slice_explain\'s steps', async () => {
  const page = await open();
  const names = await page.$$eval('#try-example option', (options) => options.map((option) => option.value));
  assert.equal(names[0], 'demo_run');
  for (const name of names.slice(1)) {
    await page.selectOption('#try-example', name);
    await page.click('#try-load');
    await page.waitForFunction((text) => document.getElementById('try-steps').dataset.script === text,
      await page.inputValue('#try-script'));
    await checkSteps(page, [`--script=${name}`]);
  }
  await page.close();
});

// A good script and bad ones: each bad one's message, exactly as
// slice_explain words it, under the line it names.
const scripts = [
  // why: a script of the reader's own, with a shared slot written
  { script: 'list = MakeList "a" "b" "c"\nshort = Prefix list 1\nlonger = Append short "x"\nPrintLine "list: " list\n' },
  // why: a syntax error on the second line; no step runs
  { script: 'list = MakeList "a"\nshort = Prefix list\n', line: 2 },
  // why: a rule of the view broken as it runs, on the third line: the steps before it still show
  { script: 'list = MakeList "a"\nPrintLine list\nshort = Prefix list 5\n', line: 3 },
  // why: a text left open at the end of the last line, which has no line feed
  { script: '# note\n\nPrintLine "open', line: 3 },
];

async function runTyped(page, script) {
  await page.fill('#try-script', script);
  await page.focus('#try-run');
  await page.keyboard.press('Enter');
  await page.waitForFunction((text) => document.getElementById('try-steps').dataset.script === text, script);
}

for (const { script, line } of scripts) {
  test(`try it: ${JSON.stringify(script)}`, async () => {
    const page = await open();
    await runTyped(page, script);
    const native = explain([], script);
    if (line === undefined) {
      assert.equal(native.status, 0);
      assert.equal(await page.isHidden('#try-listing'), true);
      await checkSteps(page, [], script);
    } else {
      assert.notEqual(native.status, 0);
      const message = native.stderr.replace(/\n$/, '');
      assert.equal(await page.textContent('#try-listing .message'), message);
      const named = await page.$eval('#try-listing .message', (shown) =>
        [...shown.closest('ol').children].indexOf(shown.closest('li')) + 1);
      assert.equal(named, line, 'the message sits under the line it names');
      assert.equal(await page.getAttribute('#try-script', 'aria-invalid'), 'true');
      const shownSteps = await page.$$eval('#try-steps > li', (all) => all.length);
      const nativeSteps = (native.stdout.match(/^step \d+ of/gm) || []).length;
      assert.equal(shownSteps, nativeSteps, 'the steps that ran before the error');
    }
    await page.close();
  });
}

test('a shared link opens with its script and steps; a bad one gets the explainer\'s message', async () => {
  const page = await open();
  const script = scripts[0].script;
  await runTyped(page, script);
  const link = await page.getAttribute('#try-share', 'href');
  assert.ok(link.startsWith('#script='));
  const shared = await open(link);
  assert.equal(await shared.inputValue('#try-script'), script);
  await checkSteps(shared, [], script);
  await shared.close();
  // Not even percent-encoded: the fragment runs as it stands.
  const bad = await open('#script=%E0%A4%A');
  const native = explain([], '%E0%A4%A');
  assert.equal(await bad.textContent('#try-listing .message'), native.stderr.replace(/\n$/, ''));
  await bad.close();
  await page.close();
});

test('axe-core finds no accessibility violation, at 320 px and at desktop width, light and dark', async () => {
  for (const width of [320, 1280]) {
    for (const scheme of ['light', 'dark']) {
      const page = await open('', { width, height: 800 }, scheme);
      await page.evaluate(axeSource);
      const results = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'], preload: false }));
      const found = results.violations.map((violation) =>
        `${violation.id}: ${violation.help} (${violation.nodes.map((node) => node.target.join(' ')).join(', ')})`);
      assert.deepEqual(found, [], `at ${width} px, ${scheme}`);
      // Nothing wider than the screen but the pictures, which scroll in their panels.
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `the page is ${overflow} px wider than ${width} px`);
      await page.close();
    }
  }
});

test('screenshots of a few steps, for a person to look at', { skip: !screenshots }, async () => {
  mkdirSync(screenshots, { recursive: true });
  for (const [name, viewport, scheme] of [['desktop', { width: 1280, height: 900 }, 'light'],
    ['phone', { width: 320, height: 640 }, 'dark']]) {
    const page = await open('', viewport, scheme);
    for (const step of [1, 3, 7]) {
      while (Number((await page.textContent('#run-position')).match(/step (\d+)/)[1]) < step) {
        await page.click('#run-next');
      }
      await page.waitForFunction(() => document.getElementById('run-picture').complete);
      const file = join(screenshots, `${mode}-${name}-step${step}.png`);
      await page.locator('#run').screenshot({ path: file });
      console.log(`screenshot: ${file}`);
    }
    await page.close();
  }
});

test('no console error, no failed request, nothing asked of outside the page\'s folder', () => {
  assert.deepEqual(problems, []);
  // The explainer's worker is started from a blob the page makes.
  const outside = requests.filter((url) => !url.startsWith(base) && !url.startsWith('data:') && !url.startsWith('blob:'));
  assert.deepEqual(outside, []);
  assert.ok(requests.length > 0);
});
