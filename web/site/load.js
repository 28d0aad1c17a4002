// Asks for the page's scripts once the page has loaded, not while it is
// parsed: WebKit holds the first picture's load event until every deferred
// script has run, and page.js takes milliseconds to compile and run. They
// are fetched side by side and run in this order (async = false): the
// WASI shim, the page, then the module (explain_web.wasm.js), whose load
// the page awaits as moduleLoaded.
const moduleLoaded = new Promise((loaded) => {
  addEventListener('load', () => {
    let script;
    for (const name of ['wasi_shim.js', 'page.js', 'explain_web.wasm.js']) {
      script = document.createElement('script');
      script.src = name;
      script.async = false;
      document.head.append(script);
    }
    script.onload = script.onerror = loaded;
  }, { once: true });
});
