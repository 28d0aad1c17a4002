// How soon the page shows its first picture, beside a blank page that shows
// one small SVG image and loads one deferred script: both loaded in turn in
// the same browser, opened as files and served, in Chromium, Firefox and
// WebKit. Prints the two times and their ratio, and how each was taken;
// fails only when a page does not load, never on a number.
//
//   node web/bench/first_picture.mjs SITE_FOLDER [LOADS]
//
// (ENGINES=webkit, or any of chromium,firefox,webkit, measures those alone.)
//
// The time is the same for both pages: from navigation to the first <img>
// that loads, recorded by a small script put first in each page's head (a
// copy of the site gets it; the site itself is left as built).
//
// Where the page's clock is coarse beside the blank page's time (WebKit
// gives whole milliseconds, and opens a file in a few), a median of whole
// milliseconds moves the ratio by a third at a tick: there the loads are
// taken in rounds of LOADS each, and the time is the mean of the middle half
// of all loads so far (the ticks average out, the outliers do not count),
// until a round moves the ratio by less than 2%.
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const [siteArgument, loadsArgument = '15'] = process.argv.slice(2);
if (!siteArgument) {
  console.error('usage: node first_picture.mjs SITE_FOLDER [LOADS]');
  process.exit(2);
}
const site = resolve(siteArgument);
const loads = Number(loadsArgument);
const folder = mkdtempSync(join(tmpdir(), 'slice-first-picture-'));

// A load event of an element reaches the document, not the window: listened
// for there, in its capture phase, before anything in the body is parsed.
const probe = `document.addEventListener('load', (event) => {
  if (event.target.tagName === 'IMG' && event.target.naturalWidth > 0 &&
      performance.getEntriesByName('first-picture').length === 0) {
    performance.mark('first-picture');
  }
}, true);
`;
const pageFolder = join(folder, 'page');
cpSync(site, pageFolder, { recursive: true });
writeFileSync(join(pageFolder, 'first-picture-probe.js'), probe);
const index = readFileSync(join(pageFolder, 'index.html'), 'utf8');
writeFileSync(join(pageFolder, 'index.html'),
  index.replace('<head>', '<head>\n<script src="first-picture-probe.js"></script>'));

const blankFolder = join(folder, 'blank');
mkdirSync(blankFolder);
writeFileSync(join(blankFolder, 'first-picture-probe.js'), probe);
writeFileSync(join(blankFolder, 'index.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Blank</title><link rel="icon" href="data:,">
<script src="first-picture-probe.js"></script>
<script src="blank.js" defer></script></head>
<body><p>A picture:</p><img src="picture.svg" alt="A box" width="200" height="100"></body></html>
`);
writeFileSync(join(blankFolder, 'blank.js'), 'document.body.dataset.ready = "yes";\n');
writeFileSync(join(blankFolder, 'picture.svg'), '<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">' +
  '<rect x="1" y="1" width="198" height="98" fill="#e8f0fe" stroke="#3b6fd8"/>' +
  '<text x="100" y="55" text-anchor="middle" font-family="monospace">"aaa"</text></svg>\n');

const types = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.svg': 'image/svg+xml' };
const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const file = resolve(folder, '.' + path.replace(/\/$/, '/index.html'));
  try {
    if (!file.startsWith(folder + sep)) {
      throw new Error('outside');
    }
    const bytes = readFileSync(file);
    response.writeHead(200, { 'Content-Type': `${types[extname(file)] || 'application/octet-stream'}` }).end(bytes);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const bases = {
  file: pathToFileURL(folder + sep).href,
  http: `http://127.0.0.1:${server.address().port}/`,
};

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => {
  const all = sorted(values);
  const middle = all.length >> 1;
  return all.length % 2 ? all[middle] : (all[middle - 1] + all[middle]) / 2;
};
const middleHalfMean = (values) => {
  const all = sorted(values);
  const quarter = Math.floor(all.length / 4);
  const middle = all.slice(quarter, all.length - quarter);
  return middle.reduce((sum, value) => sum + value, 0) / middle.length;
};

// A tick of the clock is coarse when it is more than this share of a time.
const coarseTick = 1 / 50;
// Rounds of loads with a coarse clock: at least, at most, and the steady move.
const [fewestRounds, mostRounds, steadyMove] = [3, 12, 0.02];

// The smallest step the page's clock takes, seen over 20 ms of reading it.
const clockTick = () => {
  let tick = Infinity;
  let last = performance.now();
  for (const end = last + 20; last < end;) {
    const now = performance.now();
    if (now > last) {
      tick = Math.min(tick, now - last);
      last = now;
    }
  }
  return tick;
};

const formatTick = (tick) => (tick >= 0.95 ? `${Math.round(tick)} ms` : `${(tick * 1000).toFixed(0)} µs`);

async function firstPicture(browser, url, { tick = false } = {}) {
  const page = await browser.open(url, { width: 1024, height: 768, scheme: 'light' });
  try {
    if (tick) {
      return await page.evaluate(clockTick);
    }
    for (const started = Date.now(); ;) {
      const time = await page.evaluate(() => performance.getEntriesByName('first-picture')[0]?.startTime ?? null);
      if (time !== null) {
        return time;
      }
      if (Date.now() - started > 30000) {
        const seen = await page.evaluate(() => `${document.readyState}, ${document.images.length} images, ` +
          `${[...document.images].filter((image) => image.complete && image.naturalWidth > 0).length} of them loaded`);
        throw new Error(`no picture loaded in 30 s at ${url}: ${seen}`);
      }
      await new Promise((done) => setTimeout(done, 20));
    }
  } finally {
    await page.close();
  }
}

console.log(`Time from navigation to the first picture: the page beside a blank page with one deferred script ` +
  `and one SVG image, loaded in turn (ms); the median of ${loads} loads each, or where the clock's tick is more ` +
  `than ${coarseTick * 100}% of the blank page's time, the mean of the middle half of rounds of ${loads} loads each, ` +
  `until a round moves the ratio by less than ${steadyMove * 100}%`);
console.log(`${'engine'.padEnd(9)} ${'opened'.padEnd(7)} ${'page'.padStart(8)} ${'blank'.padStart(8)} ` +
  `${'ratio'.padStart(7)}  how`);
for (const engine of (process.env.ENGINES || 'chromium,firefox,webkit').split(',')) {
  const { launch } = await import(`../tests/engines/${engine}.mjs`);
  let skipped = null;
  const browser = await launch({
    folder: mkdtempSync(join(folder, `${engine}-`)),
    skip: (reason) => {
      skipped = reason;
      throw new Error(reason);
    },
    note: () => {},
  }).catch((error) => {
    console.log(`${engine.padEnd(9)} skipped: ${skipped ?? error.message}`);
    return null;
  });
  if (!browser) {
    continue;
  }
  try {
    for (const mode of ['file', 'http']) {
      const page = [];
      const blank = [];
      const round = async () => {
        for (let i = 0; i < loads; ++i) {
          page.push(await firstPicture(browser, bases[mode] + 'page/index.html'));
          blank.push(await firstPicture(browser, bases[mode] + 'blank/index.html'));
        }
      };
      // One load of each first, not counted: the engine's own start-up.
      await firstPicture(browser, bases[mode] + 'page/index.html');
      await firstPicture(browser, bases[mode] + 'blank/index.html');
      const tick = await firstPicture(browser, bases[mode] + 'blank/index.html', { tick: true });
      await round();
      let [p, b] = [median(page), median(blank)];
      let how = `median of ${loads}, clock tick ${formatTick(tick)}`;
      if (tick > coarseTick * b) {
        let rounds = 1;
        let ratio = middleHalfMean(page) / middleHalfMean(blank);
        let moved = Infinity;
        while (rounds < fewestRounds || (moved >= steadyMove && rounds < mostRounds)) {
          await round();
          ++rounds;
          const next = middleHalfMean(page) / middleHalfMean(blank);
          moved = Math.abs(next - ratio) / ratio;
          ratio = next;
        }
        [p, b] = [middleHalfMean(page), middleHalfMean(blank)];
        how = `middle-half mean of ${page.length} (${rounds} rounds, the last moved the ratio ` +
          `${(moved * 100).toFixed(1)}%${moved < steadyMove ? '' : ': not steady'}), clock tick ${formatTick(tick)}`;
      }
      console.log(`${engine.padEnd(9)} ${mode.padEnd(7)} ${p.toFixed(1).padStart(8)} ${b.toFixed(1).padStart(8)} ` +
        `${(p / b).toFixed(2).padStart(6)}x  ${how}`);
    }
  } finally {
    await browser.close();
  }
}
console.log('goal: the page within 1.5x the blank page');
server.close();
rmSync(folder, { recursive: true, force: true });
