// The browser platform's calls from app/web/ (vibration, audio unlock, storage sync).

mergeInto(LibraryManager.library, {
  scoop_web_can_vibrate: function () {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
  },

  // navigator.vibrate refuses (returns false) without a user gesture or on a hidden page.
  scoop_web_vibrate: function (milliseconds) {
    try {
      return navigator.vibrate(milliseconds) ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  // Browsers start Web Audio suspended until the player touches the page.
  scoop_web_resume_audio_on_input__deps: ['$AL'],
  scoop_web_resume_audio_on_input: function () {
    var resume = function () {
      if (!AL.contexts) return;
      for (var k in AL.contexts) {
        var c = AL.contexts[k];
        if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
      }
    };
    ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (name) {
      document.addEventListener(name, resume, true);
    });
    // For the page's status: 'running' once the player's first touch has started the sound.
    Module['scoopAudioState'] = function () {
      for (var k in AL.contexts || {}) {
        var c = AL.contexts[k];
        if (c && c.audioCtx) return c.audioCtx.state;
      }
      return 'none';
    };
  },

  scoop_web_audio_state__deps: ['$AL'],
  scoop_web_audio_state: function () {
    if (!AL.contexts) return 0;
    for (var k in AL.contexts) {
      var c = AL.contexts[k];
      if (c && c.audioCtx) return { suspended: 1, running: 2, closed: 3 }[c.audioCtx.state] || 0;
    }
    return 0;
  },

  // Writes /persistent to IndexedDB (page.js coalesces overlapping calls).
  scoop_web_sync_storage: function () {
    if (Module['scoopSync']) Module['scoopSync']();
  },

  // The game's portrait frame in CSS pixels (web/screens.js lays it out; the whole viewport on
  // a phone held upright).
  scoop_web_viewport_size: function (width, height) {
    var layout = Module['scoopLayout'] ? Module['scoopLayout']() : null;
    HEAP32[width >> 2] = layout ? layout.frame.width : window.innerWidth;
    HEAP32[height >> 2] = layout ? layout.frame.height : window.innerHeight;
  },

  // The frame's edges under a notch, rounded corners or the home indicator, in CSS pixels.
  scoop_web_safe_area: function (top, right, bottom, left) {
    var layout = Module['scoopLayout'] ? Module['scoopLayout']() : null;
    var inset = layout ? layout.insets : { top: 0, right: 0, bottom: 0, left: 0 };
    HEAPF32[top >> 2] = inset.top;
    HEAPF32[right >> 2] = inset.right;
    HEAPF32[bottom >> 2] = inset.bottom;
    HEAPF32[left >> 2] = inset.left;
  },

  scoop_web_turn_needed: function () {
    var layout = Module['scoopLayout'] ? Module['scoopLayout']() : null;
    return layout && layout.turn ? 1 : 0;
  },

  // A line on the page about the saved game, for `seconds` (0: until the next one).
  scoop_web_note: function (text, seconds) {
    if (Module['scoopNote']) Module['scoopNote'](UTF8ToString(text), seconds * 1000);
  },

  // A replay file to the player: the browser's download, named with the time it was saved.
  scoop_web_save_file: function (data, size) {
    var bytes = HEAPU8.slice(data, data + size);
    var stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
    var name = 'scoop-' + stamp + '.scooprec';
    if (Module['onReplaySaved']) Module['onReplaySaved'](bytes, name);
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  },

  // The page's content loader (web/content.js) fetches a level's pack when it is first asked for.
  scoop_web_scene_request: function (index, share, error, errorSize) {
    var content = Module['scoopContent'];
    if (!content) return 1;
    var a = content.request(index);
    HEAPF32[share >> 2] = a.share;
    if (a.error) stringToUTF8(a.error, error, errorSize);
    return a.onHand ? 1 : a.failed ? -1 : 0;
  },

  // 1 once the sounds' pack is in the content folder (it comes after the first frame).
  scoop_web_sounds_ready: function () {
    var content = Module['scoopContent'];
    return !content || content.soundsOnHand() ? 1 : 0;
  },

  // The whole content's hash, from the build (web/dist.mjs), for the game's recording.
  scoop_web_content_hash: function (out, size) {
    stringToUTF8(Module['scoopContentHash'] || '', out, size);
  },

  scoop_web_first_frame: function () {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
});
