// The explainer's side: runs in a worker, so that a long script never holds
// up the page. The page gives the worker this function's own source as text
// (a blob), which is why it is a file apart, outside the page's closure: it
// reaches nothing but its scope and, there, the WASI shim (wasi_shim.js),
// started before it. It is sent the module the page compiled, or where a
// module cannot be sent, the module as embedded (explain_web.wasm.js: a
// file:// page cannot fetch() it), to compile itself.
//
// It reads explain_web's standard output as the explainer documents it:
// - with --format=json-lines, a JSON object a line: {"step":{...}} for each
//   step as soon as it is drawn, then, where answers were given (--answers),
//   {"diagnosis":{...}}, then one last
//   {"end":{"errors":[...],"diagnostics":"..."}}, which the page gets with
//   the diagnosis (null where there is none). The steps go to the page
//   in batches, the first at once, then at most one each 50 ms, so that a
//   long script does not flood it with messages;
// - otherwise (--list-scripts --format=json, or --format=svg), one
//   document, read whole once the run is over.
// It answers { id, steps } for each batch, then one of { id, end },
// { id, text } (the document) and { id, problem }.
function sliceExplainer(scope) {
  'use strict';

  let setModule;
  const compiled = new Promise((resolve) => {
    setModule = resolve;
  });
  // Of a step, what the page shows; the rest (every cell of every block)
  // would cost the page more to receive than to draw.
  const shown = ({ index, code, printed, printedLine, position, heading, alt, narration, questions, lineQuestion, svg, width, height,
    text }) => ({ index, code, printed, printedLine, position, heading, alt, narration, questions, lineQuestion, svg, width, height, text });
  async function run({ id, args, stdin }) {
    const lines = args.includes('--format=json-lines');
    const decoder = new TextDecoder();
    // What came and is not yet a whole line (or, for a document, all of it).
    let text = '';
    let steps = [];
    let end = null;
    let diagnosis = null;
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
        } else if (object.diagnosis) {
          diagnosis = object.diagnosis;
        } else if (object.end) {
          end = { ...object.end, diagnosis };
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
