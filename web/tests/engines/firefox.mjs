// Firefox for the browser tests (browser.test.mjs): Debian's firefox-esr,
// driven by puppeteer-core over WebDriver BiDi, with no driver program.
// Over BiDi puppeteer cannot emulate prefers-color-scheme: it is a preference
// given at launch, so each colour scheme has a browser of its own.
import { existsSync } from 'node:fs';
import { join } from 'node:path';

export async function launch({ executable = '/usr/bin/firefox-esr', folder, skip, note }) {
  if (!existsSync(executable)) {
    skip(`no Firefox at ${executable} (apt-get install firefox-esr)`);
  }
  let puppeteer;
  try {
    ({ default: puppeteer } = await import('puppeteer-core'));
  } catch {
    skip('no puppeteer-core in node_modules (run npm ci)');
  }
  const requests = [];
  const problems = [];
  const browsers = new Map();
  const browserFor = (scheme) => {
    if (!browsers.has(scheme)) {
      if (browsers.size > 0) {
        note(`a second Firefox, for ${scheme}: the colour scheme is a preference set at launch`);
      }
      browsers.set(scheme, puppeteer.launch({
        browser: 'firefox',
        executablePath: executable,
        headless: true,
        userDataDir: join(folder, `profile-${scheme}`),
        extraPrefsFirefox: {
          'layout.css.prefers-color-scheme.content-override': scheme === 'dark' ? 0 : 1,
          // puppeteer's profile turns it off; a user's Firefox has it on, so
          // that a file:// page reaches no other file.
          'security.fileuri.strict_origin_policy': true,
        },
      }));
    }
    return browsers.get(scheme);
  };
  return {
    requests,
    problems,
    narrowest: 0,
    async open(url, { width, height, scheme }) {
      const page = await (await browserFor(scheme)).newPage();
      page.on('request', (request) => requests.push(request.url()));
      page.on('requestfailed', (request) => problems.push(`failed request ${request.url()}: ${request.failure()?.errorText}`));
      page.on('response', (response) => {
        if (response.status() >= 400) {
          problems.push(`${response.status()} for ${response.url()}`);
        }
      });
      page.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warn') {
          problems.push(`console ${message.type()}: ${message.text()}`);
        }
      });
      page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
      await page.setViewport({ width, height });
      await page.goto(url);
      return {
        evaluate: (script, arg) => page.evaluate(script, arg),
        // In the document of the frame the selector finds, of any origin.
        evaluateInFrame: async (selector, script, arg) => (await (await page.$(selector)).contentFrame()).evaluate(script, arg),
        press: (key) => page.keyboard.press(key),
        click: (selector) => page.click(selector),
        fill: (selector, text) => page.locator(selector).fill(text),
        screenshot: async (selector, file) => (await page.$(selector)).screenshot({ path: file }),
        close: () => page.close(),
      };
    },
    async close() {
      for (const browser of browsers.values()) {
        await (await browser).close();
      }
    },
  };
}
