// Runs before the game starts: the shipped font is loaded (normal and bold as one family,
// "BPSans") so the first frame already draws its text in it.
Module["preRun"] = (Module["preRun"] || []).concat(function() {
  if (typeof FontFace === "undefined" || !document.fonts)
    return;
  addRunDependency("fonts");
  var faces = [
    new FontFace("BPSans", "url(assets/fonts/DejaVuSans.ttf)"),
    new FontFace("BPSans", "url(assets/fonts/DejaVuSans-Bold.ttf)", {weight: "bold"})
  ];
  Promise.all(faces.map(function(face) {
    return face.load().then(function(loaded) { document.fonts.add(loaded); });
  })).catch(function(error) {
    console.error("[text] cannot load the font, drawing with the browser's own: " + error);
  }).then(function() {
    removeRunDependency("fonts");
  });
});

// A JavaScript failure handed to C++ as a malloc'd UTF-8 text (the caller frees it).
Module["bpErrorText"] = function(error) {
  var text = String((error && error.message) || error);
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
};
