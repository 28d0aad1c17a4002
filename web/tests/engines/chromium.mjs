// Chromium for the browser tests (browser.test.mjs): Debian's, driven by
// playwright-core over the DevTools protocol, which reports every request and
// console message and emulates any window size and colour scheme.
import { existsSync } from 'node:fs';
import { join } from 'node:path';

export async function launch({ executable = '/usr/bin/chromium', folder, skip }) {
  if (!existsSync(executable)) {
    skip(`no Chromium at ${executable} (apt-get install chromium)`);
  }
  let chromium;
  try {
    ({ chromium } = await import('playwright-core'));
  } catch {
    skip('no playwright-core in node_modules (run npm ci)');
  }
  const requests = [];
  const problems = [];
  // A profile of its own, so that nothing of another run is reused.
  const context = await chromium.launchPersistentContext(join(folder, 'profile'), {
    executablePath: executable,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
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
  return {
    requests,
    problems,
    narrowest: 0,
    async open(url, { width, height, scheme }) {
      const page = await context.newPage();
      await page.setViewportSize({ width, height });
      await page.emulateMedia({ colorScheme: scheme });
      await page.goto(url);
      return {
        evaluate: (script, arg) => page.evaluate(script, arg),
        // In the document of the frame the selector finds, of any origin.
        evaluateInFrame: async (selector, script, arg) => (await (await page.$(selector)).contentFrame()).evaluate(script, arg),
        press: (key) => page.keyboard.press(key),
        click: (selector) => page.click(selector),
        fill: (selector, text) => page.fill(selector, text),
        screenshot: (selector, file) => page.locator(selector).screenshot({ path: file }),
        close: () => page.close(),
      };
    },
    close: () => context.close(),
  };
}
