// The page's handle on the running game: any driver command line, and the driver's state as
// an object.
Module["bpCommand"] = function(line) {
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
