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
