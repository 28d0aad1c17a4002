// The page: runs the explainer (explain_web, the project's C++ built for
// WebAssembly) through the WASI shim and shows what it gives. Every picture,
// line and message is the explainer's own; nothing here draws or words one.
// A classic script, like the others, so that the page works from a file.
(function () {
  'use strict';

  const SHARE_PREFIX = '#script=';
  // What errors in the try-it script are called, as slice_explain calls a file.
  const SOURCE_NAME = 'script';
  const $ = (id) => document.getElementById(id);

  function showProblem(text) {
    const problem = $('page-problem');
    problem.textContent = text;
    problem.hidden = false;
  }

  let compiled = null;
  async function explain(args, stdin) {
    if (!compiled) {
      compiled = window.SliceWasi.compileEmbedded(window.SLICE_EXPLAIN_WASM);
    }
    const result = await window.SliceWasi.runCommand(await compiled, { args: ['explain_web', ...args], stdin });
    if (result.status > 2 || result.stdout === '') {
      throw new Error('the explainer stopped with status ' + result.status + ': ' + result.stderr);
    }
    return JSON.parse(result.stdout);
  }

  function svgAddress(svg) {
    return 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
  }

  // The picture as an image: its <style> stays inside it, not on the page.
  function showPicture(image, step) {
    const size = /width="(\d+)" height="(\d+)"/.exec(step.svg);
    if (size) {
      image.width = Number(size[1]);
      image.height = Number(size[2]);
    }
    image.alt = 'Memory at step ' + step.index + ' of ' + step.count + ', after ' + step.code +
      (step.printed === null ? '' : ', which printed ' + step.printed.replace(/\n$/, ''));
    image.src = svgAddress(step.svg);
  }

  // The run: the demo's steps, one at a time.
  function setUpRun(run) {
    const steps = run.steps;
    let at = 0;
    $('demo-output').textContent = steps.map((step) => step.printed || '').join('');
    const image = $('run-picture');
    image.addEventListener('load', () => performance.mark('slice-first-picture'), { once: true });
    function show(index) {
      at = Math.max(0, Math.min(steps.length - 1, index));
      const step = steps[at];
      $('run-position').textContent = 'step ' + step.index + ' of ' + step.count;
      $('run-code').textContent = step.code;
      $('run-printed').textContent = step.printed === null ? '(nothing)' : step.printed.replace(/\n$/, '');
      $('run-back').disabled = at === 0;
      $('run-next').disabled = at === steps.length - 1;
      showPicture(image, step);
    }
    $('run-back').addEventListener('click', () => show(at - 1));
    $('run-next').addEventListener('click', () => show(at + 1));
    // The arrow keys step the run, but where they already mean something:
    // in a field, or in a panel that scrolls sideways.
    document.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
        return;
      }
      const target = event.target;
      if (target.closest && target.closest('textarea, input, select, pre, .picture, details')) {
        return;
      }
      if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
        event.preventDefault();
        show(at + (event.key === 'ArrowRight' ? 1 : -1));
      }
    });
    show(0);
  }

  function element(tag, className, text) {
    const made = document.createElement(tag);
    if (className) {
      made.className = className;
    }
    if (text !== undefined) {
      made.textContent = text;
    }
    return made;
  }

  function showSteps(result) {
    const list = $('try-steps');
    list.replaceChildren();
    for (const step of result.steps) {
      const item = element('li');
      const heading = element('h3', null, 'step ' + step.index + ' of ' + step.count + ': ');
      heading.append(element('code', null, step.code));
      item.append(heading);
      if (step.printed !== null) {
        const printed = element('p', null, 'printed: ');
        printed.append(element('samp', null, step.printed.replace(/\n$/, '')));
        item.append(printed);
      }
      const frame = element('div', 'picture');
      frame.setAttribute('role', 'region');
      frame.setAttribute('aria-label', 'Memory at step ' + step.index);
      frame.tabIndex = 0;
      const image = element('img');
      showPicture(image, step);
      frame.append(image);
      item.append(frame);
      list.append(item);
    }
  }

  function shareAddress(script) {
    return SHARE_PREFIX + encodeURIComponent(script);
  }

  async function runScript(script) {
    const textarea = $('try-script');
    $('try-share').href = shareAddress(script);
    const result = await explain(['-', SOURCE_NAME], script);
    // A script that does not read has an error for each bad line; a run
    // stops at its first.
    const errors = result.errors;
    const failed = errors.length > 0;
    textarea.setAttribute('aria-invalid', failed ? 'true' : 'false');
    textarea.setAttribute('aria-describedby', failed ? 'try-errors try-language' : 'try-language');
    // The errors exactly as slice_explain writes them: each line with a
    // caret under the column, its tabs kept so that the caret stays aligned.
    const shown = $('try-errors');
    shown.textContent = result.diagnostics;
    shown.hidden = !failed;
    const plural = (n, what) => n + ' ' + what + (n === 1 ? '' : 's');
    const count = result.steps.length;
    $('try-summary').textContent = !failed ? plural(count, 'step') + '.'
      : errors[0].stage === 'read' ? 'The script does not read: ' + plural(errors.length, 'error') + '.'
        : 'The run stopped on an error after ' + plural(count, 'step') + '.';
    showSteps(result);
    // Which script the steps shown are of: a test waits for it.
    $('try-steps').dataset.script = script;
  }

  // A shared link carries the script in its fragment. One whose fragment is
  // not even percent-encoded runs as it stands, and so gets the explainer's
  // message like any other script that does not read.
  function linkedScript() {
    if (!location.hash.startsWith(SHARE_PREFIX)) {
      return null;
    }
    const encoded = location.hash.slice(SHARE_PREFIX.length);
    try {
      return decodeURIComponent(encoded);
    } catch {
      return encoded;
    }
  }

  async function setUpTry(shipped) {
    const select = $('try-example');
    const textarea = $('try-script');
    for (const script of shipped.scripts) {
      select.append(new Option(script.name.replace(/_/g, ' '), script.name));
    }
    const textOf = (name) => shipped.scripts.find((script) => script.name === name).text;
    select.addEventListener('change', () => {
      textarea.value = textOf(select.value);
      runScript(textarea.value).catch((error) => showProblem(String(error)));
    });
    textarea.addEventListener('input', () => {
      $('try-share').href = shareAddress(textarea.value);
    });
    $('try-run').addEventListener('click', () => {
      runScript(textarea.value).catch((error) => showProblem(String(error)));
    });
    async function openLink() {
      const linked = linkedScript();
      if (linked !== null) {
        textarea.value = linked;
        await runScript(linked);
      }
    }
    window.addEventListener('hashchange', () => openLink().catch((error) => showProblem(String(error))));
    textarea.value = shipped.scripts[0].text;
    if (linkedScript() !== null) {
      await openLink();
      $('try').scrollIntoView();
    } else {
      await runScript(textarea.value);
    }
  }

  async function start() {
    if (typeof WebAssembly !== 'object' || !window.SliceWasi || !window.SLICE_EXPLAIN_WASM) {
      showProblem('This page runs the program in your browser, which it cannot do here: it needs JavaScript ' +
        'and WebAssembly, in a browser from 2022 or later.');
      return;
    }
    setUpRun(await explain(['--script=demo_run'], ''));
    await setUpTry(await explain(['--list'], ''));
  }

  start().catch((error) => showProblem('The explainer could not run: ' + error));
})();
