// The page: runs the explainer (explain_web, the project's C++ built for
// WebAssembly) through the WASI shim and shows what it gives. Every picture,
// line and message is the explainer's own; nothing here draws or words one.
// A classic script, like the others, so that the page works from a file.
//
// One state (`state`), changed only by named events through dispatch(),
// which then calls render(): nothing else writes what the page shows, and
// nothing reads the page back as state. One function, drawStep(), draws a
// step wherever it shows: the run's panel (present mode is that panel,
// larger, and the embedded view) and each item of the try-it list.
//
// The page comes with the demo's first step drawn into it by the build
// (first_picture.cmake), so that it shows before the module compiles; the
// run's panel is drawn from the state once the module's steps arrive.
(function () {
  'use strict';

  // What errors in the try-it script are called, as slice_explain calls a file.
  const SOURCE_NAME = 'script';
  // Where the reader's own script, and the answers of Predict, are kept
  // between visits.
  const STORED_SCRIPT = 'slice_demo.script';
  const STORED_ANSWERS = 'slice_demo.answers';
  const $ = (id) => document.getElementById(id);
  // The width class, written once, on the narrow <source> of the picture the
  // build draws (index.html): a screen narrower than the wide picture gets
  // the explainer's narrow layout, its columns given there, and the style
  // sheet's narrow rules (html.narrow). The build draws that picture by them.
  const narrowSource = $('run-narrow');
  const NARROW = matchMedia(narrowSource.media);
  const NARROW_COLUMNS = narrowSource.dataset.columns;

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
  // - otherwise (--list-scripts --format=json, or --format=svg), one
  //   document, read whole once the run is over.
  // It answers { id, steps } for each batch, then one of { id, end },
  // { id, text } (the document) and { id, problem }.
  function explainer(scope) {
    let setModule;
    const compiled = new Promise((resolve) => {
      setModule = resolve;
    });
    // Of a step, what the page shows; the rest (every cell of every block)
    // would cost the page more to receive than to draw.
    const shown = ({ index, code, printed, printedLine, position, heading, alt, narration, questions, svg, width, height, text }) =>
      ({ index, code, printed, printedLine, position, heading, alt, narration, questions, svg, width, height, text });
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
        scope.postMessage(lines ? { id, end } : { id, text });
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
  // end ({ errors, diagnostics }) or, for one document, its text.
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
        job.resolve('end' in data ? data.end : data.text);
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

  // The address's fragment: any of predict, embed and step=K, each followed
  // by &, then script=SCRIPT (percent-encoded), last, as it may hold
  // anything. One whose script is not even percent-encoded runs as it
  // stands, and so gets the explainer's message like any other script that
  // does not read.
  function readLink(hash) {
    const link = { predict: false, embed: false, step: 1, script: null };
    let rest = hash.slice(1);
    while (rest !== '' && !rest.startsWith('script=')) {
      const part = rest.split('&', 1)[0];
      rest = rest.slice(part.length + 1);
      if (part === 'predict' || part === 'embed') {
        link[part] = true;
      } else if (/^step=\d+$/.test(part)) {
        link.step = Number(part.slice(5));
      }
    }
    if (rest !== '') {
      try {
        link.script = decodeURIComponent(rest.slice(7));
      } catch {
        link.script = rest.slice(7);
      }
    }
    return link;
  }
  const linkTo = ({ embed, predict, script }) =>
    '#' + [embed && 'embed', predict && 'predict', 'script=' + encodeURIComponent(script)].filter(Boolean).join('&');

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
    // Predict: a step that has questions asks them first, its picture and
    // narration shown once all are answered.
    predict: false,
    // The embedded view (#embed): the run alone, compact, for a course
    // page's frame; set by the address the page opens with.
    embed: false,
    // The run: the demo's steps, or in the embedded view a given script's
    // (script, else null), the one shown and its end.
    demo: { script: null, steps: [], at: 0, end: null },
    // The shipped scripts ({ name, text }), once listed.
    examples: [],
    // The try-it script as in its box, and the reader's own script that
    // Load replaced, which Put back restores (else null).
    script: '',
    replaced: null,
    // The try-it script's run: its script (null before the first), its
    // steps as they come, then its end ({ errors, diagnostics }).
    run: { id: 0, script: null, steps: [], end: null },
    // Predict's answers, kept in this browser: for each run (keyOf), for
    // each step's index, the option chosen for each question, or -1 where
    // its answer was shown to a class; and how many changes they have had.
    answers: storedAnswers(),
    answered: 0,
    // The embed code shown (null before it is asked for), and whether it
    // went to the clipboard (null while not known).
    embedCode: null,
    copied: null,
  };

  const widthArgument = () => '--width=' + (state.narrow ? NARROW_COLUMNS : 80);
  const fail = (error) => dispatch('failed', String(error));
  // Whose answers: the demo's run, or a script's (the same script shares
  // its answers between the try-it list and an embedded view).
  const keyOf = (script) => (script === null ? 'demo_run' : 'script ' + script);
  const runArguments = (script) => (script === null ? ['--script=demo_run'] : ['--source-name=' + SOURCE_NAME, '-']);

  // The run, whole: the demo's nine steps take a few milliseconds; a given
  // script's, in the worker.
  function runDemo() {
    const steps = [];
    const { script } = state.demo;
    return (script === null ? explain : explainScript)([widthArgument(), '--format=json-lines', ...runArguments(script)],
      script ?? '', (batch) => steps.push(...batch))
      .then((end) => dispatch('demo arrived', { steps, end }));
  }

  // A try-it script's run: its steps come as they are drawn.
  function runScript(script) {
    const id = state.run.id + 1;
    state.run = { id, script, steps: [], end: null };
    const args = [widthArgument(), '--format=json-lines', ...runArguments(script)];
    explainScript(args, script, (steps) => dispatch('steps arrived', { id, steps }))
      .then((end) => dispatch('run ended', { id, end }), fail);
  }

  // A file the reader saves: a link to it, followed.
  function save(name, text) {
    const link = element('a');
    link.download = name;
    link.href = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }
  // A whole run as one SVG document, as slice_explain --format=svg draws it.
  function saveRun(script) {
    (script === null ? explain : explainScript)([widthArgument(), '--format=svg', ...runArguments(script)], script ?? '')
      .then((svg) => save(script === null ? 'demo_run.svg' : 'script.svg', svg), fail);
  }

  // The reader's script and answers are kept in this browser (localStorage,
  // which a page opened as a file has too); where storage is refused (a
  // frame of another site's page can be), they are not kept.
  function stored(name) {
    try {
      return localStorage.getItem(name);
    } catch {
      return null;
    }
  }
  function keep(name, text) {
    try {
      localStorage.setItem(name, text);
    } catch {
      // Storage full or refused: what it held stays on the page as it is.
    }
  }
  const storedScript = () => stored(STORED_SCRIPT);
  function storedAnswers() {
    try {
      return JSON.parse(stored(STORED_ANSWERS)) ?? {};
    } catch {
      return {};
    }
  }
  // The answers of the last few runs answered, the latest last.
  function keepAnswers(key) {
    const { answers } = state;
    const kept = answers[key];
    delete answers[key];
    if (kept) {
      answers[key] = kept;
    }
    Object.keys(answers).slice(0, -20).forEach((old) => delete answers[old]);
    keep(STORED_ANSWERS, JSON.stringify(answers));
    state.answered++;
  }

  function useScript(script) {
    state.script = script;
    keep(STORED_SCRIPT, script);
    runScript(script);
  }

  // A step's questions as Predict asks them in its run: null where none are
  // asked (not Predict, or a step with none); else the step before it (its
  // picture is shown while the step asks), the choices so far, and whether
  // it still asks: until every question is answered.
  function quizOf(steps, at, key) {
    const step = steps[at];
    if (!state.predict || step.questions.length === 0) {
      return null;
    }
    // (An answer kept that the question no longer has is none.)
    const chosen = step.questions.map((question, q) => {
      const option = state.answers[key]?.[step.index]?.[q];
      return option === -1 || question.options[option] ? option : null;
    });
    return { key, before: steps[at - 1] ?? null, chosen, asking: chosen.includes(null) };
  }

  // How many of a run's questions were answered, and how many rightly (an
  // answer shown to a class counts as neither).
  function scoreOf(steps, key) {
    let right = 0;
    let answered = 0;
    for (const step of steps) {
      (state.answers[key]?.[step.index] ?? []).forEach((option, q) => {
        const chosen = step.questions[q]?.options[option];
        if (chosen) {
          answered++;
          right += chosen.right ? 1 : 0;
        }
      });
    }
    return { right, answered };
  }

  // In Predict, the try-it list shows its steps up to the first that still
  // asks: the next step's picture would give its answers away.
  function tryShown() {
    const { steps, script } = state.run;
    for (let at = 0; state.predict && at < steps.length; ++at) {
      if (quizOf(steps, at, keyOf(script))?.asking) {
        return at + 1;
      }
    }
    return steps.length;
  }

  // The events, each a named change of the state; what they start (a run,
  // the script kept) is done here too, and what they show by render().
  const events = {
    'link read'(link) {
      state.predict = link.predict;
      state.embed = link.embed;
      state.demo.at = link.step - 1;
      if (link.embed) {
        state.demo.script = link.script;
      }
    },
    'demo arrived'({ steps, end }) {
      state.demo.steps = steps;
      state.demo.end = end;
      state.demo.at = Math.max(0, Math.min(state.demo.at, steps.length - 1));
    },
    'step'(by) {
      const { demo } = state;
      demo.at = Math.max(0, Math.min(demo.steps.length - 1, demo.at + by));
    },
    'present'(on) {
      state.present = on && state.demo.steps.length > 0;
    },
    'predict'(on) {
      state.predict = on;
    },
    'answer'({ key, index, question, option }) {
      ((state.answers[key] ??= {})[index] ??= [])[question] = option;
      keepAnswers(key);
    },
    // Shown to a class: each question still open, with its right answer.
    'reveal'({ key, step }) {
      const chosen = ((state.answers[key] ??= {})[step.index] ??= []);
      step.questions.forEach((_, q) => {
        chosen[q] ??= -1;
      });
      keepAnswers(key);
    },
    'start again'(key) {
      delete state.answers[key];
      keepAnswers(key);
      if (key === keyOf(state.demo.script)) {
        state.demo.at = 0;
      }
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
    'link opened'(link) {
      state.predict = link.predict;
      if (state.embed) {
        state.demo.script = link.script;
        runDemo().catch(fail);
      } else if (link.script !== null) {
        state.script = link.script;
        runScript(link.script);
      }
    },
    'script edited'(script) {
      state.script = script;
      keep(STORED_SCRIPT, script);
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
    // The embed code: a frame of the compact view, with the script (and
    // Predict, where it is on), at this page's address.
    'embed code'() {
      const address = location.href.split('#')[0] + linkTo({ embed: true, predict: state.predict, script: state.script });
      const attribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;');
      state.embedCode = `<iframe src="${attribute(address)}" title="${attribute(document.title)}" width="640" ` +
        'height="480" style="max-width: 100%; border: 1px solid #8c959f" loading="lazy"></iframe>';
      state.copied = null;
    },
    'embed copied'(copied) {
      state.copied = copied;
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

  // The explainer's sentences write a view's name between backticks: each is
  // shown as code, which a screen reader reads without them. Only a name (a
  // letter or _, then letters, digits and _) between two is one, so that a
  // text of the script's that holds a backtick shows as it is.
  function sentences(shown, text) {
    if (shown.sentences !== text) {
      shown.sentences = text;
      shown.replaceChildren(...text.split(/`([A-Za-z_]\w*)`/).map((part, i) => {
        if (i % 2 === 0) {
          return part;
        }
        const code = element('code');
        code.textContent = part;
        return code;
      }));
    }
  }

  // A panel is a tab stop only where its picture is wider than it, so that
  // a keyboard can scroll it; one that shows all of its picture is not.
  // Known with no layout asked for: every panel is as wide as the column,
  // and a narrow screen's pictures, and present mode's, are shrunk to fit,
  // never scrolled.
  function markScrolling(place) {
    const shown = place.shown;
    if (shown && !state.narrow && !(place.presents && (state.present || state.embed)) && shown.width > state.column - 2) {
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

  // A step's questions, where Predict asks them: each a group named by its
  // prompt, its options radio buttons (answered by a click, Enter or the
  // option's number), and its verdict, said once the step is shown. Made
  // once for a step, so that focus stays on an option answered.
  const quizPlace = new WeakMap();
  function drawQuiz(place, step, quiz) {
    if (place.quizOf !== (quiz && step)) {
      place.quizOf = quiz && step;
      // Focus in the questions of the step before goes to this step's, or
      // where there are none, to the run.
      const focused = place.quiz.contains(document.activeElement);
      place.quiz.replaceChildren();
      if (quiz) {
        const help = element('p', 'quiz-help');
        help.textContent = 'Answer with a number key, or choose with the arrow keys and press Enter.';
        place.quiz.append(help, ...step.questions.map((question, q) => {
          const group = element('fieldset');
          const legend = element('legend');
          sentences(legend, question.prompt);
          const verdict = element('p', 'verdict');
          verdict.setAttribute('aria-live', 'polite');
          group.append(legend, ...question.options.map((option, i) => {
            const label = element('label');
            const radio = element('input');
            radio.type = 'radio';
            radio.name = `${place.id}-${q}`;
            radio.value = i;
            const text = element('span');
            sentences(text, option.text);
            label.append(radio, text);
            return label;
          }), verdict);
          group.dataset.question = q;
          return group;
        }));
        quizPlace.set(place.quiz, place);
      }
      if (focused) {
        (place.quiz.querySelector('input') ?? $('run')).focus();
      }
      place.quizDrawn = null;
    }
    const drawn = quiz && quiz.chosen.join() + quiz.asking;
    if (!quiz || place.quizDrawn === drawn) {
      return;
    }
    place.quizDrawn = drawn;
    place.quiz.classList.toggle('shown', !quiz.asking);
    place.quiz.querySelectorAll('fieldset').forEach((group, q) => {
      const choice = quiz.chosen[q] ?? null;
      const { options } = step.questions[q];
      // An answer shown to a class is its right option.
      const answer = choice === -1 ? options.findIndex((option) => option.right) : choice;
      group.querySelectorAll('label').forEach((label, i) => {
        const radio = label.firstChild;
        if (answer !== null) {
          radio.checked = i === answer;
          radio.disabled = i !== answer;
        }
        label.classList.toggle('right', !quiz.asking && options[i].right);
        label.classList.toggle('wrong', !quiz.asking && i === answer && !options[i].right);
      });
      sentences(group.lastChild, quiz.asking ? '' : options[answer].right ? 'Right.' : options[answer].why);
    });
  }

  // Draws a step in a place that shows one: the run's panel or an item of
  // the try-it list, each with the parts it has of position, heading, code,
  // questions, printed line, picture and narration (which describes the
  // picture). Every word and number is the step's own; the picture's size
  // is known before it is drawn, so that the page does not move. While the
  // step asks (quiz), its picture is the step's before it (none before the
  // first), and what it printed and its narration wait. The picture and its
  // text go in only once the place is near the screen: a long script has a
  // thousand.
  function drawStep(place, step, quiz) {
    const asking = quiz?.asking ?? false;
    if (place.step !== step || place.asking !== asking) {
      const shown = asking ? quiz.before : step;
      place.step = step;
      place.asking = asking;
      place.shown = shown;
      place.pictured = false;
      write(place.position, step.position);
      write(place.heading, step.heading);
      write(place.code, step.code);
      write(place.printed, asking ? '' : step.printedLine ?? '');
      sentences(place.narration, asking ? '' : step.narration.join(' '));
      place.frame.hidden = !shown;
      place.save.hidden = asking;
      place.save.download = `step-${step.index}.svg`;
      if (place.presents) {
        place.frame.setAttribute('aria-label', asking ? 'Memory before this step' : 'Memory at this step');
      }
      if (shown) {
        const image = place.image;
        image.width = shown.width;
        image.height = shown.height;
        image.alt = shown.alt;
      }
      markScrolling(place);
    }
    drawQuiz(place, step, quiz);
    if (place.near && !place.pictured && place.shown) {
      place.pictured = true;
      // An image, so that the picture's <style> stays inside it; the same
      // document is the file the reader saves.
      place.image.src = place.save.href = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(place.shown.svg);
      write(place.text ??= textPicture(place.item), place.shown.text);
    }
  }

  const runImage = $('run-picture');
  const runPlace = {
    id: 'run', presents: true, near: true, position: $('run-position'), code: $('run-code'), quiz: $('run-quiz'),
    printed: $('run-printed'), frame: runImage.closest('.picture'), image: runImage, narration: $('run-narration'),
    save: $('run-save'), text: $('run-text'),
  };

  // An item of the try-it list: its picture is described by its narration,
  // and its panel named by its heading.
  const placeOf = new WeakMap();
  function stepItem(at) {
    const step = state.run.steps[at];
    const place = {
      id: 'try-' + step.index, item: element('li'), heading: element('h3'), quiz: element('div', 'quiz'),
      printed: element('samp', 'printed'), frame: element('div', 'picture'), image: element('img'),
      narration: element('p', 'narration'), save: element('a', 'saves'),
    };
    place.heading.id = place.id;
    place.narration.id = 'try-narration-' + step.index;
    place.frame.setAttribute('role', 'region');
    place.frame.setAttribute('aria-labelledby', place.heading.id);
    place.image.setAttribute('aria-describedby', place.narration.id);
    place.save.textContent = 'Save this picture (SVG)';
    place.save.setAttribute('aria-describedby', place.heading.id);
    place.frame.append(place.image);
    place.item.append(place.heading, place.quiz, place.printed, place.frame, place.narration, place.save);
    drawStep(place, step, quizOf(state.run.steps, at, keyOf(state.run.script)));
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
        place.near = true;
        drawStep(place, place.step, quizOf(state.run.steps, places.indexOf(place), keyOf(state.run.script)));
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
    const shown = tryShown();
    const started = performance.now();
    const items = [];
    // A few steps a task: laying out a step costs the page about a
    // millisecond, so that a task of steps stays well under a long one.
    while (places.length < shown && items.length < 16 && performance.now() - started < 4) {
      const place = stepItem(places.length);
      places.push(place);
      items.push(place.item);
    }
    list.append(...items);
    render();
  }

  // A run's score, where Predict has answers for it, with the way to start
  // its questions again.
  function renderScore(part, steps, key) {
    const { right, answered } = scoreOf(steps, key);
    $(part).parentElement.hidden = !state.predict || !state.answers[key];
    write($(part), answered ? `${right} of ${answered} right` : '');
  }

  function renderRun() {
    const { steps, at, end, script } = state.demo;
    // Until its steps come, the run shows the demo's first step as the
    // build drew it, which a given script's run does not.
    $('run-step').hidden = steps.length === 0 && script !== null;
    if (changed('demo end', end)) {
      $('run-errors').textContent = end?.diagnostics ?? '';
      $('run-errors').hidden = !end?.errors.length;
    }
    if (steps.length === 0) {
      return;
    }
    if (changed('demo', steps) && script === null) {
      $('demo-output').textContent = steps.map((step) => step.printed || '').join('');
    }
    // The build's picture for a narrow screen gives way to the module's.
    narrowSource.remove();
    drawStep(runPlace, steps[at], quizOf(steps, at, keyOf(script)));
    $('run-back').disabled = at === 0;
    $('run-next').disabled = at === steps.length - 1;
    renderScore('run-score', steps, keyOf(script));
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
    }
    const share = linkTo({ predict: state.predict, script: state.script });
    if (changed('share', share)) {
      $('try-share').href = share;
    }
    $('try-restore').hidden = state.replaced === null;
    $('try-embedding').hidden = state.embedCode === null;
    $('try-embed-code').value = state.embedCode ?? '';
    write($('try-embed-status'), state.copied === null ? '' : state.copied ? 'Copied.' : 'Copy it from the box.');

    const run = state.run;
    if (run.script === null) {
      return;
    }
    const key = keyOf(run.script);
    const shown = tryShown();
    if (listed !== run || places.length > shown) {
      listed = run;
      places = [];
      nearScreen.disconnect();
      list.replaceChildren();
    }
    if (places.length < shown) {
      listTask ||= setTimeout(drawWaitingSteps);
    }
    if (changed('try quiz', `${state.predict} ${state.answered} ${places.length}`)) {
      places.forEach((place, at) => drawStep(place, place.step, quizOf(run.steps, at, key)));
      renderScore('try-score', run.steps, key);
    }
    const ended = run.end !== null && places.length === shown ? run : null;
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
    $('try-save-all').parentElement.hidden = run.steps.length === 0;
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
    const page = document.documentElement.classList;
    page.toggle('narrow', state.narrow);
    page.toggle('embedded', state.embed);
    page.toggle('predicting', state.predict);
    $('run-predict').setAttribute('aria-pressed', String(state.predict));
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

  // A place's first question still open (an answered one has its other
  // options disabled).
  const openQuestion = (place) => [...(place?.quiz.querySelectorAll('fieldset') ?? [])]
    .find((group) => !group.querySelector(':disabled'));

  // The place a keyboard's answer goes to: the try-it list's last step from
  // within the try-it section, else the run's.
  const answerPlace = (target) => ($('try').contains(target) ? places[places.length - 1] : runPlace);

  // Answers a question (group) of the step a place shows with an option's
  // number, from 0. An option answered keeps the focus it had.
  function answer(place, group, option) {
    if (!group || !place?.asking || group.querySelector(':disabled') || option >= group.querySelectorAll('input').length) {
      return false;
    }
    const focused = group.contains(document.activeElement);
    dispatch('answer', { key: keyOf(place === runPlace ? state.demo.script : state.run.script), index: place.step.index,
      question: Number(group.dataset.question), option });
    if (focused) {
      group.querySelector(':checked').focus();
    }
    return true;
  }

  // Forward in the run: where its step still asks, in present mode the
  // class is shown the answers; elsewhere the reader is taken to the
  // question.
  function forward() {
    const { steps, at, script } = state.demo;
    const quiz = quizOf(steps, at, keyOf(script));
    if (!quiz?.asking) {
      dispatch('step', 1);
    } else if (state.present) {
      dispatch('reveal', { key: quiz.key, step: steps[at] });
      // Under the answers, the picture, once its size is known.
      runImage.addEventListener('load', () => runPlace.frame.scrollIntoView({ block: 'nearest' }), { once: true });
    } else {
      const open = openQuestion(runPlace);
      (open.querySelector(':checked') ?? open.querySelector('input')).focus();
    }
  }

  // The stepping keys, as the events they stand for. In the run, the arrow
  // keys, Page Up and Page Down (a presentation clicker's) and the space bar
  // step it, except where they already mean something: space on a button,
  // the arrows and space among a question's options, the sideways arrows in
  // a box that scrolls sideways. Elsewhere on the page only the sideways
  // arrows step it, and not in a field or a panel of its own. In present
  // mode and the embedded view, the run is all there is. Escape leaves
  // present mode. A question's option answers with Enter, and an option's
  // number (1 to 4) answers it.
  const forwardKeys = { ArrowRight: 1, ArrowDown: 1, PageDown: 1, ' ': 1, ArrowLeft: -1, ArrowUp: -1, PageUp: -1 };
  const scrollsSideways = (box) => box.scrollWidth > box.clientWidth + 1 && /auto|scroll/.test(getComputedStyle(box).overflowX);
  function stepKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey || state.demo.steps.length === 0) {
      return;
    }
    const target = event.target;
    if (event.key === 'Escape' && state.present) {
      dispatch('present', false);
      return;
    }
    // An option's number answers the question it is in, if open, else the
    // first open one.
    const option = target.closest?.('.quiz input');
    const place = option ? quizPlace.get(option.closest('.quiz')) : answerPlace(target);
    const own = option?.closest('fieldset');
    const group = own && !own.querySelector(':disabled') ? own : openQuestion(place);
    if ((event.key === 'Enter' && option && answer(place, option.closest('fieldset'), Number(option.value))) ||
      (/^[1-4]$/.test(event.key) && !target.closest?.('textarea, select, input:not([type=radio])') &&
        answer(place, group, event.key - 1))) {
      event.preventDefault();
      return;
    }
    let by = forwardKeys[event.key];
    if (event.key === ' ' && event.shiftKey) {
      by = -1;
    } else if (event.shiftKey) {
      return;
    }
    if (!by) {
      return;
    }
    const sideways = event.key === 'ArrowLeft' || event.key === 'ArrowRight';
    if ($('run').contains(target) || ((state.present || state.embed) && !$('try').contains(target))) {
      if ((event.key === ' ' && target.closest('button, summary, a')) || (option && !event.key.startsWith('Page')) ||
        (sideways && scrollsSideways(target))) {
        return;
      }
    } else if (!sideways || (target.closest && target.closest('textarea, input, select, pre, .picture, details'))) {
      return;
    }
    event.preventDefault();
    if (by > 0) {
      forward();
    } else {
      dispatch('step', -1);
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
    $('run-next').addEventListener('click', forward);
    $('run-present').addEventListener('click', () => dispatch('present', !state.present));
    $('run-predict').addEventListener('click', () => dispatch('predict', !state.predict));
    $('run-again').addEventListener('click', () => dispatch('start again', keyOf(state.demo.script)));
    $('try-again').addEventListener('click', () => dispatch('start again', keyOf(state.run.script)));
    $('run-save-all').addEventListener('click', () => saveRun(state.demo.script));
    $('try-save-all').addEventListener('click', () => saveRun(state.run.script));
    document.addEventListener('keydown', stepKey);
    // A click (not a key, whose click has no count) on an option answers it.
    document.addEventListener('click', (event) => {
      const option = event.detail > 0 && event.target.closest?.('.quiz label')?.firstChild;
      if (option) {
        answer(quizPlace.get(option.closest('.quiz')), option.closest('fieldset'), Number(option.value));
      }
    });
    $('try-load').addEventListener('click', () => dispatch('load example', $('try-example').value));
    $('try-restore').addEventListener('click', () => {
      dispatch('put back');
      $('try-script').focus();
    });
    $('try-script').addEventListener('input', (event) => dispatch('script edited', event.target.value));
    $('try-run').addEventListener('click', () => dispatch('run script', $('try-script').value));
    $('try-embed').addEventListener('click', () => {
      dispatch('embed code');
      $('try-embed-code').select();
      navigator.clipboard?.writeText(state.embedCode)
        .then(() => dispatch('embed copied', true), () => dispatch('embed copied', false)) ?? dispatch('embed copied', false);
    });
    window.addEventListener('hashchange', () => dispatch('link opened', readLink(location.hash)));
  }

  // The module (explain_web.wasm.js, 80 KB of text) is asked for once the
  // page is parsed, not by the page itself: reading it then would hold up
  // the first picture, which the build drew into the page.
  const moduleLoaded = () => new Promise((done) => {
    const script = element('script');
    script.src = 'explain_web.wasm.js';
    script.onload = script.onerror = done;
    document.head.append(script);
  });

  async function start() {
    const link = readLink(location.hash);
    dispatch('link read', link);
    await moduleLoaded();
    if (typeof WebAssembly !== 'object' || !window.SliceWasi || !window.SLICE_EXPLAIN_WASM) {
      dispatch('failed', 'This page runs the program in your browser, which it cannot do here: it needs JavaScript ' +
        'and WebAssembly, in a browser from 2022 or later.');
      return;
    }
    listen();
    runImage.addEventListener('load', () => performance.mark('slice-first-picture'), { once: true });
    // The run first, so that its first picture shows as soon as it can. The
    // embedded view is the run alone.
    const demo = runDemo();
    if (state.embed) {
      return demo;
    }
    const shipped = explain(['--list-scripts', '--format=json'], '');
    await demo;
    dispatch('examples arrived', { scripts: JSON.parse(await shipped).scripts, linked: link.script, stored: storedScript() });
    if (link.script !== null) {
      $('try').scrollIntoView();
    }
  }

  start().catch((error) => dispatch('failed', 'The explainer could not run: ' + error));
})();
