// What WebBackend asks the page itself.
mergeInto(LibraryManager.library, {
  $bpMotion: {
    query: null
  },

  // 1 while the page asks for reduced motion (prefers-reduced-motion: reduce). The media query
  // list is made once; its `matches` follows the system setting live.
  bp_prefers_reduced_motion__deps: ["$bpMotion"],
  bp_prefers_reduced_motion: function() {
    if (!bpMotion.query) {
      if (typeof window.matchMedia !== "function")
        return 0;
      bpMotion.query = window.matchMedia("(prefers-reduced-motion: reduce)");
    }
    return bpMotion.query.matches ? 1 : 0;
  },

  bp_is_android: function() {
    return /Android/i.test(navigator.userAgent) ? 1 : 0;
  },

  bp_vibrate: function(milliseconds) {
    try {
      if (typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
    } catch (e) {
    }
  },

  // level: 0 info, 1 warning, 2 error (LogLevel).
  bp_console: function(level, text) {
    var line = UTF8ToString(text);
    if (level === 2 && line.charAt(0) === "[") console.error(line);
    else console.debug(line);
  },

  // The page going out of sight (another tab, the app switcher, a reload, a close) may run no
  // further frame: the game is told at once (bp_page_hidden, WebBackend.cpp).
  bp_watch_page_hidden: function() {
    function hidden() {
      Module["_bp_page_hidden"]();
    }
    document.addEventListener("visibilitychange", function() {
      if (document.visibilityState === "hidden")
        hidden();
    });
    window.addEventListener("pagehide", hidden);
  },

  bp_open_url: function(url) {
    try {
      window.open(UTF8ToString(url), "_blank", "noopener");
      return 1;
    } catch (e) {
      return 0;
    }
  }
});
