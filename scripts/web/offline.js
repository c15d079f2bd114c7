// Runs before the game starts; once the game has started and drawn its first frame, registers
// the service worker (sw.js) that keeps the game for offline visits. Not sooner: installing
// fetches every file of the build again, which must not share the line with the first visit's
// own download. When a new build of the game has installed itself, it is let in at once (this
// page's game has started by then), so the next visit gets it and this page, already loaded,
// goes on unharmed.
(function() {
  if (typeof navigator === "undefined" || !("serviceWorker" in navigator))
    return;
  function watch(worker) {
    if (!worker)
      return;
    function check() {
      // Installed while another build controls the page: an update that waits for the page.
      if (worker.state === "installed" && navigator.serviceWorker.controller)
        worker.postMessage("activate");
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
  Module["postRun"] = (Module["postRun"] || []).concat(register);
})();
