// The Web Audio side of WebSound: one audio context, made inside the first user gesture, and
// an AudioBuffer a clip.
mergeInto(LibraryManager.library, {
  $bpAudio: {
    context: null,
    clips: {}
  },

  $bpAudioContext__deps: ["$bpAudio"],
  // The page's audio context, made on the first call; null when the page has no Web Audio.
  $bpAudioContext: function() {
    if (!bpAudio.context) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context)
        return null;
      bpAudio.context = new Context();
    }
    return bpAudio.context;
  },

  // A failure here is told by the next bp_audio_unlock, which tries again.
  bp_audio_prepare__deps: ["$bpAudioContext"],
  bp_audio_prepare: function() {
    try {
      bpAudioContext();
    } catch (e) {
    }
  },

  // 0 when the page has no Web Audio.
  bp_audio_unlock__deps: ["$bpAudioContext"],
  bp_audio_unlock: function() {
    try {
      var context = bpAudioContext();
      if (!context)
        return 0;
      if (context.state === "suspended")
        context.resume();
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Makes the clip's AudioBuffer from mono int16 samples; 0 while there is no audio context yet.
  bp_audio_clip__deps: ["$bpAudio"],
  bp_audio_clip: function(id, samples, count, rate) {
    if (!bpAudio.context || count <= 0)
      return 0;
    var buffer = bpAudio.context.createBuffer(1, count, rate);
    var data = buffer.getChannelData(0);
    var first = samples >> 1;
    for (var i = 0; i < count; ++i)
      data[i] = HEAP16[first + i] / 32768;
    bpAudio.clips[id] = buffer;
    return 1;
  },

  bp_audio_play__deps: ["$bpAudio"],
  bp_audio_play: function(id, volume) {
    var context = bpAudio.context;
    var buffer = bpAudio.clips[id];
    if (!context || !buffer || context.state !== "running")
      return;
    var source = context.createBufferSource();
    source.buffer = buffer;
    var gain = context.createGain();
    gain.gain.value = Math.max(0, Math.min(1, volume));
    source.connect(gain);
    gain.connect(context.destination);
    source.start();
  },

  bp_audio_free__deps: ["$bpAudio"],
  bp_audio_free: function(id) {
    delete bpAudio.clips[id];
  }
});
