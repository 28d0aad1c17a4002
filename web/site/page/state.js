// The page's state, and the events that change it. Everything the page
// shows is drawn from `state` by render() (view.js), and only the events
// below change it, each through dispatch(), which then renders.

// What errors in the try-it script are called, as slice_explain calls a file.
const SOURCE_NAME = 'script';
// How many steps go into the try-it list a task: laying out a step costs
// the page about a millisecond, so that a task of them stays well under a
// long one.
const LISTED_A_TASK = 16;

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
  // The mode that asks (false: none): Predict ('steps'), where a step that
  // has questions asks them first, its picture and narration shown once
  // all are answered; What does it print? ('output'), where the run's code
  // alone asks each line it prints in turn, its verdicts shown once all
  // are answered, then the run from the first line not answered rightly.
  predict: false,
  // The embedded view (#embed): the run alone, compact, for a course
  // page's frame; set by the address the page opens with.
  embed: false,
  // The run: the demo's steps, or in the embedded view a given script's
  // (script, else null), the one shown and its end.
  demo: { script: null, seed: null, steps: [], at: 0, end: null },
  // The shipped scripts ({ name, text }), once listed, and the one chosen
  // in the list, which Load loads.
  examples: [],
  example: null,
  // The try-it script as in its box, and the reader's own script that
  // Load replaced, which Put back restores (else null).
  script: '',
  replaced: null,
  // The try-it script's run: its script (null before the first), its
  // steps as they come, then its end ({ errors, diagnostics }); how many
  // of its steps may be in the list so far (they go in a few a task, so
  // that a thousand arriving at once never hold the page up), whether a
  // task to list more is waiting, and the steps whose item has come near
  // the screen (only those have their pictures drawn); the seed it was
  // run with.
  run: { id: 0, script: null, seed: null, steps: [], end: null, listed: 0, listing: false, near: new Set() },
  // The answers, kept in this browser: for each run (keyOf), the seed its
  // options were ordered by; for each step's index (Predict) and under
  // `lines` (What does it print?), the option chosen for each question, or
  // -1 where its answer was shown to a class; and under `diagnoses`, for
  // each mode, the explainer's diagnosis of them with the answers it is of
  // (diagnosed).
  answers: storedAnswers(),
  // The seed a run with no answers orders its options by.
  seed: storedSeed(),
  // The embed code shown (null before it is asked for), and whether it
  // went to the clipboard (null while not known).
  embedCode: null,
  copied: null,
  // Where a summary went to the clipboard ('run' or 'try'), and whether it
  // did; null before it is asked for.
  summaryCopied: null,
};

const widthArgument = () => '--width=' + (state.narrow ? NARROW_COLUMNS : 80);
const fail = (error) => dispatch('failed', String(error));
// Whose answers: the demo's run, or a script's (the same script shares
// its answers between the try-it list and an embedded view).
const keyOf = (script) => (script === null ? 'demo_run' : 'script ' + script);
// The seed a run's options are ordered by: its answers', else the page's.
// (Answers kept before the page chose seeds were ordered by the
// explainer's own, 1.)
const seedOf = (script) => {
  const kept = state.answers[keyOf(script)];
  return kept ? kept.seed ?? '1' : state.seed;
};
// A run of the demo on the page itself, and of a script in the worker.
const runOf = (script, format, seed = seedOf(script)) => ({
  args: [widthArgument(), '--format=' + format, '--seed=' + seed,
    ...(script === null ? ['--script=demo_run'] : ['--source-name=' + SOURCE_NAME, '-'])],
  stdin: script ?? '',
  inWorker: script !== null,
});

// The run, whole: the demo's nine steps take a few milliseconds; a given
// script's, in the worker.
function runDemo() {
  const steps = [];
  const seed = seedOf(state.demo.script);
  return explain({ ...runOf(state.demo.script, 'json-lines', seed), onSteps: (batch) => steps.push(...batch) })
    .then((end) => dispatch('demo arrived', { steps, end, seed }));
}

// A try-it script's run: its steps come as they are drawn.
function runScript(script) {
  const id = state.run.id + 1;
  const seed = seedOf(script);
  state.run = { id, script, seed, steps: [], end: null, listed: 0, listing: false, near: new Set() };
  explain({ ...runOf(script, 'json-lines', seed), onSteps: (steps) => dispatch('steps arrived', { id, steps }) })
    .then((end) => dispatch('run ended', { id, end }), fail);
}

// A whole run as one SVG document, as slice_explain --format=svg draws it.
function saveRun(script) {
  explain(runOf(script, 'svg')).then((svg) => save(script === null ? 'demo_run.svg' : 'script.svg', svg), fail);
}

function useScript(script) {
  state.script = script;
  keepScript(script);
  runScript(script);
}

// A step's questions as Predict asks them in its run: null where none are
// asked (not Predict, or a step with none); else the step before it (its
// picture is shown while the step asks), the choices so far (null for a
// question still open), and whether it still asks: until every question
// is answered; and the seed the run's options were ordered by, which its
// answers keep.
function quizOf(steps, at, key, seed) {
  const step = steps[at];
  if (state.predict !== 'steps' || step.questions.length === 0) {
    return null;
  }
  const chosen = chosenOf(step, state.answers[key]);
  return {
    key, seed, step, before: steps[at - 1] ?? null, chosen, asking: chosen.includes(null),
    verdicts: verdictsOf(steps, key, at, step.questions.length),
  };
}
// Of a step's questions, the answers kept for them (-1: shown to a class),
// null where none is. (An answer kept that the question no longer has is
// none.)
const chosenOf = (step, kept) => step.questions.map((question, q) => {
  const option = kept?.[step.index]?.[q];
  return option === -1 || question.options[option] ? option : null;
});
// The questions of the run's step, and of the try-it list's step at `at`.
const demoQuiz = () => quizOf(state.demo.steps, state.demo.at, keyOf(state.demo.script), state.demo.seed);
const tryQuiz = (at) => quizOf(state.run.steps, at, keyOf(state.run.script), state.run.seed);

// What does it print?: a run's line questions as the questions of one
// step (index `lines`, under which their answers are kept), with its
// printing steps (`lines`, each asking its line or showing it as printed),
// those that ask (`asking`) and the code of all. Made once for a run's
// steps, so that its questions are drawn once.
const linesMade = new WeakMap();
function linesOf(steps) {
  const made = linesMade.get(steps);
  if (made?.count === steps.length) {
    return made;
  }
  const lines = steps.filter((step) => step.printed);
  const asking = lines.filter((step) => step.lineQuestion);
  const step = { count: steps.length, index: 'lines', code: steps.map((one) => one.code).join('\n'), lines, asking,
    questions: asking.map((one) => one.lineQuestion) };
  linesMade.set(steps, step);
  return step;
}
// A run's line questions as What does it print? asks them, once its steps
// are all in (null where it does not ask): as quizOf, asked in turn; once
// all are answered, `from`, the step (from 0) the run shows from: the
// first whose line was not answered rightly, the first where none asks,
// and null where every line was right.
function linesQuiz(steps, end, key, seed) {
  if (state.predict !== 'output' || end === null) {
    return null;
  }
  const step = linesOf(steps);
  const chosen = chosenOf(step, state.answers[key]);
  const asking = chosen.includes(null);
  const missed = chosen.findIndex((option, q) => !step.questions[q].options[option]?.right);
  const from = asking ? null : step.questions.length === 0 ? 0 : missed < 0 ? null : step.asking[missed].index - 1;
  return { key, seed, step, chosen, asking, inTurn: true, from, verdicts: verdictsOf(steps, key, 0, step.questions.length) };
}
const demoLines = () => linesQuiz(state.demo.steps, state.demo.end, keyOf(state.demo.script), state.demo.seed);
const tryLines = () => linesQuiz(state.run.steps, state.run.end, keyOf(state.run.script), state.run.seed);
// The run's first step to show: in What does it print?, once answered,
// the first whose line was not answered rightly.
const demoFrom = () => demoLines()?.from ?? 0;
function showFrom() {
  state.demo.at = Math.max(state.demo.at, demoFrom());
}

// The questions a run asks in the mode chosen, as steps of questions:
// Predict's steps, or What does it print?'s one.
const askedOf = (steps) => (state.predict === 'output' ? [linesOf(steps)] : steps);
// What is worked out of a run's steps and answers, once for each state:
// dispatch() changes it.
let generation = 0;
const workedOut = new WeakMap();
function once(steps, what, work) {
  const made = workedOut.get(steps) ?? {};
  if (made.generation !== generation) {
    workedOut.set(steps, { generation });
  }
  const kept = workedOut.get(steps);
  return what in kept ? kept[what] : (kept[what] = work());
}
// A run's answers so far as --answers takes them, with the seed their
// options were ordered by: each option chosen, from 1, in the order the
// questions are asked, up to the first step not all answered (or shown to
// a class); and, of each step, where its questions start in that order.
const answersOf = (steps, key) => once(steps, 'answers', () => {
  const kept = state.answers[key];
  const list = [];
  const starts = [];
  let asked = 0;
  for (const step of askedOf(steps)) {
    const chosen = chosenOf(step, kept);
    starts.push(asked);
    asked += chosen.length;
    if (list.length + chosen.length === asked && !chosen.some((option) => option === null || option === -1)) {
      list.push(...chosen.map((option) => option + 1));
    }
  }
  return { answers: kept?.seed + ':' + list, complete: asked > 0 && list.length === asked, some: list.length > 0, starts };
});
// Of the step at `at` (What does it print?: 0), for each question, what
// its verdict adds: the rules the answers up to it fit, in the
// explainer's words, where it has said.
function verdictsOf(steps, key, at, count) {
  const first = answersOf(steps, key).starts[at];
  return diagnosisOf(steps, key)?.verdicts.slice(first, first + count).map((verdict) => verdict.text) ?? [];
}
// The explainer's diagnosis of a run's answers, as kept: for the
// verdicts, the one of its answers so far or of fewer (its verdicts of
// those hold as they were); for the summary (`whole`), only once it is of
// all its answers, every question answered.
const diagnosisOf = (steps, key) => once(steps, 'diagnosis', () => {
  const kept = state.answers[key]?.diagnoses?.[state.predict];
  const { answers, complete } = answersOf(steps, key);
  return kept && (answers + ',').startsWith(kept.answers + ',') ? { ...kept, whole: complete && kept.answers === answers } : null;
});
// The runs whose answers are being diagnosed, by key, mode and answers.
const diagnosing = new Set();
// Asks the explainer about a run's answers (--answers) once they change:
// Predict's after each step answered, What does it print?'s once all are.
function diagnose(steps, end, script) {
  const key = keyOf(script);
  const mode = state.predict;
  if (!mode || end === null || !state.answers[key]) {
    return;
  }
  const { answers, complete, some } = answersOf(steps, key);
  const job = [key, mode, answers].join('\n');
  if (!(mode === 'output' ? complete : some) || state.answers[key].diagnoses?.[mode]?.answers === answers ||
    diagnosing.has(job)) {
    return;
  }
  diagnosing.add(job);
  const run = runOf(script, 'json-lines');
  run.args.push('--answers=' + answers.split(':')[1], ...(mode === 'output' ? ['--predict=output'] : []));
  // (A run that says nothing of them is not asked again.)
  explain(run).then(({ diagnosis }) => {
    if (diagnosis) {
      diagnosing.delete(job);
      dispatch('diagnosed', { key, mode, answers, diagnosis });
    }
  }, fail);
}

// How many of a run's questions were answered, and how many rightly (an
// answer shown to a class counts as neither): a step's only once all its
// questions are, so that the score tells nothing before its verdicts do.
function scoreOf(steps, key) {
  let right = 0;
  let answered = 0;
  // (Looked up once: a script's key is the whole script, which a browser
  // may hash again at each look-up.)
  const kept = state.answers[key];
  for (const step of askedOf(steps)) {
    const chosen = chosenOf(step, kept);
    if (!chosen.includes(null)) {
      chosen.forEach((option, q) => {
        if (option !== -1) {
          answered++;
          right += step.questions[q].options[option].right ? 1 : 0;
        }
      });
    }
  }
  return { right, answered };
}

// In Predict, the try-it list shows its steps up to the first that still
// asks: the next step's picture would give its answers away; in What does
// it print?, none until every line is answered (then from `from`), and
// none where every line was right.
function tryShown() {
  const { steps } = state.run;
  if (state.predict === 'output') {
    return (tryLines()?.from ?? null) === null ? 0 : steps.length;
  }
  for (let at = 0; state.predict && at < steps.length; ++at) {
    if (tryQuiz(at)?.asking) {
      return at + 1;
    }
  }
  return steps.length;
}
// The try-it list's steps in the list now.
const tryListed = () => Math.min(state.run.listed, tryShown());

function answered(key) {
  keepAnswers(state.answers, key);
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
  'demo arrived'({ steps, end, seed }) {
    state.demo.seed = seed;
    state.demo.steps = steps;
    state.demo.end = end;
    state.demo.at = Math.max(0, Math.min(state.demo.at, steps.length - 1));
    showFrom();
  },
  'step'(by) {
    const { demo } = state;
    demo.at = Math.max(demoFrom(), Math.min(demo.steps.length - 1, demo.at + by));
  },
  'present'(on) {
    state.present = on && state.demo.steps.length > 0;
  },
  // A mode ('steps' or 'output'), or none (false).
  'predict'(mode) {
    state.predict = mode;
    showFrom();
  },
  'answer'({ key, seed, index, question, option }) {
    ((state.answers[key] ??= { seed })[index] ??= [])[question] = option;
    answered(key);
    showFrom();
  },
  // Shown to a class: each question still open, with its right answer;
  // of questions asked in turn, the one open.
  'reveal'({ key, seed, step, inTurn }) {
    const chosen = ((state.answers[key] ??= { seed })[step.index] ??= []);
    for (let q = 0; q < step.questions.length; ++q) {
      if (chosen[q] == null) {
        chosen[q] = -1;
        if (inTurn) {
          break;
        }
      }
    }
    answered(key);
    showFrom();
  },
  // The explainer's diagnosis of a run's answers, kept with them while
  // they are the answers it is of.
  'diagnosed'({ key, mode, answers, diagnosis }) {
    const kept = state.answers[key];
    if (kept) {
      (kept.diagnoses ??= {})[mode] = { answers, ...diagnosis };
      answered(key);
      state.summaryCopied = null;
    }
  },
  'summary copied'(copied) {
    state.summaryCopied = copied;
  },
  // The options in a new order: the run asked again with a new seed.
  'start again'(key) {
    delete state.answers[key];
    answered(key);
    state.seed = newSeed();
    if (key === keyOf(state.demo.script)) {
      state.demo.at = 0;
      runDemo().catch(fail);
    }
    if (state.run.script !== null && key === keyOf(state.run.script)) {
      runScript(state.run.script);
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
    state.example = scripts[0].name;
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
    keepScript(script);
  },
  'run script'() {
    runScript(state.script);
  },
  'example chosen'(name) {
    state.example = name;
  },
  // Only Load replaces the script: choosing an example does not. A script
  // of the reader's own that Load replaces can be put back.
  'load example'() {
    const example = state.examples.find((script) => script.name === state.example);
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
  'list more'(id) {
    if (id === state.run.id) {
      state.run.listing = false;
      state.run.listed = tryListed() + LISTED_A_TASK;
    }
  },
  'came near'(items) {
    for (const { id, at } of items) {
      if (id === state.run.id) {
        state.run.near.add(at);
      }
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
  generation++;
  diagnose(state.demo.steps, state.demo.end, state.demo.script);
  if (state.run.script !== null) {
    diagnose(state.run.steps, state.run.end, state.run.script);
  }
  // More of the try-it list in a task of its own. (Tasks, not animation
  // frames, which a window the browser thinks hidden never gets.)
  const { run } = state;
  if (!run.listing && run.listed < tryShown()) {
    run.listing = true;
    setTimeout(() => dispatch('list more', run.id));
  }
  render();
}
