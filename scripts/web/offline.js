// Runs before the game starts: registers the service worker (sw.js) that keeps the game for
// offline visits. When a new build of the game has installed itself, it is let in once this
// page's game has started, so the next visit gets it and this page, already loaded, goes on
// unharmed.
(function() {
  if (typeof navigator === "undefined" || !("serviceWorker" in navigator))
    return;
  var started = false;
  var waiting = null;
  function letIn() {
    if (started && waiting) {
      waiting.postMessage("activate");
      waiting = null;
    }
  }
  function watch(worker) {
    if (!worker)
      return;
    function check() {
      // Installed while another build controls the page: an update that waits for the page.
      if (worker.state === "installed" && navigator.serviceWorker.controller) {
        waiting = worker;
        letIn();
      }
    }
    worker.addEventListener("statechange", check);
    check();
  }
  function register() {
    navigator.serviceWorker.register("sw.js", {updateViaCache: "none"}).then(function(registration) {
      watch(registration.waiting);
      registration.addEventListener("updatefound", function() { watch(registration.installing); });
    }).catch(function(error) {
      console.error("[web] no offline copy of the game: " + error);
    });
  }
  if (document.readyState === "complete")
    register();
  else
    window.addEventListener("load", register);
  Module["postRun"] = (Module["postRun"] || []).concat(function() {
    started = true;
    letIn();
  });
})();
