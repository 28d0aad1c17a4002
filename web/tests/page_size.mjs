// The page's size, as a server would send it: each file of the site folder
// gzipped, and their total, which must stay within the budget. A size, not a
// time: it is the same on every machine.
//
// Usage: node page_size.mjs SITE_FOLDER BUDGET_BYTES
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const [site, budget] = process.argv.slice(2);
let raw = 0;
let gzipped = 0;
for (const name of readdirSync(site).sort()) {
  const bytes = readFileSync(join(site, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzipped += packed;
  console.log(`${name.padEnd(24)} ${String(bytes.length).padStart(8)} bytes, ${String(packed).padStart(6)} gzipped`);
}
console.log(`${'the page'.padEnd(24)} ${String(raw).padStart(8)} bytes, ${String(gzipped).padStart(6)} gzipped ` +
  `(${(gzipped / 1024).toFixed(1)} KiB of a ${Number(budget) / 1024} KiB budget)`);
if (gzipped > Number(budget)) {
  console.error(`the page is ${gzipped - Number(budget)} bytes over its budget`);
  process.exit(1);
}
