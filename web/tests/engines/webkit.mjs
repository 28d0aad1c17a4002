// WebKit for the browser tests (browser.test.mjs): Debian's WebKitGTK
// MiniBrowser, through its WebDriver (WebKitWebDriver, started here on a free
// port, so that selenium-webdriver never looks for a driver of its own), on
// an X server of its own (Xvfb). Where this engine cannot do what the others
// do, the test says so (note) and checks what it can:
// - its window is never narrower than 447 px;
// - classic WebDriver reports neither requests nor console messages, and runs
//   nothing before the page's own scripts: a collector is put in the page
//   once it has loaded, and the requests are the page's resource timings;
// - the dark colour scheme is MiniBrowser's --dark-mode: a browser of its own.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';

const keys = { Tab: 'TAB', Enter: 'ENTER', ArrowLeft: 'ARROW_LEFT', ArrowRight: 'ARROW_RIGHT' };

async function freePort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

// Starts Xvfb on a display it chooses itself (-displayfd) and returns it.
function startXvfb(processes) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1600x1200x24'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  processes.push(xvfb);
  return new Promise((done, failed) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        done(`:${text.trim()}`);
      }
    });
    xvfb.on('error', failed);
    xvfb.on('exit', (code) => failed(new Error(`Xvfb stopped (${code})`)));
  });
}

// What the page-side collector records: console errors and warnings, errors
// and failed loads, and what the content security policy refused.
function collect() {
  if (window.sliceProblems) {
    return;
  }
  const problems = window.sliceProblems = [];
  for (const type of ['error', 'warn']) {
    const original = console[type];
    console[type] = (...parts) => {
      problems.push(`console ${type}: ${parts.join(' ')}`);
      original.apply(console, parts);
    };
  }
  addEventListener('error', (event) => problems.push(event.message ? `page error: ${event.message}`
    : `failed request ${event.target.src || event.target.href}`), true);
  addEventListener('unhandledrejection', (event) => problems.push(`page error: ${event.reason}`));
  addEventListener('securitypolicyviolation', (event) =>
    problems.push(`refused by ${event.violatedDirective}: ${event.blockedURI}`));
}

export async function launch({ executable = '/usr/bin/WebKitWebDriver', skip, note }) {
  if (!existsSync(executable)) {
    skip(`no WebKitWebDriver at ${executable} (apt-get install webkit2gtk-driver)`);
  }
  // Debian keeps it with the library: /usr/lib/TRIPLET/webkit2gtk-4.1/.
  const miniBrowser = readdirSync('/usr/lib').flatMap((triplet) =>
    ['4.1', '4.0'].map((api) => `/usr/lib/${triplet}/webkit2gtk-${api}/MiniBrowser`)).find(existsSync);
  if (!miniBrowser) {
    skip('no WebKitGTK MiniBrowser (apt-get install webkit2gtk-driver)');
  }
  let webdriver;
  try {
    webdriver = await import('selenium-webdriver');
  } catch {
    skip('no selenium-webdriver in node_modules (run npm ci)');
  }
  const processes = [];
  let display;
  try {
    display = await startXvfb(processes);
  } catch (error) {
    skip(`no X server for MiniBrowser: ${error.message} (apt-get install xvfb)`);
  }
  const port = await freePort();
  // Without compositing, element screenshots under Xvfb are whole.
  processes.push(spawn(executable, [`--port=${port}`, '--host=127.0.0.1'], {
    stdio: 'ignore',
    env: { ...process.env, DISPLAY: display, WEBKIT_DISABLE_COMPOSITING_MODE: '1' },
  }));
  const server = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    try {
      if ((await fetch(`${server}/status`)).ok) {
        break;
      }
    } catch (error) {
      if (tries > 100) {
        throw new Error(`WebKitWebDriver did not answer on port ${port}: ${error.message}`);
      }
    }
    await new Promise((done) => setTimeout(done, 100));
  }

  const requests = [];
  const problems = [];
  const drivers = new Map();
  const driverFor = (scheme) => {
    if (!drivers.has(scheme)) {
      if (scheme === 'dark') {
        note('a second MiniBrowser, with --dark-mode, for the dark colour scheme');
      }
      drivers.set(scheme, new webdriver.Builder().usingServer(server).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {
          binary: miniBrowser,
          args: ['--automation', ...(scheme === 'dark' ? ['--dark-mode'] : [])],
        },
      }).build());
    }
    return drivers.get(scheme);
  };
  const narrowest = 447;
  return {
    requests,
    problems,
    narrowest,
    async open(url, { width, height, scheme }) {
      const driver = await driverFor(scheme);
      await driver.manage().window().setRect({ width: Math.max(width, narrowest), height });
      await driver.get(url);
      await driver.executeScript(collect);
      const element = (selector) => driver.findElement(webdriver.By.css(selector));
      return {
        evaluate: (script, arg) => driver.executeScript(script, arg),
        press: (key) => driver.actions().sendKeys(webdriver.Key[keys[key]]).perform(),
        click: async (selector) => (await element(selector)).click(),
        async fill(selector, text) {
          const field = await element(selector);
          await field.clear();
          await field.sendKeys(text);
        },
        async screenshot(selector, file) {
          writeFileSync(file, Buffer.from(await (await element(selector)).takeScreenshot(), 'base64'));
        },
        async close() {
          const [seen, loaded] = await driver.executeScript(() => [window.sliceProblems,
            [location.href, ...performance.getEntriesByType('resource').map((entry) => entry.name)]]);
          problems.push(...seen);
          requests.push(...loaded);
          // A fresh document for the next page, even where only its fragment differs.
          await driver.get('about:blank');
        },
      };
    },
    async close() {
      for (const driver of drivers.values()) {
        await (await driver).quit();
      }
      for (const child of processes) {
        child.kill();
      }
    },
  };
}
