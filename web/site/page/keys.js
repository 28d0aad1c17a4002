// The keys, the clicks and what the screen does, each as the event it
// stands for: nothing here changes the state or the page but through
// dispatch(), apart from moving the focus and scrolling.

// The place a keyboard's answer goes to: from within the try-it section,
// its lines or its list's last step, else the run's lines or step.
const answerPlace = (target) => {
  const output = state.predict === 'output';
  return $('try').contains(target) ? (output ? tryLinesPlace : listed.places.at(-1)) : output ? runLinesPlace : runPlace;
};
// The questions a place's step asks, from the state.
const quizAt = (place) => (place === runPlace ? demoQuiz() : place === runLinesPlace ? demoLines()
  : place === tryLinesPlace ? tryLines() : place && tryQuiz(place.at));
// A place's first question still open, or -1.
const openQuestion = (place) => quizAt(place)?.chosen.indexOf(null) ?? -1;

// Answers question q of the step a place shows with an option's number,
// from 0. An option answered keeps the focus it had; of questions asked in
// turn, the next one open takes it.
function answer(place, q, option) {
  const quiz = quizAt(place);
  if (!quiz?.asking || q < 0 || quiz.chosen[q] !== null || option >= quiz.step.questions[q].options.length) {
    return false;
  }
  const focused = place.options[q].includes(document.activeElement);
  dispatch('answer', { key: quiz.key, seed: quiz.seed, index: quiz.step.index, question: q, option });
  if (focused) {
    const next = quiz.inTurn ? openQuestion(place) : -1;
    (next < 0 ? place.options[q][option] : place.options[next][0]).focus();
  }
  return true;
}

// Forward in the run: where its step still asks, in present mode the
// class is shown the answers; elsewhere the reader is taken to the
// question.
function forward() {
  const lines = demoLines();
  const place = lines?.asking ? runLinesPlace : runPlace;
  const quiz = quizAt(place);
  if (!quiz?.asking) {
    dispatch('step', 1);
  } else if (state.present) {
    dispatch('reveal', { key: quiz.key, seed: quiz.seed, step: quiz.step, inTurn: quiz.inTurn });
    // The next line asked, or under the answers, the picture, once its
    // size is known.
    const next = quiz.inTurn ? place.options[openQuestion(place)] : null;
    if (next) {
      next[0].closest('fieldset').scrollIntoView({ block: 'nearest' });
    } else {
      runImage.addEventListener('load', () => runPlace.frame.scrollIntoView({ block: 'nearest' }), { once: true });
    }
  } else {
    const options = place.options[openQuestion(place)];
    if (!options.includes(document.activeElement)) {
      options[0].focus();
    }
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
  const option = optionOf.get(target);
  const place = option ? option.place : answerPlace(target);
  const q = option && quizAt(place)?.chosen[option.q] === null ? option.q : openQuestion(place);
  if ((event.key === 'Enter' && option && answer(place, option.q, option.i)) ||
    (/^[1-4]$/.test(event.key) && !target.closest?.('textarea, select, input:not([type=radio])') &&
      answer(place, q, event.key - 1))) {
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
  $('run-predict').addEventListener('click', () => dispatch('predict', state.predict !== 'steps' && 'steps'));
  $('run-output').addEventListener('click', () => dispatch('predict', state.predict !== 'output' && 'output'));
  $('run-again').addEventListener('click', () => dispatch('start again', keyOf(state.demo.script)));
  $('try-again').addEventListener('click', () => dispatch('start again', keyOf(state.run.script)));
  $('run-save-all').addEventListener('click', () => saveRun(state.demo.script));
  $('try-save-all').addEventListener('click', () => saveRun(state.run.script));
  document.addEventListener('keydown', stepKey);
  // A click (not a key, whose click has no count) on an option answers it.
  document.addEventListener('click', (event) => {
    const option = event.detail > 0 && optionOf.get(event.target.closest?.('.quiz label'));
    if (option) {
      answer(option.place, option.q, option.i);
    }
  });
  // What the reader types or chooses goes into the state as it is.
  const edited = (name) => ({ target }) => {
    typed(target, 'value', target.value);
    dispatch(name, target.value);
  };
  $('try-example').addEventListener('change', edited('example chosen'));
  $('try-script').addEventListener('input', edited('script edited'));
  $('try-load').addEventListener('click', () => dispatch('load example'));
  $('try-restore').addEventListener('click', () => {
    dispatch('put back');
    $('try-script').focus();
  });
  $('try-run').addEventListener('click', () => dispatch('run script'));
  $('try-embed').addEventListener('click', () => {
    dispatch('embed code');
    $('try-embed-code').select();
    navigator.clipboard?.writeText(state.embedCode)
      .then(() => dispatch('embed copied', true), () => dispatch('embed copied', false)) ?? dispatch('embed copied', false);
  });
  for (const [where, summary] of [['run', runSummary], ['try', trySummary]]) {
    summary.scripts.addEventListener('click', ({ target }) => {
      if (target.dataset.script) {
        dispatch('example chosen', target.dataset.script);
        dispatch('load example');
        $('try').scrollIntoView();
      }
    });
    summary.copy.addEventListener('click', () => {
      const { text } = where === 'run' ? diagnosisOf(state.demo.steps, keyOf(state.demo.script))
        : diagnosisOf(state.run.steps, keyOf(state.run.script));
      getSelection().selectAllChildren(summary.text);
      navigator.clipboard?.writeText(text).then(() => dispatch('summary copied', { where, copied: true }),
        () => dispatch('summary copied', { where, copied: false })) ?? dispatch('summary copied', { where, copied: false });
    });
  }
  window.addEventListener('hashchange', () => dispatch('link opened', readLink(location.hash)));
}
