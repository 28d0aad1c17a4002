// The bridge to the explainer (worker.js): one path, explain(), that runs
// it on the page itself or in a worker and hands back what it answers.

// The explainer on the page itself, a message at a time: for the demo,
// whose nine steps take a few milliseconds, so that its first picture does
// not wait for a worker to start; and where no worker can.
function explainerHere() {
  const page = { onmessage: null };
  const inside = {
    SliceWasi: window.SliceWasi,
    postMessage: (data) => setTimeout(() => page.onmessage({ data })),
  };
  sliceExplainer(inside);
  page.postMessage = (data) => setTimeout(() => inside.onmessage({ data }));
  return page;
}

function explainerInWorker() {
  const source = '(' + window.SliceWasi.install + ')(self);\n(' + sliceExplainer + ')(self);\n';
  try {
    return new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  } catch {
    return explainerHere();
  }
}

// Runs an explainer: run(args, stdin, onSteps), where onSteps, if given, is
// handed each batch of steps as it comes. Resolves to the run's end
// ({ errors, diagnostics }) or, for one document, its text.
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

// The explainers, each started when first asked for: on the page, for the
// demo's run and the list of shipped scripts; in the worker, for a script.
const explainers = { compiled: null, here: null, inWorker: null };
function explain({ args, stdin = '', onSteps, inWorker = false }) {
  explainers.compiled ??= window.SliceWasi.compileEmbedded(window.SLICE_EXPLAIN_WASM);
  const where = inWorker ? 'inWorker' : 'here';
  explainers[where] ??= connect(inWorker ? explainerInWorker() : explainerHere(), explainers.compiled);
  return explainers[where](args, stdin, onSteps);
}
