// What WebBackend asks the page itself.
mergeInto(LibraryManager.library, {
  bp_is_android: function() {
    return /Android/i.test(navigator.userAgent) ? 1 : 0;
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
