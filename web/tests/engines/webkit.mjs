// WebKit for the browser tests (browser.test.mjs): Debian's WebKitGTK
// MiniBrowser, through its WebDriver (WebKitWebDriver, started here on a free
// port, so that selenium-webdriver never looks for a driver of its own), on
// an X server of its own (Xvfb). Where this engine cannot do what the others
// do, the test says so (note) and checks what it can:
// - its window is never narrower than 447 px;
// - classic WebDriver reports neither requests nor console messages, and runs
//   nothing before the page's own scripts: a collector is put in the page
//   once it has loaded, and the requests are the page's resource timings;
// - the dark colour scheme is MiniBrowser's --dark-mode, and the driver runs
//   one browser at a time: each change of scheme starts another.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';

const keys = {
  Tab: 'TAB', Enter: 'ENTER', Escape: 'ESCAPE', ' ': 'SPACE', PageUp: 'PAGE_UP', PageDown: 'PAGE_DOWN',
  ArrowLeft: 'ARROW_LEFT', ArrowRight: 'ARROW_RIGHT', ArrowUp: 'ARROW_UP', ArrowDown: 'ARROW_DOWN',
};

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

  note('classic WebDriver reports no console message or request: a collector is put in each page once it ' +
    'has loaded (the page\'s problem line stands for its loading), and the requests are its resource timings');
  const requests = [];
  const problems = [];
  // The driver runs one session at a time: a change of colour scheme ends
  // the one MiniBrowser and starts another.
  let current = null;
  const driverFor = async (scheme) => {
    if (current?.scheme !== scheme) {
      await current?.driver.quit();
      current = null;
      if (scheme === 'dark') {
        note('the dark colour scheme is MiniBrowser\'s --dark-mode: a MiniBrowser of its own');
      }
      current = {
        scheme,
        driver: await new webdriver.Builder().usingServer(server).withCapabilities({
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': {
            binary: miniBrowser,
            args: ['--automation', ...(scheme === 'dark' ? ['--dark-mode'] : [])],
          },
        }).build(),
      };
    }
    return current.driver;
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
      const page = {
        evaluate: (script, arg) => driver.executeScript(script, arg),
        // In the document of the frame the selector finds, of any origin.
        async evaluateInFrame(selector, script, arg) {
          await driver.switchTo().frame(await element(selector));
          try {
            return await driver.executeScript(script, arg);
          } finally {
            await driver.switchTo().defaultContent();
          }
        },
        press: (key) => driver.actions().sendKeys(keys[key] ? webdriver.Key[keys[key]] : key).perform(),
        click: async (selector) => (await element(selector)).click(),
        async fill(selector, text) {
          const field = await element(selector);
          await field.clear();
          // A line feed is typed as the Enter key, which WebKit's driver
          // does not make of "\n". The Tab key leaves a text box, here as in
          // any browser, so a tab goes in as a paste would put it.
          const [first, ...rest] = text.split('\t');
          await field.sendKeys(first.replaceAll('\n', webdriver.Key.ENTER));
          for (const part of rest) {
            await driver.executeScript((box) => {
              box.setRangeText('\t', box.selectionStart, box.selectionEnd, 'end');
              box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
            }, field);
            if (part !== '') {
              await field.sendKeys(part.replaceAll('\n', webdriver.Key.ENTER));
            }
          }
        },
        async screenshot(selector, file) {
          // The driver takes only what the window shows of an element: the
          // window is made tall enough for it, and it is scrolled into view.
          const target = await element(selector);
          const [tall, shown] = await driver.executeScript((found) =>
            [Math.ceil(found.getBoundingClientRect().height), innerHeight], target);
          if (tall > shown) {
            const window = driver.manage().window();
            const { width: outerWidth, height: outerHeight } = await window.getRect();
            await window.setRect({ width: outerWidth, height: outerHeight + tall - shown + 16 });
          }
          await driver.executeScript((found) => found.scrollIntoView(), target);
          writeFileSync(file, Buffer.from(await target.takeScreenshot(), 'base64'));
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
      // A command the driver never answers fails the check it is in, with
      // its name, rather than holding the whole test to ctest's timeout.
      return Object.fromEntries(Object.entries(page).map(([name, command]) => [name, (...args) => {
        let timer;
        return Promise.race([command(...args), new Promise((done, failed) => {
          timer = setTimeout(() => failed(new Error(`WebKit did not answer ${name}(${args.map(String).join(', ').slice(0, 80)}) in 60 s`)), 60000);
        })]).finally(() => clearTimeout(timer));
      }]));
    },
    async close() {
      try {
        await current?.driver.quit();
      } finally {
        for (const child of processes) {
          child.kill();
        }
      }
    },
  };
}
