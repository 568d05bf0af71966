// The start of tatami's module in the browser (linked with --pre-js): the save is read from
// IndexedDB before the game starts, its writes go back one transaction each, and the methods the
// page calls are put on the module (web/CONTRACT.md lists them).

(function () {
  const DB = 'tatami', SAVE = 'save', ASIDE = 'aside', KEY = 'progress', SETTINGS = 'settings';
  const saving = {
    db: null, opened: false, reopening: false, told: false,
    flushes: 0, durable: 0, error: '', latest: null, inFlight: 0, retry: null,
  };
  Module['tatamiSave'] = {text: null, error: null};
  Module['tatamiSettings'] = {text: null};  // the player's settings, beside the save

  // The database at its version, made with its object stores when it is new; one that lacks
  // them (made by something else after the site's data was cleared) gets them in a new version.
  function openDb(version) {
    return new Promise(function (resolve, reject) {
      if (typeof indexedDB === 'undefined') return reject(new Error('no IndexedDB in this browser'));
      const req = version ? indexedDB.open(DB, version) : indexedDB.open(DB);
      req.onupgradeneeded = function () {
        const db = req.result;
        if (!db.objectStoreNames.contains(SAVE)) db.createObjectStore(SAVE);
        if (!db.objectStoreNames.contains(ASIDE)) db.createObjectStore(ASIDE);
      };
      req.onsuccess = function () {
        const db = req.result;
        if (db.objectStoreNames.contains(SAVE) && db.objectStoreNames.contains(ASIDE)) return resolve(db);
        const next = db.version + 1;
        db.close();
        openDb(next).then(resolve, reject);
      };
      req.onerror = function () { reject(req.error || new Error('IndexedDB would not open')); };
      req.onblocked = function () { reject(new Error('IndexedDB is held by an older copy of the game')); };
    });
  }

  // Before main(): the game's data (web-build.sh wrote it as one file, data.json beside the page:
  // every scene, sound and setting by its path under data/, and the names of the pictures, which
  // the browser fetches itself; each gets an empty stand-in file, so the scenes find it by name).
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    addRunDependency('tatami-data');
    function put(path, text) {
      const slash = path.lastIndexOf('/');
      if (slash > 0) FS.mkdirTree(path.substring(0, slash));
      FS.writeFile(path, text);
    }
    fetch('data.json').then(function (r) {
      if (!r.ok) throw new Error('data.json: HTTP ' + r.status);
      return r.json();
    }).then(function (d) {
      for (const path in d.files) put('/data/' + path, d.files[path]);
      for (const name of d.pictures) put('/data/pictures/' + name + '.svg', '');
      removeRunDependency('tatami-data');
    }, function (e) {
      // No game without its data: the start stops here, and the page says why (onAbort).
      abort('the game data could not be loaded: ' + ((e && e.message) || e));
    });
  });

  // Before main(): the stored record, or its absence, or why the storage cannot be used.
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    addRunDependency('tatami-save');
    openDb().then(function (db) {
      attach(db);
      return new Promise(function (resolve, reject) {
        const store = db.transaction(SAVE, 'readonly').objectStore(SAVE);
        const req = store.get(KEY), settings = store.get(SETTINGS);
        // Anything stored that is not text is damaged too: the C++ check says so.
        const text = function (v) { return v === undefined ? null : typeof v === 'string' ? v : JSON.stringify(v); };
        // The start waits for both records: main() reads the settings too (their language, music).
        req.onsuccess = function () { Module['tatamiSave'].text = text(req.result); };
        settings.onsuccess = function () { Module['tatamiSettings'].text = text(settings.result); };
        req.onerror = function () { reject(req.error); };
        settings.onerror = function (e) { e.preventDefault(); };  // no settings: they start afresh
        store.transaction.oncomplete = function () { resolve(); };
        store.transaction.onabort = function () { reject(req.error || store.transaction.error); };
      });
    }).catch(function (e) {
      Module['tatamiSave'].error = String((e && e.message) || e);
    }).then(function () {
      removeRunDependency('tatami-save');
    });
  });

  // The connection, and what a browser may do to it behind the game's back: clearing the site's
  // data closes it (its `close` event), after which every transaction would fail ("the database
  // connection is closing"). The next write then opens the database again and writes the whole
  // record (each record holds every key), so the save is back as it was.
  function attach(db) {
    saving.db = db;
    saving.opened = true;
    db.onversionchange = function () { db.close(); if (saving.db === db) saving.db = null; };
    db.onclose = function () { if (saving.db === db) saving.db = null; };
  }
  function reopen() {
    if (saving.reopening) return;
    saving.reopening = true;
    openDb().then(function (db) {
      saving.reopening = false;
      attach(db);
      if (saving.latest !== null && saving.inFlight === 0) write(saving.latest);
      if (settingsOut.latest !== null) writeSettings(settingsOut.latest);
    }, function (e) {
      saving.reopening = false;
      saving.error = 'the database cannot be opened again (' + String((e && e.message) || e) + ')';
      tell(saving.error);
      retryLater();
    });
  }
  function retryLater() {
    if (saving.retry) return;
    saving.retry = setTimeout(function () {
      saving.retry = null;
      if (saving.inFlight === 0 && saving.latest !== null) write(saving.latest);
    }, 1000);
  }
  // The game says so once (stderr and a notice), and once more when a write succeeds again.
  function tell(why) {
    if (saving.told || !Module['_tatami_save_failed']) return;
    saving.told = true;
    const s = stringToNewUTF8(why);
    try {
      Module['_tatami_save_failed'](s);
    } finally {
      _free(s);
    }
  }

  function transaction(stores) {
    try {
      return saving.db.transaction(stores, 'readwrite', {durability: 'strict'});
    } catch (e) {
      return saving.db.transaction(stores, 'readwrite');  // a browser without the durability option
    }
  }

  // The damaged record, kept as it was under another key, before a new game overwrites it.
  Module['tatamiSaveAside'] = function (why) {
    const text = Module['tatamiSave'].text;
    if (!saving.db || text === null) return;
    const t = transaction([ASIDE]);
    t.objectStore(ASIDE).put({record: text, why: why}, 'damaged-' + new Date().toISOString());
  };

  // One frame's record: one transaction. Durable once it completes; a failed one is tried again
  // with the newest record (each record holds every key, so a later one makes up for it).
  function write(text) {
    saving.latest = text;
    if (!saving.db) {
      if (saving.opened) reopen();  // it was open: the browser closed it
      return;
    }
    saving.flushes++;
    saving.inFlight++;
    let t;
    try {
      t = transaction([SAVE]);
      t.objectStore(SAVE).put(text, KEY);
    } catch (e) {
      failed(e);
      return;
    }
    t.oncomplete = function () {
      saving.inFlight--;
      saving.durable++;
      if (text === saving.latest) {
        saving.error = '';
        if (saving.told) {
          saving.told = false;
          Module['_tatami_save_again']();
        }
      }
    };
    t.onabort = function () { failed(t.error); };  // a failed put aborts its transaction
  }
  function failed(e) {
    saving.inFlight--;
    saving.error = String((e && e.message) || e || 'the write did not complete');
    if (e && e.name === 'InvalidStateError' && saving.db) {  // the connection is closing
      saving.db = null;
      reopen();  // said only if the database cannot be opened again
      return;
    }
    tell(saving.error);
    retryLater();
  }
  Module['tatamiSaveWrite'] = write;

  // The settings' record: one strict transaction per change, as the save's; a failed one is tried
  // again with the newest.
  const settingsOut = {latest: null, retry: null, writes: 0, durable: 0};
  function writeSettings(text) {
    settingsOut.latest = text;
    if (!saving.db) {
      if (saving.opened) reopen();  // it was open: the browser closed it
      return;
    }
    settingsOut.writes++;
    let t;
    try {
      t = transaction([SAVE]);
      t.objectStore(SAVE).put(text, SETTINGS);
    } catch (e) {
      retrySettings();
      return;
    }
    t.oncomplete = function () { settingsOut.durable++; };
    t.onabort = retrySettings;
  }
  function retrySettings() {
    if (settingsOut.retry) return;
    settingsOut.retry = setTimeout(function () {
      settingsOut.retry = null;
      if (settingsOut.latest !== null) writeSettings(settingsOut.latest);
    }, 1000);
  }
  Module['tatamiSettingsWrite'] = writeSettings;

  // A save the browser keeps: storage that is not persistent may be evicted under pressure, and
  // Safari deletes a site's storage after seven days without a visit unless the page was added to
  // the home screen. The page asks once, from a gesture, after the player has made progress.
  const keeping = {persist: 'unasked'};  // then 'asking', 'granted', 'refused' or 'unsupported'
  if (typeof navigator !== 'undefined' && navigator.storage && typeof navigator.storage.persisted === 'function') {
    navigator.storage.persisted().then(function (p) { if (p && keeping.persist === 'unasked') keeping.persist = 'granted'; },
                                       function () {});
  }
  Module['tatamiAdviseHomeScreen'] = function () { Module['_tatami_advise_home_screen'](); };
  Module['tatamiKeepSave'] = function () {
    if (keeping.persist !== 'unasked') return Promise.resolve(keeping.persist);
    const st = typeof navigator !== 'undefined' && navigator.storage;
    if (!st || typeof st.persist !== 'function') {
      keeping.persist = 'unsupported';
      return Promise.resolve(keeping.persist);
    }
    keeping.persist = 'asking';
    return st.persist().then(function (ok) { keeping.persist = ok ? 'granted' : 'refused'; return keeping.persist; },
                             function () { keeping.persist = 'refused'; return keeping.persist; });
  };

  // The page's calls.
  Module['tatamiFlush'] = function () { Module['_tatami_flush'](); };
  Module['tatamiSetLanguage'] = function (locale) {
    const s = stringToNewUTF8(String(locale || ''));
    try {
      Module['_tatami_set_language'](s);
    } finally {
      _free(s);
    }
  };
  function audio() {
    const sdl = Module['SDL2'];
    return sdl && sdl.audioContext;
  }
  let paused = false;
  Module['tatamiPause'] = function () {
    paused = true;
    Module['_tatami_pause']();
    const a = audio();
    if (a && a.state === 'running') a.suspend();
  };
  Module['tatamiResume'] = function () {
    paused = false;
    Module['_tatami_resume']();
    Module['tatamiResumeAudio']();
  };
  Module['tatamiResumeAudio'] = function () {
    const a = audio();
    if (a && !paused && a.state !== 'running') a.resume();
  };
  Module['tatamiStatus'] = function () {
    const p = Module['_tatami_status']() >> 3;
    const a = audio();
    return {
      frame: HEAPF64[p],
      picturesPending: HEAPF64[p + 1],
      picturesShown: HEAPF64[p + 2],
      time: HEAPF64[p + 3],
      taps: HEAPF64[p + 4],
      lastTap: HEAPF64[p + 5] < 0 ? null : [HEAPF64[p + 5], HEAPF64[p + 6]],
      whole: HEAPF64[p + 7] === 1,
      asleep: HEAPF64[p + 8] === 1,
      firstWhole: HEAPF64[p + 9],  // performance.now() of the first frame drawn whole; 0 before
      scene: UTF8ToString(Module['_tatami_scene']()),
      renderer: UTF8ToString(Module['_tatami_renderer']()),
      notice: UTF8ToString(Module['_tatami_notice']()),
      flushes: saving.flushes,
      durable: saving.durable,
      settingsWrites: settingsOut.writes,
      settingsDurable: settingsOut.durable,
      saveError: saving.error,
      // a game is kept here: a record was found at the start or one has been written since
      progress: Module['tatamiSave'].text !== null || saving.durable > 0,
      persist: keeping.persist,
      audio: a ? a.state : 'none',
    };
  };
  // The accessible list (web/access.js): the game hands each changed list to the page as a
  // "tatami-access" event; activating button `index` of list `generation` taps its control.
  Module['tatamiAccessShow'] = function (json) {
    window.dispatchEvent(new CustomEvent('tatami-access', { detail: JSON.parse(json) }));
  };
  Module['tatamiAccessActivate'] = function (generation, index) {
    return Module['_tatami_access_activate'](generation, index) === 1;
  };
  // The save as a file: its text, and a file's text put in place of the game saved here
  // ({result: "loaded" | "ask" | "refused", why}); "ask" changed nothing: call again with
  // replace true once the player agreed.
  Module['tatamiExport'] = function () { return UTF8ToString(Module['_tatami_export']()); };
  Module['tatamiImport'] = function (text, replace) {
    const s = stringToNewUTF8(String(text));
    try {
      const r = UTF8ToString(Module['_tatami_import'](s, replace ? 1 : 0));
      const m = /^refused: (.*)$/.exec(r);
      return m ? {result: 'refused', why: m[1]} : {result: r, why: ''};
    } finally {
      _free(s);
    }
  };
  // For the page's tests (web/CONTRACT.md).
  Module['tatamiControl'] = function (name) {
    const out = _malloc(5 * 8), s = stringToNewUTF8(String(name));
    try {
      if (!Module['_tatami_control'](s, out)) return null;
      const p = out >> 3;
      return {x: HEAPF64[p], y: HEAPF64[p + 1], w: HEAPF64[p + 2], h: HEAPF64[p + 3], takes: HEAPF64[p + 4] === 1};
    } finally {
      _free(out);
      _free(s);
    }
  };
  Module['tatamiShown'] = function (name) {
    const s = stringToNewUTF8(String(name));
    try {
      return Module['_tatami_shown'](s) === 1;
    } finally {
      _free(s);
    }
  };
  Module['tatamiSetting'] = function (key) {
    const s = stringToNewUTF8(String(key));
    try {
      return Module['_tatami_setting'](s);
    } finally {
      _free(s);
    }
  };
  Module['tatamiField'] = function (ref) {
    const s = stringToNewUTF8(String(ref));
    try {
      const text = UTF8ToString(Module['_tatami_field'](s));
      return text === '' ? null : JSON.parse(text);
    } finally {
      _free(s);
    }
  };
})();
