// What the page keeps and shares: the reader's script and the answers
// (with what the explainer made of them), kept in this browser, and the
// share link's fragment.

// Where the reader's own script, and the answers of Predict, are kept
// between visits.
const STORED_SCRIPT = 'slice_demo.script';
const STORED_ANSWERS = 'slice_demo.answers';
// The seed that orders the options of a run not yet answered: a run's
// answers keep the seed its options were ordered by (as `seed`).
const STORED_SEED = 'slice_demo.seed';

// The address's fragment: any of predict (Predict), predict=output (What
// does it print?), embed and step=K, each followed by &, then
// script=SCRIPT (percent-encoded), last, as it may hold anything. One
// whose script is not even percent-encoded runs as it stands, and so gets
// the explainer's message like any other script that does not read.
const LINKED_MODES = { predict: 'steps', 'predict=output': 'output' };
function readLink(hash) {
  const link = { predict: false, embed: false, step: 1, script: null };
  let rest = hash.slice(1);
  while (rest !== '' && !rest.startsWith('script=')) {
    const part = rest.split('&', 1)[0];
    rest = rest.slice(part.length + 1);
    if (LINKED_MODES[part]) {
      link.predict = LINKED_MODES[part];
    } else if (part === 'embed') {
      link.embed = true;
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
  '#' + [embed && 'embed', predict && (predict === 'output' ? 'predict=output' : 'predict'), 'script=' + encodeURIComponent(script)].filter(Boolean).join('&');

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
const keepScript = (script) => keep(STORED_SCRIPT, script);
function storedAnswers() {
  try {
    return JSON.parse(stored(STORED_ANSWERS)) ?? {};
  } catch {
    return {};
  }
}
// The answers of the last few runs answered, the latest (key) last.
function keepAnswers(answers, key) {
  const kept = answers[key];
  delete answers[key];
  if (kept) {
    answers[key] = kept;
  }
  Object.keys(answers).slice(0, -20).forEach((old) => delete answers[old]);
  keep(STORED_ANSWERS, JSON.stringify(answers));
}
// A seed for the order of the options, as --seed takes it: a whole number
// below 2^64, in decimal, chosen at random so that a class's screens do not
// all put the right option in one place; kept, so that a reload keeps it.
function newSeed() {
  const seed = crypto.getRandomValues(new BigUint64Array(1))[0].toString();
  keep(STORED_SEED, seed);
  return seed;
}
const storedSeed = () => stored(STORED_SEED) ?? newSeed();
