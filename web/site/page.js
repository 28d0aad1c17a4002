// The page: runs the explainer (explain_web, the project's C++ built for
// WebAssembly) through the WASI shim and shows what it gives. Every picture,
// line and message is the explainer's own; nothing here draws or words one.
// A classic script, like the others, so that the page works from a file.
//
// One state (`state`), changed only by named events through dispatch(),
// which then calls render(): nothing else writes what the page shows, and
// nothing reads the page back as state. One function, drawStep(), draws a
// step wherever it shows: the run's panel (present mode is that panel,
// larger) and each item of the try-it list.
(function () {
  'use strict';

  const SHARE_PREFIX = '#script=';
  // What errors in the try-it script are called, as slice_explain calls a file.
  const SOURCE_NAME = 'script';
  // Where the reader's own script is kept between visits.
  const STORED_SCRIPT = 'slice_demo.script';
  // The width class, written here alone: a screen narrower than the wide
  // picture gets the explainer's narrowest layout, as slice_explain
  // --width=36 draws it, and the style sheet's narrow rules (html.narrow).
  const NARROW = matchMedia('(max-width: 60em)');
  const $ = (id) => document.getElementById(id);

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
  // given, is handed each batch of steps as it comes. Resolves to the run's
  // end ({ errors, diagnostics }) or, for --list-scripts, the list.
  function connect(target, compiled) {
    let lastId = 0;
    const waiting = new Map();
    target.onmessage = ({ data }) => {
      const job = waiting.get(data.id);
      if (!job) {
        return;
      }
      if (data.steps) {
        job.onSteps?.(data.steps);
        return;
      }
      waiting.delete(data.id);
      if (data.problem) {
        job.reject(new Error(data.problem));
      } else {
        job.resolve(data.end || data.list);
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
        waiting.set(id, { onSteps, resolve, reject });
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
    compiled ??= window.SliceWasi.compileEmbedded(window.SLICE_EXPLAIN_WASM);
    inWorker ??= connect(explainerInWorker(), compiled);
    return inWorker(args, stdin, onSteps);
  }

  // The page's state: all that it shows is drawn from this by render(), and
  // only the events below change it.
  const state = {
    // The page's problem line, or null.
    problem: null,
    // The width class (NARROW): the explainer's narrow layout.
    narrow: NARROW.matches,
    // The width of the page's column, in pixels, as wide as every picture's
    // panel: a picture wider than its panel scrolls in it.
    column: 0,
    // The mode: normal, or present (the run alone on the screen, in large
    // type). Which section has the stepping keys follows from it: the run,
    // and in present mode all but the try-it section (stepKey).
    present: false,
    // The run: the demo's steps and the one shown.
    demo: { steps: [], at: 0 },
    // The shipped scripts ({ name, text }), once listed.
    examples: [],
    // The try-it script as in its box, and the reader's own script that
    // Load replaced, which Put back restores (else null).
    script: '',
    replaced: null,
    // The try-it script's run: its script (null before the first), its
    // steps as they come, then its end ({ errors, diagnostics }).
    run: { id: 0, script: null, steps: [], end: null },
  };

  const widthArgument = () => '--width=' + (state.narrow ? 36 : 80);
  const fail = (error) => dispatch('failed', String(error));

  // The demo's run, whole: nine steps, a few milliseconds.
  function runDemo() {
    const steps = [];
    return explain([widthArgument(), '--format=json-lines', '--script=demo_run'], '', (batch) => steps.push(...batch))
      .then(() => dispatch('demo arrived', steps));
  }

  // A try-it script's run: its steps come as they are drawn.
  function runScript(script) {
    const id = state.run.id + 1;
    state.run = { id, script, steps: [], end: null };
    const args = [widthArgument(), '--format=json-lines', '--source-name=' + SOURCE_NAME, '-'];
    explainScript(args, script, (steps) => dispatch('steps arrived', { id, steps }))
      .then((end) => dispatch('run ended', { id, end }), fail);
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

  function useScript(script) {
    state.script = script;
    keepScript(script);
    runScript(script);
  }

  // The events, each a named change of the state; what they start (a run,
  // the script kept) is done here too, and what they show by render().
  const events = {
    'demo arrived'(steps) {
      state.demo.steps = steps;
      state.demo.at = Math.min(state.demo.at, steps.length - 1);
    },
    'step'(by) {
      const { demo } = state;
      demo.at = Math.max(0, Math.min(demo.steps.length - 1, demo.at + by));
    },
    'present'(on) {
      state.present = on && state.demo.steps.length > 0;
    },
    // A screen turned or resized past the wide picture's width: every
    // picture drawn again for it, the run at the step it shows.
    'width class changed'(narrow) {
      state.narrow = narrow;
      runDemo().catch(fail);
      if (state.run.script !== null) {
        runScript(state.run.script);
      }
    },
    'column resized'(width) {
      state.column = width;
    },
    // A shared link shows its script and leaves the one kept here as it is.
    'examples arrived'({ scripts, linked, stored }) {
      state.examples = scripts;
      state.script = linked ?? stored ?? scripts[0].text;
      runScript(state.script);
    },
    'link opened'(script) {
      if (script !== null) {
        state.script = script;
        runScript(script);
      }
    },
    'script edited'(script) {
      state.script = script;
      keepScript(script);
    },
    'run script'(script) {
      state.script = script;
      runScript(script);
    },
    // Only Load replaces the script: choosing an example does not. A script
    // of the reader's own that Load replaces can be put back.
    'load example'(name) {
      const example = state.examples.find((script) => script.name === name);
      if (example) {
        if (!state.examples.some((script) => script.text === state.script)) {
          state.replaced = state.script;
        }
        useScript(example.text);
      }
    },
    'put back'() {
      if (state.replaced !== null) {
        useScript(state.replaced);
        state.replaced = null;
      }
    },
    'steps arrived'({ id, steps }) {
      if (id === state.run.id) {
        state.run.steps.push(...steps);
      }
    },
    'run ended'({ id, end }) {
      if (id === state.run.id) {
        state.run.end = end;
      }
    },
    'failed'(message) {
      state.problem = message;
    },
  };

  function dispatch(name, detail) {
    events[name](detail);
    render();
  }

  function element(tag, className) {
    const made = document.createElement(tag);
    if (className) {
      made.className = className;
    }
    return made;
  }

  // Writes a text where it differs: an unchanged live region stays quiet.
  function write(shown, text) {
    if (shown && shown.textContent !== text) {
      shown.textContent = text;
    }
  }

  // A panel is a tab stop only where its picture is wider than it, so that
  // a keyboard can scroll it; one that shows all of its picture is not.
  // Known with no layout asked for: every panel is as wide as the column,
  // and a narrow screen's pictures, and present mode's, are shrunk to fit,
  // never scrolled.
  function markScrolling(place) {
    const step = place.step;
    if (step && !state.narrow && !(place.presents && state.present) && step.width > state.column - 2) {
      place.frame.tabIndex = 0;
    } else {
      place.frame.removeAttribute('tabindex');
    }
  }

  // The picture as text, under a disclosure, made as its step comes near
  // the screen: a disclosure costs the page more than the rest of a step.
  function textPicture(item) {
    const details = element('details', 'text-picture');
    const summary = element('summary');
    summary.textContent = 'The picture as text';
    const text = element('pre');
    details.append(summary, text);
    item.append(details);
    return text;
  }

  // Draws a step in a place that shows one: the run's panel or an item of
  // the try-it list, each with the parts it has of position, heading, code,
  // printed line, picture and narration (which describes the picture).
  // Every word and number is the step's own; the picture's size is known
  // before it is drawn, so that the page does not move. The picture and its
  // text go in only once the place is near the screen: a long script has a
  // thousand.
  function drawStep(place, step, near) {
    if (place.step !== step) {
      place.step = step;
      place.pictured = false;
      write(place.position, step.position);
      write(place.heading, step.heading);
      write(place.code, step.code);
      write(place.printed, step.printedLine ?? '');
      write(place.narration, step.narration.join(' '));
      const image = place.image;
      image.width = step.width;
      image.height = step.height;
      image.alt = step.alt;
      markScrolling(place);
    }
    if (near && !place.pictured) {
      place.pictured = true;
      // An image, so that the picture's <style> stays inside it.
      place.image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(step.svg);
      write(place.text ??= textPicture(place.item), step.text);
    }
  }

  const runImage = $('run-picture');
  const runPlace = {
    presents: true, position: $('run-position'), code: $('run-code'), printed: $('run-printed'),
    frame: runImage.parentElement, image: runImage, narration: $('run-narration'), text: $('run-text'),
  };

  // An item of the try-it list: its picture is described by its narration,
  // and its panel named by its heading.
  const placeOf = new WeakMap();
  function stepItem(step) {
    const place = {
      item: element('li'), heading: element('h3'), printed: element('samp', 'printed'),
      frame: element('div', 'picture'), image: element('img'), narration: element('p', 'narration'),
    };
    place.heading.id = 'try-step-' + step.index;
    place.narration.id = 'try-narration-' + step.index;
    place.frame.setAttribute('role', 'region');
    place.frame.setAttribute('aria-labelledby', place.heading.id);
    place.image.setAttribute('aria-describedby', place.narration.id);
    place.frame.append(place.image);
    place.item.append(place.heading, place.printed, place.frame, place.narration);
    drawStep(place, step, false);
    placeOf.set(place.item, place);
    nearScreen.observe(place.item);
    return place;
  }

  // Only the pictures near the screen are drawn, each as it comes near, and
  // it stays drawn. (The item is watched, not its picture: a step far off
  // is not laid out.)
  const nearScreen = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (entry.isIntersecting) {
        nearScreen.unobserve(entry.target);
        const place = placeOf.get(entry.target);
        drawStep(place, place.step, true);
      }
    }
  }, { rootMargin: '100% 0px' });

  // What render() last drew of a part, so that it draws only what changed.
  const drawn = {};
  function changed(part, value) {
    if (drawn[part] === value) {
      return false;
    }
    drawn[part] = value;
    return true;
  }

  // The try-it list: the items drawn, and the run they are of.
  const list = $('try-steps');
  let places = [];
  let listed = null;
  let listTask = 0;

  // Steps go into the list a few at a time, a task at a time, so that a
  // thousand steps arriving at once never hold the page up. (Tasks, not
  // animation frames, which a window the browser thinks hidden never gets.)
  function drawWaitingSteps() {
    listTask = 0;
    const { steps } = state.run;
    const started = performance.now();
    const items = [];
    // A few steps a task: laying out a step costs the page about a
    // millisecond, so that a task of steps stays well under a long one.
    while (places.length < steps.length && items.length < 16 && performance.now() - started < 4) {
      const place = stepItem(steps[places.length]);
      places.push(place);
      items.push(place.item);
    }
    list.append(...items);
    render();
  }

  function renderRun() {
    const { steps, at } = state.demo;
    if (steps.length === 0) {
      return;
    }
    if (changed('demo', steps)) {
      $('demo-output').textContent = steps.map((step) => step.printed || '').join('');
    }
    drawStep(runPlace, steps[at], true);
    $('run-back').disabled = at === 0;
    $('run-next').disabled = at === steps.length - 1;
  }

  function renderTry() {
    if (state.examples.length === 0) {
      return;
    }
    if (changed('examples', state.examples)) {
      for (const script of state.examples) {
        $('try-example').append(new Option(script.name.replace(/_/g, ' '), script.name));
      }
    }
    if (changed('script', state.script)) {
      const box = $('try-script');
      if (box.value !== state.script) {
        box.value = state.script;
      }
      $('try-share').href = SHARE_PREFIX + encodeURIComponent(state.script);
    }
    $('try-restore').hidden = state.replaced === null;

    const run = state.run;
    if (run.script === null) {
      return;
    }
    if (listed !== run) {
      listed = run;
      places = [];
      nearScreen.disconnect();
      list.replaceChildren();
    }
    if (places.length < run.steps.length) {
      listTask ||= setTimeout(drawWaitingSteps);
    }
    const ended = run.end !== null && places.length === run.steps.length ? run : null;
    if (!changed('ended', ended)) {
      return;
    }
    const summary = $('try-summary');
    const errors = $('try-errors');
    if (!ended) {
      errors.hidden = true;
      summary.textContent = 'Running…';
      delete list.dataset.script;
      return;
    }
    // A script that does not read has an error for each bad line; a run
    // stops at its first. The errors exactly as slice_explain writes them:
    // each line with a caret under the column, its tabs kept so that the
    // caret stays aligned.
    const failed = run.end.errors.length > 0;
    const box = $('try-script');
    box.setAttribute('aria-invalid', String(failed));
    box.setAttribute('aria-describedby', failed ? 'try-errors try-language' : 'try-language');
    errors.textContent = run.end.diagnostics;
    errors.hidden = !failed;
    const plural = (n, what) => n + ' ' + what + (n === 1 ? '' : 's');
    const count = run.steps.length;
    summary.textContent = !failed ? plural(count, 'step') + '.'
      : run.end.errors[0].stage === 'read' ? 'The script does not read: ' + plural(run.end.errors.length, 'error') + '.'
        : 'The run stopped on an error after ' + plural(count, 'step') + '.';
    // Which script the steps shown are of, once all are: a test waits for it.
    list.dataset.script = run.script;
  }

  // The one path from the state to the page.
  function render() {
    if (changed('problem', state.problem)) {
      $('page-problem').textContent = state.problem ?? '';
      $('page-problem').hidden = state.problem === null;
    }
    document.documentElement.classList.toggle('narrow', state.narrow);
    if (changed('present', state.present)) {
      document.body.classList.toggle('presenting', state.present);
      $('run-present').setAttribute('aria-pressed', String(state.present));
      $('run-present').textContent = state.present ? 'Leave' : 'Present';
    }
    renderRun();
    renderTry();
    if (changed('layout', state.narrow + ' ' + state.present + ' ' + state.column)) {
      [runPlace, ...places].forEach(markScrolling);
    }
  }

  // The stepping keys, as the events they stand for. In the run, the arrow
  // keys, Page Up and Page Down (a presentation clicker's) and the space bar
  // step it, except where they already mean something: space on a button,
  // the sideways arrows in a panel that scrolls sideways. Elsewhere on the
  // page only the sideways arrows step it, and not in a field or a panel of
  // its own. Escape leaves present mode.
  const forward = { ArrowRight: 1, ArrowDown: 1, PageDown: 1, ' ': 1, ArrowLeft: -1, ArrowUp: -1, PageUp: -1 };
  function stepKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey || state.demo.steps.length === 0) {
      return;
    }
    const target = event.target;
    if (event.key === 'Escape' && state.present) {
      dispatch('present', false);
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
    if ($('run').contains(target) || (state.present && !$('try').contains(target))) {
      if ((event.key === ' ' && target.closest('button, summary, a')) ||
        (sideways && target.scrollWidth > target.clientWidth + 1)) {
        return;
      }
    } else if (!sideways || (target.closest && target.closest('textarea, input, select, pre, .picture, details'))) {
      return;
    }
    event.preventDefault();
    dispatch('step', by);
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

  // What the reader and the screen do, as events.
  function listen() {
    new ResizeObserver(([entry]) => {
      if (entry.contentRect.width !== state.column) {
        dispatch('column resized', entry.contentRect.width);
      }
    }).observe(document.querySelector('main'));
    NARROW.addEventListener('change', () => dispatch('width class changed', NARROW.matches));
    $('run-back').addEventListener('click', () => dispatch('step', -1));
    $('run-next').addEventListener('click', () => dispatch('step', 1));
    $('run-present').addEventListener('click', () => dispatch('present', !state.present));
    document.addEventListener('keydown', stepKey);
    $('try-load').addEventListener('click', () => dispatch('load example', $('try-example').value));
    $('try-restore').addEventListener('click', () => {
      dispatch('put back');
      $('try-script').focus();
    });
    $('try-script').addEventListener('input', (event) => dispatch('script edited', event.target.value));
    $('try-run').addEventListener('click', () => dispatch('run script', $('try-script').value));
    window.addEventListener('hashchange', () => dispatch('link opened', linkedScript()));
  }

  async function start() {
    render();
    if (typeof WebAssembly !== 'object' || !window.SliceWasi || !window.SLICE_EXPLAIN_WASM) {
      dispatch('failed', 'This page runs the program in your browser, which it cannot do here: it needs JavaScript ' +
        'and WebAssembly, in a browser from 2022 or later.');
      return;
    }
    listen();
    runImage.addEventListener('load', () => performance.mark('slice-first-picture'), { once: true });
    // The run first, so that its first picture shows as soon as it can.
    const demo = runDemo();
    const shipped = explain(['--list-scripts', '--format=json'], '');
    await demo;
    const linked = linkedScript();
    dispatch('examples arrived', { scripts: (await shipped).scripts, linked, stored: storedScript() });
    if (linked !== null) {
      $('try').scrollIntoView();
    }
  }

  start().catch((error) => dispatch('failed', 'The explainer could not run: ' + error));
})();
