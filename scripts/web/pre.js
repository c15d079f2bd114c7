// Runs before the game starts. The page counts the code as arrived, and the game waits for the
// shipped font (normal and bold as one family, "BPSans") that the page began to load beside the
// code (Module.bpFonts), so the first frame already draws its text in it.
if (Module["bpProgress"])
  Module["bpProgress"]("js", Infinity);
Module["preRun"] = (Module["preRun"] || []).concat(function() {
  if (!Module["bpFonts"])
    return;
  addRunDependency("fonts");
  Module["bpFonts"].then(function() {
    removeRunDependency("fonts");
  });
});
