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

  // The page's content loader (web/content.js) fetches a level's pack when it is first asked for.
  scoop_web_scene_request: function (index, share, error, errorSize) {
    var content = Module['scoopContent'];
    if (!content) return 1;
    var a = content.request(index);
    HEAPF32[share >> 2] = a.share;
    if (a.error) stringToUTF8(a.error, error, errorSize);
    return a.onHand ? 1 : a.failed ? -1 : 0;
  },

  scoop_web_first_frame: function () {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
});
