// The browser's side of tatami's web backends (linked with --js-library): the save in IndexedDB,
// the pictures drawn by the browser, and links in a new tab. The C++ callers are
// platform/web/web_store.cpp, web_rasteriser.cpp and web_browser.cpp; the start-up that reads
// the save before the game starts and the methods the page calls are in tatami_pre.js.

// The compiler evaluates this file inside its loader of JS libraries, where `this` is that loader
// and `this.library` the table of functions every --js-library file adds to.
mergeInto(this.library, {
  // ---- the save --------------------------------------------------------------------------------

  tatami_save_take__deps: ['$stringToNewUTF8'],
  tatami_save_take: function (state) {
    const s = Module['tatamiSave'];
    HEAP32[state >> 2] = s && s.error ? 1 : 0;
    if (!s || typeof s.text !== 'string') return 0;
    return stringToNewUTF8(s.text);
  },

  tatami_save_error__deps: ['$stringToNewUTF8'],
  tatami_save_error: function () {
    return stringToNewUTF8(String((Module['tatamiSave'] || {}).error || ''));
  },

  tatami_save_aside: function (why) {
    Module['tatamiSaveAside'](UTF8ToString(why));
  },

  tatami_save_write: function (text, size) {
    Module['tatamiSaveWrite'](UTF8ToString(text, size));
  },

  tatami_settings_take__deps: ['$stringToNewUTF8'],
  tatami_settings_take: function () {
    const s = Module['tatamiSettings'];
    if (!s || typeof s.text !== 'string') return 0;
    return stringToNewUTF8(s.text);
  },

  tatami_settings_write: function (text, size) {
    Module['tatamiSettingsWrite'](UTF8ToString(text, size));
  },

  tatami_save_random: function () {
    const a = new Uint32Array(1);
    crypto.getRandomValues(a);
    return a[0];
  },

  // ---- the accessible list --------------------------------------------------------------------

  // The game's list of what is on screen, as JSON, for web/access.js (through tatami_pre.js).
  tatami_access_send: function (json) {
    if (Module['tatamiAccessShow']) Module['tatamiAccessShow'](UTF8ToString(json));
  },

  // ---- sound: the page's AudioContext sleeps while nothing plays (platform/sdl/mixer_audio.cpp) --

  tatami_audio_suspend: function () {
    const a = Module['SDL2'] && Module['SDL2'].audioContext;
    if (a && a.state === 'running') a.suspend();
  },

  tatami_audio_resume: function () {
    if (Module['tatamiResumeAudio']) Module['tatamiResumeAudio']();
  },

  // ---- sleeping while nothing can change -------------------------------------------------------

  // The game asked for no more animation frames (app/web_main.cpp): the first press, key, wheel,
  // resize, return to the page or arriving picture wakes it, or the timer before its next due call.
  $TatamiSleep: {
    asleep: false,
    timer: 0,
    events: ['pointerdown', 'mousedown', 'touchstart', 'keydown', 'click', 'wheel', 'resize', 'focus',
             'pageshow', 'orientationchange'],
    wake: function () {
      const S = TatamiSleep;
      if (!S.asleep) return;
      S.asleep = false;
      if (S.timer) clearTimeout(S.timer);
      S.timer = 0;
      for (const type of S.events) window.removeEventListener(type, S.wake, true);
      _tatami_wake();
    },
  },

  tatami_sleep__deps: ['$TatamiSleep', 'tatami_wake'],
  tatami_sleep: function (ms) {
    const S = TatamiSleep;
    S.asleep = true;
    for (const type of S.events) window.addEventListener(type, S.wake, true);
    if (ms >= 0) S.timer = setTimeout(S.wake, ms);
  },

  // ---- pictures --------------------------------------------------------------------------------

  $TatamiPictures: {
    svgs: {},      // name -> Promise of the SVG's text
    arrived: [],   // {id, w, h, ptr, outcome, error}, taken by tatami_picture_take
    asked: 0,      // requests not answered yet
    ahead: false,  // the fetch-ahead of every picture has started
    canvas: null,
    svg: function (name) {
      let p = TatamiPictures.svgs[name];
      if (!p) {
        // The page's own copy of the first screen fetched some already (web/first.js).
        const early = typeof window !== 'undefined' && window.tatamiFirstPictures && window.tatamiFirstPictures[name];
        if (early) delete window.tatamiFirstPictures[name];  // taken once
        const own = function () {
          return fetch('pictures/' + name + '.svg').then(function (r) {
            if (!r.ok) throw new Error('HTTP ' + r.status);
            return r.text();
          });
        };
        // Where the page's fetch failed, the game's own goes at once.
        p = (early ? early.catch(own) : own()).catch(function (e) {
          const failed = new Error(String((e && e.message) || e));
          failed.download = true;  // the game asks again later (platform/sdl/texture_cache.h)
          throw failed;
        });
        // A failed download is fetched anew when the game asks for the picture again.
        p.catch(function () { delete TatamiPictures.svgs[name]; });
        TatamiPictures.svgs[name] = p;
      }
      return p;
    },
    // The SVG drawn at exactly w x h pixels: its root's size set to that and its view box
    // stretched over it in both directions, as the desktop fills the box a picture is drawn in
    // whatever its own proportions (drawn as vectors at that size, not a stretched bitmap).
    sized: function (text, w, h) {
      return text.replace(/<svg\b[^>]*>/, function (tag) {
        return tag.replace(/\s(width|height|preserveAspectRatio)="[^"]*"/g, '')
                  .replace(/^<svg\b/, '<svg width="' + w + '" height="' + h + '" preserveAspectRatio="none"');
      });
    },
    draw: function (text, w, h) {
      const blob = new Blob([TatamiPictures.sized(text, w, h)], {type: 'image/svg+xml'});
      const url = URL.createObjectURL(blob);
      const img = new Image(w, h);
      img.decoding = 'async';
      return new Promise(function (resolve, reject) {
        img.onload = function () { resolve(img); };
        img.onerror = function () { reject(new Error('not a picture the browser can draw')); };
        img.src = url;
      }).then(function (img) {
        let c = TatamiPictures.canvas;
        if (!c) {
          c = TatamiPictures.canvas = typeof OffscreenCanvas !== 'undefined'
            ? new OffscreenCanvas(w, h) : document.createElement('canvas');
        }
        c.width = w;
        c.height = h;
        const g = c.getContext('2d', {willReadFrequently: true});
        g.clearRect(0, 0, w, h);
        g.drawImage(img, 0, 0, w, h);
        URL.revokeObjectURL(url);
        return g.getImageData(0, 0, w, h).data;
      }, function (e) {
        URL.revokeObjectURL(url);
        throw e;
      });
    },
    // Once the first screen is whole: every other picture's file, a few at a time, so that later
    // views draw from memory (and a service worker has them all).
    fetchAhead: function () {
      if (TatamiPictures.ahead || typeof fetch !== 'function') return;
      TatamiPictures.ahead = true;
      // A page the service worker controls has every file stored already (and offline the list
      // itself, which the worker does not keep, would only fail).
      if (typeof navigator !== 'undefined' && navigator.serviceWorker && navigator.serviceWorker.controller) return;
      fetch('files.json').then(function (r) { return r.ok ? r.json() : {files: []}; }).then(function (list) {
        const names = [];
        for (const f of list.files || []) {
          const m = /^pictures\/(.+)\.svg$/.exec(f.path);
          if (m && !TatamiPictures.svgs[m[1]]) names.push(m[1]);
        }
        let next = 0;
        function one() {
          if (next >= names.length) return;
          const name = names[next++];
          TatamiPictures.svg(name).then(one, one);
        }
        for (let i = 0; i < 4; ++i) one();
      }).catch(function () {});
    },
  },

  tatami_picture_request__deps: ['$TatamiPictures', '$TatamiSleep', 'malloc'],
  tatami_picture_request: function (id, namePtr, w, h) {
    const P = TatamiPictures;
    const name = UTF8ToString(namePtr);
    P.asked++;
    P.svg(name).then(function (text) { return P.draw(text, w, h); }).then(function (data) {
      const ptr = _malloc(data.length);
      HEAPU8.set(data, ptr);
      P.arrived.push({id: id, w: w, h: h, ptr: ptr, outcome: 0, error: null});
    }, function (e) {
      // A download that failed is asked again (1) and said only on the console; a file the
      // browser cannot draw (2) never will be, and the page says so.
      const file = 'pictures/' + name + '.svg';
      const why = String((e && e.message) || e);
      const again = !!(e && e.download);
      P.arrived.push({id: id, w: w, h: h, ptr: 0, outcome: again ? 1 : 2,
                      error: file + (again ? ': did not arrive: ' : ': cannot be drawn: ') + why});
      if (!again && Module['onTrouble']) Module['onTrouble'](file + ': ' + why);
    }).then(function () {
      TatamiSleep.wake();  // a frame makes it a texture and draws it
      if (--P.asked === 0) P.fetchAhead();
    });
  },

  tatami_picture_take__deps: ['$TatamiPictures', 'malloc', '$stringToNewUTF8'],
  tatami_picture_take: function (id, w, h, outcome, error) {
    const a = TatamiPictures.arrived.shift();
    if (!a) return 0;
    HEAP32[id >> 2] = a.id;
    HEAP32[w >> 2] = a.w;
    HEAP32[h >> 2] = a.h;
    HEAP32[outcome >> 2] = a.outcome;
    HEAP32[error >> 2] = a.error === null ? 0 : stringToNewUTF8(a.error);
    return a.ptr || _malloc(1);  // never null for an arrival, even a failed one
  },

  // ---- links ----------------------------------------------------------------------------------

  // A new tab is allowed only inside the handler of the gesture that asked for it (WebKit refuses
  // one from an animation frame even while navigator.userActivation says the gesture is active).
  // So the game only marks the link during its frame, and the end of the tap opens it: the
  // touchend, mouseup, pointerup, click or keyup handler first plays the press it ends if no frame
  // has yet (a quick tap ends before the next frame), then opens what that press marked.
  $TatamiLinks: {
    pending: null,
    at: 0,
    inGesture: false,
    go: function (url) { window.open(url, '_blank', 'noopener'); },
    gestureEnd: function () {
      const L = TatamiLinks;
      L.inGesture = true;
      try {
        if (Module['_tatami_frame_now']) Module['_tatami_frame_now']();
      } finally {
        L.inGesture = false;
      }
      const p = L.pending;
      L.pending = null;
      if (p && performance.now() - L.at < 1000) L.go(p);
      TatamiFiles.gestureEnd();
    },
  },
  $TatamiLinks__deps: ['$TatamiFiles'],

  // ---- save files (the settings' "Save to a file", "Load from a file") -------------------------

  // A download and the file picker need a gesture too (the picker in every browser, a download in
  // some): like a link, the game marks them during its frame and the end of the tap does them.
  $TatamiFiles: {
    keep: null,     // the text to download
    ask: false,     // the picker wanted
    chosen: null,   // {text} or {error}, taken by tatami_file_take
    download: function (text) {
      const url = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
      const a = document.createElement('a');
      a.href = url;
      a.download = 'tatami-save.txt';
      a.style.display = 'none';
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    },
    pick: function () {
      const input = document.createElement('input');
      input.type = 'file';
      input.accept = '.txt,text/plain,application/json';
      input.style.display = 'none';
      input.addEventListener('change', function () {
        const f = input.files && input.files[0];
        input.remove();
        if (!f) return;
        if (f.size > 65536) {  // platform/store/save_file.h reads it and says so
          TatamiFiles.chosen = {text: ' '.repeat(65537)};
          return;
        }
        f.text().then(function (t) { TatamiFiles.chosen = {text: t}; },
                      function (e) { TatamiFiles.chosen = {error: String((e && e.message) || e)}; });
      });
      document.body.appendChild(input);
      input.click();
    },
    gestureEnd: function () {
      const F = TatamiFiles;
      if (F.keep !== null) {
        const t = F.keep;
        F.keep = null;
        F.download(t);
      }
      if (F.ask) {
        F.ask = false;
        F.pick();
      }
    },
  },

  tatami_file_keep__deps: ['$TatamiFiles', '$TatamiLinks'],
  tatami_file_keep: function (text) {
    const t = UTF8ToString(text);
    if (TatamiLinks.inGesture) TatamiFiles.download(t); else TatamiFiles.keep = t;
  },

  tatami_file_ask__deps: ['$TatamiFiles', '$TatamiLinks'],
  tatami_file_ask: function () {
    if (TatamiLinks.inGesture) TatamiFiles.pick(); else TatamiFiles.ask = true;
  },

  tatami_file_take__deps: ['$TatamiFiles', '$stringToNewUTF8'],
  tatami_file_take: function (error) {
    const c = TatamiFiles.chosen;
    HEAP32[error >> 2] = 0;
    if (!c) return 0;
    TatamiFiles.chosen = null;
    if (c.error !== undefined) {
      HEAP32[error >> 2] = stringToNewUTF8(c.error);
      return 0;
    }
    return stringToNewUTF8(c.text);
  },
  // Captured on the window: before the canvas's own handlers, and nothing under it can stop it.
  $TatamiLinks__postset: "if (typeof window !== 'undefined') { " +
      "for (const type of ['touchend', 'mouseup', 'pointerup', 'click', 'keyup']) " +
      "window.addEventListener(type, function () { TatamiLinks.gestureEnd(); }, true); }",

  tatami_open_link__deps: ['$TatamiLinks'],
  tatami_open_link: function (urlPtr) {
    const L = TatamiLinks;
    const url = UTF8ToString(urlPtr);
    if (!/^https:\/\//.test(url)) return;
    if (L.inGesture) {
      L.go(url);  // the press was played inside the gesture's own handler
      return;
    }
    L.pending = url;
    L.at = performance.now();
  },
});
