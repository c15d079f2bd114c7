// The localStorage side of LocalStorageKeyValues. Each function returns a malloc'd UTF-8 error
// text (the caller frees it), or null on success.
mergeInto(LibraryManager.library, {
  $bpErrorText: function(error) {
    var text = String((error && error.message) || error);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  // Fills *length with the size of the returned records ([u32 key length][key][u32 value
  // length][value], little-endian), or with -1 when the returned text is an error.
  bp_storage_load__deps: ["$bpErrorText"],
  bp_storage_load: function(prefixPointer, length) {
    var prefix = UTF8ToString(prefixPointer);
    var bytes = [];
    function pushText(text) {
      var n = text.length;
      bytes.push(n & 255, (n >> 8) & 255, (n >> 16) & 255, (n >>> 24) & 255);
      for (var i = 0; i < n; ++i)
        bytes.push(text.charCodeAt(i) & 255);
    }
    try {
      var storage = window.localStorage;
      for (var i = 0; i < storage.length; ++i) {
        var key = storage.key(i);
        if (key === null || key.indexOf(prefix) !== 0)
          continue;
        var value = storage.getItem(key);
        if (value === null)
          continue;
        pushText(key.substring(prefix.length));
        pushText(value);
      }
    } catch (e) {
      HEAP32[length >> 2] = -1;
      return bpErrorText(e);
    }
    var out = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, out);
    HEAP32[length >> 2] = bytes.length;
    return out;
  },

  // mode 0 sets the item; 1 sets it unless it holds a higher int (a page in another tab may
  // have written it since this one read it); 2 removes it; 3 removes every item under the
  // prefix.
  bp_storage_write__deps: ["$bpErrorText"],
  bp_storage_write: function(prefixPointer, key, keyLength, value, valueLength, mode) {
    function bytesOf(pointer, n) {
      var text = "";
      for (var i = 0; i < n; ++i)
        text += String.fromCharCode(HEAPU8[pointer + i]);
      return text;
    }
    var prefix = UTF8ToString(prefixPointer);
    try {
      var storage = window.localStorage;
      if (mode === 3) {
        var doomed = [];
        for (var i = 0; i < storage.length; ++i) {
          var name = storage.key(i);
          if (name !== null && name.indexOf(prefix) === 0)
            doomed.push(name);
        }
        doomed.forEach(function(name) { storage.removeItem(name); });
      } else if (mode === 2) {
        storage.removeItem(prefix + bytesOf(key, keyLength));
      } else {
        var item = prefix + bytesOf(key, keyLength);
        var text = bytesOf(value, valueLength);
        var held = mode === 1 ? /^i:(-?[0-9]+)$/.exec(storage.getItem(item) || "") : null;
        if (!(held && Number(held[1]) > Number(text.substring(2))))
          storage.setItem(item, text);
      }
      return 0;
    } catch (e) {
      return bpErrorText(e);
    }
  }
});
