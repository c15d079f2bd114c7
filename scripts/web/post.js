// The page's handle on the running game: any driver command line, and the driver's state as
// an object. Until the runtime has started and the game runs they answer the driver's error
// form, {"error": "..."}: before that the game's memory holds nothing to ask.
var BP_NOT_READY = JSON.stringify({error: "the game is not running yet"});
Module["bpCommand"] = function(line) {
  if (!runtimeInitialized || ABORT)
    return BP_NOT_READY;
  var size = lengthBytesUTF8(line) + 1;
  var text = _malloc(size);
  stringToUTF8(line, text, size);
  try {
    return UTF8ToString(Module["_bp_command"](text));
  } finally {
    _free(text);
  }
};
Module["bpState"] = function() {
  return JSON.parse(Module["bpCommand"]("state"));
};
