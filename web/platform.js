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
  },

  // Writes /persistent to IndexedDB (page.js coalesces overlapping calls).
  scoop_web_sync_storage: function () {
    if (Module['scoopSync']) Module['scoopSync']();
  },

  // The page's viewport in CSS pixels: the canvas fills it (portrait on a phone).
  scoop_web_viewport_size: function (width, height) {
    HEAP32[width >> 2] = window.innerWidth;
    HEAP32[height >> 2] = window.innerHeight;
  },

  // Keeps the viewport's size in two ints of the game's memory, written when it changes, so
  // that a frame reads them without a call out.
  scoop_web_watch_viewport: function (size) {
    var write = function () {
      HEAP32[size >> 2] = window.innerWidth;
      HEAP32[(size >> 2) + 1] = window.innerHeight;
    };
    write();
    window.addEventListener('resize', write);
  },

  scoop_web_first_frame: function () {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
});
