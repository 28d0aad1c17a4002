// The view: render() draws the state (state.js) into the page, the only
// path from it to the page. One function, drawStep(), draws a step wherever
// it shows: the run's panel (present mode is that panel, larger, and the
// embedded view) and each item of the try-it list. Nothing here is read
// back as state: what render() last wrote into each element is kept only
// so that it writes just what changed.

const $ = (id) => document.getElementById(id);
function element(tag, className) {
  const made = document.createElement(tag);
  if (className) {
    made.className = className;
  }
  return made;
}

// The width class, written once, on the narrow <source> of the picture the
// build draws (index.html): a screen narrower than the wide picture gets
// the explainer's narrow layout, its columns given there, and the style
// sheet's narrow rules (html.narrow). The build draws that picture by them.
const narrowSource = $('run-narrow');
const NARROW = matchMedia(narrowSource.media);
const NARROW_COLUMNS = narrowSource.dataset.columns;

// What render() last wrote of each element, by what it wrote (a property,
// or a name of its own with how to write it): it writes a value only where
// it differs, so that an unchanged live region stays quiet and an
// unchanged picture is not decoded again.
const written = new WeakMap();
function writtenOf(target) {
  if (!written.has(target)) {
    written.set(target, {});
  }
  return written.get(target);
}
function put(target, what, value, write = () => {
  target[what] = value;
}) {
  if (!target) {
    return;
  }
  const was = writtenOf(target);
  if (!(what in was) || was[what] !== value) {
    was[what] = value;
    write();
  }
}
const putAttribute = (target, name, value) => put(target, name, value, () => target.setAttribute(name, value));
// What the reader typed or chose is what the element shows already.
const typed = (target, what, value) => {
  writtenOf(target)[what] = value;
};

// The explainer's sentences write a view's name between backticks: each is
// shown as code, which a screen reader reads without them. Only a name (a
// letter or _, then letters, digits and _) between two is one, so that a
// text of the script's that holds a backtick shows as it is.
function sentences(target, text) {
  put(target, 'sentences', text, () => target.replaceChildren(...text.split(/`([A-Za-z_]\w*)`/).map((part, i) => {
    if (i % 2 === 0) {
      return part;
    }
    const code = element('code');
    code.textContent = part;
    return code;
  })));
}

// A file the reader saves: a link to it, followed.
function save(name, text) {
  const link = element('a');
  link.download = name;
  link.href = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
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

// What an option of a question stands for, by its radio button and its
// label: the place whose step asks it, the question's number and its own.
const optionOf = new WeakMap();

// A question: a group named by its prompt, its options radio buttons
// (answered by a click, Enter or the option's number), and its verdict,
// said once it is shown. A line question's prompt quotes its step's code
// between its first backtick and its last (the code may hold one), shown
// as code.
function questionGroup(place, question, q) {
  const group = element('fieldset');
  const legend = element('legend');
  const quoted = question.line && question.prompt.match(/^([^`]*)`(.*)`([^`]*)$/s);
  if (quoted) {
    const code = element('code');
    code.textContent = quoted[2];
    legend.append(quoted[1], code, quoted[3]);
  } else {
    sentences(legend, question.prompt);
  }
  const verdict = element('p', 'verdict');
  verdict.setAttribute('aria-live', 'polite');
  place.options.push([]);
  place.verdicts.push(verdict);
  group.append(legend, ...question.options.map((option, i) => {
    const label = element('label');
    const radio = element('input');
    radio.type = 'radio';
    radio.name = `${place.id}-${q}`;
    const text = element('span');
    sentences(text, option.text);
    label.append(radio, text);
    place.options[q].push(radio);
    optionOf.set(radio, { place, q, i });
    optionOf.set(label, { place, q, i });
    return label;
  }), verdict);
  return group;
}

// What does it print?'s parts, in order: the code, then for each printing
// step its line question, or where it asks none, its line as printed.
function linesParts(place, step) {
  const figure = element('figure');
  const caption = element('figcaption');
  caption.id = place.id + '-code';
  caption.textContent = 'The code, a statement a line';
  const code = element('pre', 'routine');
  code.textContent = step.code;
  code.tabIndex = 0;
  code.setAttribute('aria-labelledby', caption.id);
  figure.append(caption, code);
  place.parts = [];
  return [figure, ...step.lines.map((line) => {
    const part = line.lineQuestion ? questionGroup(place, line.lineQuestion, place.options.length) : element('p', 'given');
    if (!line.lineQuestion) {
      const code = element('code');
      code.textContent = line.code;
      part.append(code, ' ', line.printedLine);
    }
    place.parts.push(part);
    return part;
  })];
}

// A step's questions, where Predict asks them, or a run's line questions,
// where What does it print? asks them in turn (each shown once those
// before it are answered); each wrong answer's verdict with the rules the
// answers so far fit, where the explainer has said (diagnosisOf). Made
// once for a step, so that focus stays on an option answered.
function drawQuiz(place, step, quiz) {
  put(place.quiz, 'questions', quiz && step, () => {
    // Focus in the questions of the step before goes to this step's, or
    // where there are none, to the run.
    const focused = place.quiz.contains(document.activeElement);
    place.options = [];
    place.verdicts = [];
    place.quiz.replaceChildren();
    if (quiz) {
      const help = element('p', 'quiz-help');
      help.textContent = 'Answer with a number key, or choose with the arrow keys and press Enter.';
      place.quiz.append(help, ...(step.lines ? linesParts(place, step)
        : step.questions.map((question, q) => questionGroup(place, question, q))));
    }
    if (focused) {
      (place.options[0]?.[0] ?? $('run')).focus();
    }
  });
  if (!quiz) {
    return;
  }
  put(place.quiz, 'shown', !quiz.asking, () => place.quiz.classList.toggle('shown', !quiz.asking));
  if (quiz.inTurn) {
    const open = quiz.chosen.indexOf(null);
    const shown = open < 0 ? place.parts.length : place.parts.indexOf(place.verdicts[open].parentElement) + 1;
    place.parts.forEach((part, at) => put(part, 'hidden', at >= shown));
  }
  step.questions.forEach(({ options }, q) => {
    const choice = quiz.chosen[q];
    // An answer shown to a class is its right option.
    const answer = choice === -1 ? options.findIndex((option) => option.right) : choice;
    place.options[q].forEach((radio, i) => {
      // (An option the reader moved to and has not answered stays as it is.)
      put(radio, 'checked', answer !== null && i === answer);
      put(radio, 'disabled', answer !== null && i !== answer);
      const label = radio.parentElement;
      put(label, 'right', !quiz.asking && options[i].right, () => label.classList.toggle('right', !quiz.asking && options[i].right));
      const wrong = !quiz.asking && i === answer && !options[i].right;
      put(label, 'wrong', wrong, () => label.classList.toggle('wrong', wrong));
    });
    const verdict = quiz.verdicts[q];
    sentences(place.verdicts[q], quiz.asking ? '' : options[answer].right ? 'Right.'
      : options[answer].why + (verdict ? ' ' + verdict : ''));
  });
}

const svgAddress = (svg) => 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);

// Draws a step in a place that shows one: the run's panel or an item of
// the try-it list, each with the parts it has of position, heading, code,
// questions, printed line, picture and narration (which describes the
// picture). Every word and number is the step's own; the picture's size
// is known before it is drawn, so that the page does not move. While the
// step asks (quiz), its picture is the step's before it (none before the
// first), what it printed and its narration wait, and there is no picture
// of its own to save. The picture and its text go in only once the place
// is near the screen: a long script has a thousand.
function drawStep(place, step, quiz, near) {
  const asking = quiz?.asking ?? false;
  const shown = asking ? quiz.before : step;
  // (A place whose step, questions and layout are as last drawn is left
  // as it is: a long script's list has a thousand.)
  let redraw = false;
  put(place, 'step', step, () => {
    redraw = true;
  });
  const drawn = [quiz?.chosen.join(), quiz?.verdicts.join('|'), asking, near, state.narrow, state.present, state.embed, state.column].join();
  put(place, 'drawn', drawn, () => {
    redraw = true;
  });
  if (!redraw) {
    return;
  }
  put(place.position, 'textContent', step.position);
  put(place.heading, 'textContent', step.heading);
  put(place.code, 'textContent', step.code);
  put(place.printed, 'textContent', asking ? '' : step.printedLine ?? '');
  sentences(place.narration, asking ? '' : step.narration.join(' '));
  put(place.frame, 'hidden', !shown);
  put(place.save, 'hidden', asking);
  put(place.save, 'download', `step-${step.index}.svg`);
  if (place.presents) {
    putAttribute(place.frame, 'aria-label', asking ? 'Memory before this step' : 'Memory at this step');
  }
  if (shown) {
    put(place.image, 'width', shown.width);
    put(place.image, 'height', shown.height);
    put(place.image, 'alt', shown.alt);
  }
  // A panel is a tab stop only where its picture is wider than it, so
  // that a keyboard can scroll it; one that shows all of its picture is
  // not. Known with no layout asked for: every panel is as wide as the
  // column, and a narrow screen's pictures, and present mode's, are shrunk
  // to fit, never scrolled.
  const scrolls = Boolean(shown) && !state.narrow && !(place.presents && (state.present || state.embed)) &&
    shown.width > state.column - 2;
  put(place.frame, 'tab stop', scrolls, () => {
    if (scrolls) {
      place.frame.tabIndex = 0;
    } else {
      place.frame.removeAttribute('tabindex');
    }
  });
  drawQuiz(place, step, quiz);
  if (near && shown) {
    // An image, so that the picture's <style> stays inside it; the same
    // document is the file the reader saves.
    put(place.image, 'src', shown.svg, () => {
      place.image.src = svgAddress(shown.svg);
    });
    put(place.text ??= textPicture(place.item), 'textContent', shown.text);
  }
  const saved = near && !asking ? step.svg : null;
  put(place.save, 'href', saved, () => {
    if (saved === null) {
      place.save.removeAttribute('href');
    } else {
      place.save.href = svgAddress(saved);
    }
  });
}

const runImage = $('run-picture');
const runPlace = {
  id: 'run', presents: true, position: $('run-position'), code: $('run-code'), quiz: $('run-quiz'),
  printed: $('run-printed'), frame: runImage.closest('.picture'), image: runImage, narration: $('run-narration'),
  save: $('run-save'), text: $('run-text'),
};

// What does it print?'s questions, in the run and in the try-it section.
const runLinesPlace = { id: 'run-lines', quiz: $('run-lines') };
const tryLinesPlace = { id: 'try-lines', quiz: $('try-lines') };

// The summary of a run's answers, after `after`: the explainer's diagnosis
// once every question is answered, in a region named by its heading, each
// shipped script it names to load into the try-it section, and its text
// to copy. The region is there, empty, before it: a live region shown
// only as it fills is not always said; this one is said politely as it
// fills (its copy's outcome too).
function summaryPanel(where, after) {
  const panel = { region: element('section', 'diagnosis'), heading: element('h3'), text: element('div'),
    scripts: element('p', 'try-controls'), copy: element('button'), status: element('span') };
  panel.heading.id = where + '-diagnosis';
  panel.heading.textContent = 'What your answers show';
  panel.region.setAttribute('aria-labelledby', panel.heading.id);
  panel.region.setAttribute('aria-live', 'polite');
  panel.copy.type = 'button';
  panel.copy.textContent = 'Copy as text';
  panel.copy.id = where + '-diagnosis-copy';
  const copying = element('p', 'try-controls');
  copying.append(panel.copy, panel.status);
  panel.parts = [panel.heading, panel.text, panel.scripts, copying];
  after.after(panel.region);
  return panel;
}
const runSummary = summaryPanel('run', $('run-lines'));
const trySummary = summaryPanel('try', $('try-lines'));

function drawSummary(panel, where, diagnosis) {
  const text = diagnosis?.whole ? diagnosis.text : '';
  put(panel.region, 'summary', text, () => {
    panel.text.replaceChildren(...text.split('\n').filter(Boolean).map((line) => {
      const paragraph = element('p');
      sentences(paragraph, line);
      return paragraph;
    }));
    panel.region.replaceChildren(...(text ? panel.parts : []));
  });
  const names = state.embed || !text ? [] : diagnosis.held.map((rule) => rule.shownWrongBy);
  const scripts = [...new Set(names)].filter((name) => state.examples.some((script) => script.name === name));
  put(panel.scripts, 'scripts', scripts.join(), () => panel.scripts.replaceChildren(...scripts.map((name) => {
    const load = element('button');
    load.type = 'button';
    load.textContent = `Load ${name.replace(/_/g, ' ')} into Try it`;
    load.dataset.script = name;
    return load;
  })));
  put(panel.scripts, 'hidden', scripts.length === 0);
  const copied = state.summaryCopied?.where === where ? state.summaryCopied.copied : null;
  put(panel.status, 'textContent', copied === null ? '' : copied ? 'Copied.' : 'Copy the selected text.');
}

// Only the pictures near the screen are drawn, each as it comes near, and
// it stays drawn. (The item is watched, not its picture: a step far off
// is not laid out.)
const itemAt = new WeakMap();
const nearScreen = new IntersectionObserver((entries) => {
  const near = entries.filter((entry) => entry.isIntersecting).map((entry) => {
    nearScreen.unobserve(entry.target);
    return itemAt.get(entry.target);
  });
  if (near.length > 0) {
    dispatch('came near', near);
  }
}, { rootMargin: '100% 0px' });

// An item of the try-it list: its picture is described by its narration,
// and its panel named by its heading.
function stepItem(run, at) {
  const step = run.steps[at];
  const place = {
    id: 'try-' + step.index, at, item: element('li'), heading: element('h3'), quiz: element('div', 'quiz'),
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
  itemAt.set(place.item, { id: run.id, at });
  if (!run.near.has(at)) {
    nearScreen.observe(place.item);
  }
  return place;
}

// A run's score, where Predict has answers for it, with the way to start
// its questions again.
function renderScore(part, steps, key) {
  const { right, answered } = scoreOf(steps, key);
  put($(part).parentElement, 'hidden', !state.predict || !state.answers[key]);
  put($(part), 'textContent', answered ? `${right} of ${answered} right` : '');
}

function renderRun() {
  const { steps, at, end, script } = state.demo;
  // Until its steps come, the run shows the demo's first step as the
  // build drew it, which a given script's run does not.
  put($('run-step'), 'hidden', steps.length === 0 && script !== null);
  put($('run-errors'), 'textContent', end?.diagnostics ?? '');
  put($('run-errors'), 'hidden', !end?.errors.length);
  if (steps.length === 0) {
    return;
  }
  if (script === null) {
    put($('demo-output'), 'steps', steps, () => {
      $('demo-output').textContent = steps.map((step) => step.printed || '').join('');
    });
  }
  // The build's picture for a narrow screen gives way to the module's.
  narrowSource.remove();
  drawStep(runPlace, steps[at], demoQuiz(), true);
  const lines = demoLines();
  drawQuiz(runLinesPlace, lines?.step, lines);
  put($('run-back'), 'disabled', at === demoFrom());
  put($('run-next'), 'disabled', at === steps.length - 1);
  renderScore('run-score', steps, keyOf(script));
  drawSummary(runSummary, 'run', diagnosisOf(steps, keyOf(script)));
}

// The try-it list's items drawn, by step, for the run they are of.
const list = $('try-steps');
const listed = { run: null, places: [] };

function renderTry() {
  if (state.examples.length === 0) {
    return;
  }
  const select = $('try-example');
  put(select, 'examples', state.examples, () => {
    for (const script of state.examples) {
      select.append(new Option(script.name.replace(/_/g, ' '), script.name));
    }
  });
  put(select, 'value', state.example);
  put($('try-script'), 'value', state.script);
  put($('try-share'), 'href', linkTo({ predict: state.predict, script: state.script }));
  put($('try-restore'), 'hidden', state.replaced === null);
  put($('try-embedding'), 'hidden', state.embedCode === null);
  put($('try-embed-code'), 'value', state.embedCode ?? '');
  put($('try-embed-status'), 'textContent', state.copied === null ? '' : state.copied ? 'Copied.' : 'Copy it from the box.');

  const run = state.run;
  if (run.script === null) {
    return;
  }
  const key = keyOf(run.script);
  if (listed.run !== run) {
    listed.run = run;
    listed.places = [];
    nearScreen.disconnect();
    list.replaceChildren();
  }
  const count = tryListed();
  const { places } = listed;
  places.splice(count).forEach((place) => place.item.remove());
  const items = [];
  while (places.length < count) {
    const place = stepItem(run, places.length);
    places.push(place);
    items.push(place.item);
  }
  const lines = tryLines();
  drawQuiz(tryLinesPlace, lines?.step, lines);
  places.forEach((place, at) => {
    drawStep(place, run.steps[at], tryQuiz(at), run.near.has(at));
    put(place.item, 'hidden', at < (lines?.from ?? 0));
  });
  list.append(...items);
  renderScore('try-score', run.steps, key);
  drawSummary(trySummary, 'try', run.end && diagnosisOf(run.steps, key));

  const summary = $('try-summary');
  const errors = $('try-errors');
  if (run.end === null || count < tryShown()) {
    put(errors, 'hidden', true);
    put(summary, 'textContent', 'Running…');
    put(list, 'script', null, () => delete list.dataset.script);
    return;
  }
  // A script that does not read has an error for each bad line; a run
  // stops at its first. The errors exactly as slice_explain writes them:
  // each line with a caret under the column, its tabs kept so that the
  // caret stays aligned.
  const failed = run.end.errors.length > 0;
  const box = $('try-script');
  putAttribute(box, 'aria-invalid', String(failed));
  putAttribute(box, 'aria-describedby', failed ? 'try-errors try-language' : 'try-language');
  put(errors, 'textContent', run.end.diagnostics);
  put(errors, 'hidden', !failed);
  put($('try-save-all').parentElement, 'hidden', tryShown() === 0);
  const plural = (n, what) => n + ' ' + what + (n === 1 ? '' : 's');
  const steps = run.steps.length;
  put(summary, 'textContent', !failed ? plural(steps, 'step') + '.'
    : run.end.errors[0].stage === 'read' ? 'The script does not read: ' + plural(run.end.errors.length, 'error') + '.'
      : 'The run stopped on an error after ' + plural(steps, 'step') + '.');
  // Which script the steps shown are of, once all are: a test waits for it.
  put(list, 'script', run.script, () => {
    list.dataset.script = run.script;
  });
}

// The one path from the state to the page.
function render() {
  put($('page-problem'), 'textContent', state.problem ?? '');
  put($('page-problem'), 'hidden', state.problem === null);
  const page = document.documentElement.classList;
  page.toggle('narrow', state.narrow);
  page.toggle('embedded', state.embed);
  page.toggle('predicting', Boolean(state.predict));
  // What does it print?: the code alone while it asks, and where every
  // line was right.
  const lines = demoLines();
  page.toggle('code-only', state.predict === 'output' && (!lines || lines.asking || lines.from === null));
  putAttribute($('run-predict'), 'aria-pressed', String(state.predict === 'steps'));
  putAttribute($('run-output'), 'aria-pressed', String(state.predict === 'output'));
  put(document.body, 'presenting', state.present, () => document.body.classList.toggle('presenting', state.present));
  putAttribute($('run-present'), 'aria-pressed', String(state.present));
  put($('run-present'), 'textContent', state.present ? 'Leave' : 'Present');
  renderRun();
  renderTry();
}
