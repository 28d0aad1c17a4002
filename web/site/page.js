// The page: runs the explainer (explain_web, the project's C++ built for
// WebAssembly) through the WASI shim and shows what it gives. Every picture,
// line and message is the explainer's own; nothing here draws or words one.
// A classic script, like the others, so that the page works from a file.
(function () {
  'use strict';

  const SHARE_PREFIX = '#script=';
  // What errors in the try-it script are called, as slice_explain calls a file.
  const SOURCE_NAME = 'script';
  // Where the reader's own script is kept between visits.
  const STORED_SCRIPT = 'slice_demo.script';
  // A screen narrower than the wide picture (style.css) gets the explainer's
  // narrowest layout, as slice_explain --width=36 draws it.
  const NARROW = matchMedia('(max-width: 60em)');
  const widthArgument = () => '--width=' + (NARROW.matches ? 36 : 80);
  const $ = (id) => document.getElementById(id);

  function showProblem(text) {
    const problem = $('page-problem');
    problem.textContent = text;
    problem.hidden = false;
  }

  // The explainer's side: runs in a worker, so that a long script never
  // holds up the page. Its source is given to the worker as text (a blob),
  // which is why it reads nothing from around it but the WASI shim, started
  // before it. It is sent the module the page compiled, or where a module
  // cannot be sent, the module as embedded (explain_web.wasm.js: a file://
  // page cannot fetch() it), to compile itself.
  //
  // It reads explain_web's standard output as the explainer documents it:
  // - with --format=json-lines, a JSON object a line: {"step":{...}} for each
  //   step as soon as it is drawn, then one last
  //   {"end":{"errors":[...],"diagnostics":"..."}}. The steps go to the page
  //   in batches, the first at once, then at most one each 50 ms, so that a
  //   long script does not flood it with messages;
  // - otherwise (--list-scripts --format=json), one JSON document, read
  //   whole once the run is over.
  // It answers { id, steps } for each batch, then one of { id, end },
  // { id, list } and { id, problem }.
  function explainer(scope) {
    let setModule;
    const compiled = new Promise((resolve) => {
      setModule = resolve;
    });
    // Of a step, what the page shows; the rest (every cell of every block)
    // would cost the page more to receive than to draw.
    const shown = ({ index, code, printed, printedLine, position, heading, alt, narration, svg, width, height, text }) =>
      ({ index, code, printed, printedLine, position, heading, alt, narration, svg, width, height, text });
    async function run({ id, args, stdin }) {
      const lines = args.includes('--format=json-lines');
      const decoder = new TextDecoder();
      // What came and is not yet a whole line (or, for a document, all of it).
      let text = '';
      let steps = [];
      let end = null;
      let sent = 0;
      const send = () => {
        if (steps.length > 0) {
          scope.postMessage({ id, steps });
          steps = [];
          sent = performance.now();
        }
      };
      const read = (line) => {
        if (line !== '') {
          const object = JSON.parse(line);
          if (object.step) {
            steps.push(shown(object.step));
          } else if (object.end) {
            end = object.end;
          }
        }
      };
      const stdout = (bytes) => {
        text += decoder.decode(bytes, { stream: true });
        if (lines) {
          const whole = text.split('\n');
          text = whole.pop();
          whole.forEach(read);
          if (sent === 0 || performance.now() - sent > 50) {
            send();
          }
        }
      };
      const result = await scope.SliceWasi.runCommand(await compiled, { args: ['explain_web', ...args], stdin, stdout });
      text += decoder.decode();
      if (lines) {
        read(text);
        send();
      }
      // Status 1 and 2 are the script's errors, which its end tells; more,
      // or nothing to read, is the explainer's own failure.
      if (result.status > 2 || (lines ? end === null : text === '')) {
        scope.postMessage({ id, problem: 'the explainer stopped with status ' + result.status + ': ' + result.stderr });
      } else {
        scope.postMessage(lines ? { id, end } : { id, list: JSON.parse(text) });
      }
    }
    scope.onmessage = (event) => {
      const { module, embedded } = event.data;
      if (module || embedded) {
        setModule(module || scope.SliceWasi.compileEmbedded(embedded));
        return;
      }
      run(event.data).catch((error) => scope.postMessage({ id: event.data.id, problem: String(error) }));
    };
  }

  // The same explainer on the page itself, a message at a time: for the
  // demo, whose nine steps take a few milliseconds, so that its first
  // picture does not wait for a worker to start; and where no worker can.
  function explainerHere() {
    const page = { onmessage: null };
    const inside = {
      SliceWasi: window.SliceWasi,
      postMessage: (data) => setTimeout(() => page.onmessage({ data })),
    };
    explainer(inside);
    page.postMessage = (data) => setTimeout(() => inside.onmessage({ data }));
    return page;
  }

  function explainerInWorker() {
    const source = '(' + window.SliceWasi.install + ')(self);\n(' + explainer + ')(self);\n';
    try {
      return new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    } catch {
      return explainerHere();
    }
  }

  // Runs an explainer: explain(args, stdin, onSteps), where onSteps, if
  // given, is handed the steps as they come. Resolves to the run document
  // ({ steps, errors, diagnostics }) or, for --list-scripts, the list.
  function connect(target, compiled) {
    let lastId = 0;
    const waiting = new Map();
    target.onmessage = ({ data }) => {
      const job = waiting.get(data.id);
      if (!job) {
        return;
      }
      if (data.steps) {
        job.steps.push(...data.steps);
        job.onSteps?.(data.steps);
        return;
      }
      waiting.delete(data.id);
      if (data.problem) {
        job.reject(new Error(data.problem));
      } else {
        job.resolve(data.list || { steps: job.steps, ...data.end });
      }
    };
    // A worker that cannot start or load (a policy refuses it) fails every run.
    target.onerror = (event) => {
      event.preventDefault?.();
      for (const [id, job] of waiting) {
        waiting.delete(id);
        job.reject(new Error(event.message || 'the worker could not start'));
      }
    };
    compiled.then((module) => {
      try {
        target.postMessage({ module });
      } catch {
        target.postMessage({ embedded: window.SLICE_EXPLAIN_WASM });
      }
    }, () => {});
    return (args, stdin, onSteps) => {
      const id = ++lastId;
      return new Promise((resolve, reject) => {
        waiting.set(id, { steps: [], onSteps, resolve, reject });
        compiled.then(() => target.postMessage({ id, args, stdin }), reject);
      });
    };
  }

  let compiled = null;
  let here = null;
  let inWorker = null;
  // The demo and the list of examples on the page; scripts in the worker,
  // started when the first is run.
  function explain(args, stdin, onSteps) {
    compiled ??= window.SliceWasi.compileEmbedded(window.SLICE_EXPLAIN_WASM);
    here ??= connect(explainerHere(), compiled);
    return here(args, stdin, onSteps);
  }
  function explainScript(args, stdin, onSteps) {
    inWorker ??= connect(explainerInWorker(), compiled);
    return inWorker(args, stdin, onSteps);
  }

  function svgAddress(svg) {
    return 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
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

  // A panel is a tab stop only where its picture is wider than it, so that
  // a keyboard can scroll it; one that shows all of its picture is not.
  function markScrolling(frame) {
    if (frame.scrollWidth > frame.clientWidth + 1) {
      frame.tabIndex = 0;
    } else {
      frame.removeAttribute('tabindex');
    }
  }

  // The picture as an image: its <style> stays inside it, not on the page.
  // Its size is known before it is drawn, so that the page does not move.
  // Its description is the step's narration, shown under it.
  function sizePicture(image, step) {
    image.width = step.width;
    image.height = step.height;
    image.alt = step.alt;
  }

  function showPicture(image, step) {
    sizePicture(image, step);
    image.src = svgAddress(step.svg);
  }

  function narrationText(step) {
    return step.narration.join(' ');
  }

  // The run: the demo's steps, one at a time. Returns what shows a new
  // drawing of them, at the step shown.
  function setUpRun(run) {
    let steps = run.steps;
    let at = 0;
    $('demo-output').textContent = steps.map((step) => step.printed || '').join('');
    const image = $('run-picture');
    const frame = image.parentElement;
    image.addEventListener('load', () => performance.mark('slice-first-picture'), { once: true });
    image.addEventListener('load', () => markScrolling(frame));
    new ResizeObserver(() => markScrolling(frame)).observe(frame);
    function show(index) {
      at = Math.max(0, Math.min(steps.length - 1, index));
      const step = steps[at];
      $('run-position').textContent = step.position;
      $('run-code').textContent = step.code;
      $('run-printed').textContent = step.printedLine ?? '';
      $('run-back').disabled = at === 0;
      $('run-next').disabled = at === steps.length - 1;
      $('run-narration').textContent = narrationText(step);
      $('run-text').textContent = step.text;
      showPicture(image, step);
    }
    $('run-back').addEventListener('click', () => show(at - 1));
    $('run-next').addEventListener('click', () => show(at + 1));

    // Present: the run alone on the screen, in large type, for a class.
    const present = $('run-present');
    function presenting(on) {
      document.body.classList.toggle('presenting', on);
      present.setAttribute('aria-pressed', String(on));
      present.textContent = on ? 'Leave' : 'Present';
      requestAnimationFrame(() => markScrolling(frame));
    }
    present.addEventListener('click', () => presenting(!document.body.classList.contains('presenting')));

    // In the run, the arrow keys, Page Up and Page Down (a presentation
    // clicker's) and the space bar step it, except where they already mean
    // something: space on a button, the sideways arrows in a panel that
    // scrolls sideways. Elsewhere on the page only the sideways arrows step
    // it, and not in a field or a panel of its own.
    const forward = { ArrowRight: 1, ArrowDown: 1, PageDown: 1, ' ': 1, ArrowLeft: -1, ArrowUp: -1, PageUp: -1 };
    const section = $('run');
    document.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) {
        return;
      }
      const target = event.target;
      const inRun = section.contains(target) ||
        (document.body.classList.contains('presenting') && !$('try').contains(target));
      if (event.key === 'Escape' && document.body.classList.contains('presenting')) {
        presenting(false);
        return;
      }
      let by = forward[event.key];
      if (event.key === ' ' && event.shiftKey) {
        by = -1;
      } else if (event.shiftKey) {
        return;
      }
      if (!by) {
        return;
      }
      const sideways = event.key === 'ArrowLeft' || event.key === 'ArrowRight';
      if (inRun) {
        if ((event.key === ' ' && target.closest('button, summary, a')) ||
          (sideways && target.scrollWidth > target.clientWidth + 1)) {
          return;
        }
      } else if (!sideways || (target.closest && target.closest('textarea, input, select, pre, .picture, details'))) {
        return;
      }
      event.preventDefault();
      show(at + by);
    });
    show(0);
    return (redrawn) => {
      steps = redrawn.steps;
      show(at);
    };
  }

  // A try-it panel is as wide as the list, and its picture's width is known
  // before it is drawn: the list's width, kept as it changes, says which
  // panels scroll, however many there are, with no layout asked for.
  let listWidth = 0;
  function markScrollingSteps(frames) {
    for (const frame of frames) {
      // The attribute: the property asks for a layout. A narrow screen's
      // pictures are shrunk to fit, never scrolled.
      if (!NARROW.matches && Number(frame.firstChild.getAttribute('width')) > listWidth - 2) {
        frame.tabIndex = 0;
      } else {
        frame.removeAttribute('tabindex');
      }
    }
  }
  new ResizeObserver(([entry]) => {
    const width = entry.borderBoxSize[0].inlineSize;
    if (width !== listWidth) {
      listWidth = width;
      markScrollingSteps(document.querySelectorAll('#try-steps .picture'));
    }
  }).observe($('try-steps'));

  // Only the pictures near the screen are drawn: a long script has a
  // thousand of them. Each is drawn as it comes near and stays drawn. (The
  // item is watched, not its picture: a step far off is not laid out.)
  const pictureOf = new WeakMap();
  const nearScreen = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (entry.isIntersecting) {
        nearScreen.unobserve(entry.target);
        const [image, step] = pictureOf.get(entry.target);
        image.src = svgAddress(step.svg);
        entry.target.append(textPicture(step));
      }
    }
  }, { rootMargin: '100% 0px' });

  function stepItem(step) {
    const item = element('li');
    const heading = element('h3', null, step.heading);
    heading.id = 'try-step-' + step.index;
    item.append(heading);
    item.append(element('samp', 'printed', step.printedLine ?? ''));
    // The panel is named by its step's heading.
    const frame = element('div', 'picture');
    frame.setAttribute('role', 'region');
    frame.setAttribute('aria-labelledby', heading.id);
    const image = element('img');
    sizePicture(image, step);
    frame.append(image);
    item.append(frame);
    const narration = narrationText(step);
    if (narration) {
      const told = element('p', 'narration', narration);
      told.id = 'try-narration-' + step.index;
      image.setAttribute('aria-describedby', told.id);
      item.append(told);
    }
    pictureOf.set(item, [image, step]);
    nearScreen.observe(item);
    return item;
  }

  // The picture as text, under a disclosure, made as its step comes near the
  // screen (a disclosure costs the page more than the rest of a step) and
  // written only once it is opened.
  function textPicture(step) {
    const details = element('details', 'text-picture');
    details.append(element('summary', null, 'The picture as text'));
    const text = element('pre');
    details.append(text);
    details.addEventListener('toggle', () => {
      if (details.open && !text.firstChild) {
        text.textContent = step.text;
      }
    });
    return details;
  }

  function shareAddress(script) {
    return SHARE_PREFIX + encodeURIComponent(script);
  }

  // Steps go into the list a few at a time, a task at a time, so that a
  // thousand steps arriving at once never hold the page up. (Tasks, not
  // animation frames, which a window the browser thinks hidden never gets.)
  const waitingSteps = [];
  function drawWaitingSteps() {
    const list = $('try-steps');
    const started = performance.now();
    const items = [];
    // A few steps a task: laying out a step costs the page about a
    // millisecond, so that a task of steps stays well under a long one.
    while (waitingSteps.length > 0 && items.length < 16 && performance.now() - started < 4) {
      items.push(stepItem(waitingSteps.shift()));
    }
    list.append(...items);
    markScrollingSteps(items.map((item) => item.querySelector('.picture')));
    if (waitingSteps.length > 0) {
      setTimeout(drawWaitingSteps);
    } else {
      list.dispatchEvent(new Event('drawn'));
    }
  }
  function queueSteps(steps) {
    if (waitingSteps.length === 0) {
      setTimeout(drawWaitingSteps);
    }
    waitingSteps.push(...steps);
  }
  const allDrawn = () => waitingSteps.length === 0 ? Promise.resolve()
    : new Promise((done) => $('try-steps').addEventListener('drawn', done, { once: true }));

  let current = 0;
  let lastScript = null;
  async function runScript(script) {
    lastScript = script;
    const run = ++current;
    const textarea = $('try-script');
    const list = $('try-steps');
    $('try-share').href = shareAddress(script);
    list.replaceChildren();
    waitingSteps.length = 0;
    delete list.dataset.script;
    $('try-errors').hidden = true;
    $('try-summary').textContent = 'Running…';
    // The steps go into the page as they come, a batch at a time.
    const args = [widthArgument(), '--format=json-lines', '--source-name=' + SOURCE_NAME, '-'];
    const result = await explainScript(args, script, (steps) => {
      if (run === current) {
        queueSteps(steps);
      }
    });
    await allDrawn();
    if (run !== current) {
      return;
    }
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
    // Which script the steps shown are of: a test waits for it.
    list.dataset.script = script;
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

  // The reader's script is kept in this browser (localStorage, which a page
  // opened as a file has too); where storage is refused, it is not kept.
  function storedScript() {
    try {
      return localStorage.getItem(STORED_SCRIPT);
    } catch {
      return null;
    }
  }
  function keepScript(script) {
    try {
      localStorage.setItem(STORED_SCRIPT, script);
    } catch {
      // Storage full or refused: the script stays on the page as it is.
    }
  }

  async function setUpTry(shipped) {
    const select = $('try-example');
    const textarea = $('try-script');
    for (const script of shipped.scripts) {
      select.append(new Option(script.name.replace(/_/g, ' '), script.name));
    }
    const textOf = (name) => shipped.scripts.find((script) => script.name === name).text;
    const failed = (error) => showProblem(String(error));
    // Only Load replaces the script: choosing an example does not. A script
    // of the reader's own that Load replaces can be put back.
    const restore = $('try-restore');
    let replaced = null;
    const use = (script) => {
      textarea.value = script;
      keepScript(script);
      runScript(script).catch(failed);
    };
    $('try-load').addEventListener('click', () => {
      const own = !shipped.scripts.some((script) => script.text === textarea.value);
      if (own) {
        replaced = textarea.value;
      }
      restore.hidden = replaced === null;
      use(textOf(select.value));
    });
    restore.addEventListener('click', () => {
      restore.hidden = true;
      use(replaced);
      replaced = null;
      textarea.focus();
    });
    textarea.addEventListener('input', () => {
      $('try-share').href = shareAddress(textarea.value);
      keepScript(textarea.value);
    });
    $('try-run').addEventListener('click', () => runScript(textarea.value).catch(failed));
    async function openLink() {
      const linked = linkedScript();
      if (linked !== null) {
        textarea.value = linked;
        await runScript(linked);
      }
    }
    window.addEventListener('hashchange', () => openLink().catch(failed));
    // A shared link shows its script and leaves the one kept here as it is.
    if (linkedScript() !== null) {
      await openLink();
      $('try').scrollIntoView();
    } else {
      textarea.value = storedScript() ?? shipped.scripts[0].text;
      await runScript(textarea.value);
    }
  }

  async function start() {
    if (typeof WebAssembly !== 'object' || !window.SliceWasi || !window.SLICE_EXPLAIN_WASM) {
      showProblem('This page runs the program in your browser, which it cannot do here: it needs JavaScript ' +
        'and WebAssembly, in a browser from 2022 or later.');
      return;
    }
    // The run first, so that its first picture shows as soon as it can.
    const demo = () => explain([widthArgument(), '--format=json-lines', '--script=demo_run'], '');
    const run = demo();
    const shipped = explain(['--list-scripts', '--format=json'], '');
    const redraw = setUpRun(await run);
    await setUpTry(await shipped);
    // A screen turned or resized past the wide picture's width: every
    // picture drawn again for it.
    NARROW.addEventListener('change', () => {
      demo().then(redraw).then(() => lastScript === null || runScript(lastScript))
        .catch((error) => showProblem(String(error)));
    });
  }

  start().catch((error) => showProblem('The explainer could not run: ' + error));
})();
