// The start: the page comes with the demo's first step drawn into it by
// the build (first_picture.cmake), so that it shows before the module
// compiles; the run's panel is drawn from the state once the module's
// steps arrive.

// The try-it fields come in <template>s and are put in place here: fields
// in the parsed page have Chromium's autofill lay the whole page out once it
// is parsed, and the first picture's load event waits behind that layout.
// Before the module has loaded they would do nothing anyway.
const placeFields = () => {
  for (const held of document.querySelectorAll('template.field')) {
    held.replaceWith(held.content);
  }
};

async function start() {
  placeFields();
  const link = readLink(location.hash);
  dispatch('link read', link);
  // Asked for by load.js once the page has loaded, and run after this
  // script: reading it sooner would hold up the first picture.
  await moduleLoaded;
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
  const shipped = explain({ args: ['--list-scripts', '--format=json'] });
  await demo;
  dispatch('examples arrived', { scripts: JSON.parse(await shipped).scripts, linked: link.script, stored: storedScript() });
  if (link.script !== null) {
    $('try').scrollIntoView();
  }
}

// load.js runs this script once the page has loaded.
start().catch((error) => dispatch('failed', 'The explainer could not run: ' + error));
