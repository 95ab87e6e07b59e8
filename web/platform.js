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

  // The page's viewport in CSS pixels: the canvas fills it (portrait on a phone).
  scoop_web_viewport_size: function (width, height) {
    HEAP32[width >> 2] = window.innerWidth;
    HEAP32[height >> 2] = window.innerHeight;
  },

  scoop_web_first_frame: function () {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
});
