// The page around the game's WebAssembly build: one copy of the game per browser, the canvas
// inside the safe area, sound unlocked by the first touch and paused while the page is hidden, the
// save flushed when the page goes away, links opened on the tap that asked for them, and the
// service worker that keeps the game playable offline. web/CONTRACT.md lists what the module
// provides; this file only reaches it through `game` below.
'use strict';

(function () {
  // The game's Web Lock: one copy of the game per origin holds it.
  const LOCK = 'tatami-game';

  const canvas = document.getElementById('canvas');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');

  function say(text) {
    notice.dataset.said = '1';  // the page's copy of the first screen never hides it (first.js)
    noticeText.textContent = text;
    notice.hidden = false;
  }

  // ---- The first screen ----------------------------------------------------------------------
  // The page draws the game's first screen itself while the module loads (first.js); once the
  // game has drawn its own first frame whole, the page's copy goes. The language the game shows
  // is kept for the next visit's copy.
  const first = document.getElementById('first');
  function followGame() {
    const s = game ? game.tatamiStatus() : null;
    if (s && s.firstWhole > 0) {
      window.tatamiGameDrew = true;
      if (first) { first.hidden = true; first.textContent = ''; }
      return;
    }
    if (game) requestAnimationFrame(followGame);
  }
  window.addEventListener('tatami-access', (e) => {
    const lang = e.detail && e.detail.lang;
    try {
      if ((lang === 'ja' || lang === 'en') && localStorage.getItem('tatami-lang') !== lang) localStorage.setItem('tatami-lang', lang);
    } catch (_) { /* no storage: the next visit's copy is in English */ }
  });

  // ---- Turn your phone ----------------------------------------------------------------------
  // The game is one portrait canvas (720 x 1280 units) letterboxed into the stage. Held sideways,
  // a phone shows it as a strip about 200 CSS px wide, the bar's slots under 20 px: too small to
  // tap. Then the page says to turn the phone instead, over the whole stage (so no touch reaches
  // the game), until the stage is upright again or large enough: the bar's slot pitch (72 units)
  // at 40 CSS px at least, or the stage taller than wide (where turning would not help).
  const SLOT_UNITS = 72, MIN_SLOT_CSS = 40, DESIGN_W = 720, DESIGN_H = 1280;
  const stage = document.getElementById('stage');
  const turn = document.getElementById('turn');
  if (/^ja\b/i.test(navigator.language || '')) {
    document.getElementById('turn-text').textContent = 'スマートフォンを縦向きにして遊んでください。';
  }
  function checkTurn() {
    const r = stage.getBoundingClientRect();
    const cssPerUnit = Math.min(r.width / DESIGN_W, r.height / DESIGN_H);
    turn.hidden = !(r.width > r.height && SLOT_UNITS * cssPerUnit < MIN_SLOT_CSS);
  }
  window.addEventListener('resize', checkTurn);
  window.addEventListener('orientationchange', checkTurn);
  checkTurn();

  // A fault after the start: the notice over the game, with the reason and a way to start again.
  let reload = null;
  function sayWithReload(text) {
    say(text);
    if (!reload) {
      reload = document.createElement('button');
      reload.id = 'notice-reload';
      reload.type = 'button';
      reload.textContent = 'Reload';
      reload.style.cssText = 'font: inherit; padding: 10px 28px; color: #2b2420; background: #e8e2c8; ' +
        'border: 0; border-radius: 8px; touch-action: manipulation';
      reload.addEventListener('click', () => location.reload());
      notice.appendChild(reload);
    }
    reload.hidden = false;
  }

  // ---- Sound -------------------------------------------------------------------------------
  // Browsers keep audio locked until a gesture, and some unlock it only from certain touch
  // events, so each of them asks the game to resume its AudioContext. Capturing on the window, so
  // no handler under it can keep the event from us.
  let game = null;
  function resumeSound() {
    if (game && document.visibilityState !== 'hidden') game.tatamiResumeAudio();
  }
  for (const type of ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'click', 'keydown']) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  }

  // ---- The page takes no gesture of its own ------------------------------------------------
  // touch-action: none (the style sheet) already stops pan, pinch and double-tap zoom where it is
  // supported; these cover what it does not: the long-press menu, a drag that would scroll or
  // refresh, and the older gesture events of some phone browsers.
  const stop = (e) => { if (e.cancelable) e.preventDefault(); };
  document.addEventListener('contextmenu', stop);
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop);
  document.addEventListener('selectstart', stop);
  document.addEventListener('dragstart', stop);
  // A second finger is not a tap: the module's touch handling follows the first finger only;
  // here a multi-finger touch is kept from starting any browser gesture.
  document.addEventListener('touchstart', (e) => { if (e.touches.length > 1) stop(e); }, { passive: false });

  // ---- Links -------------------------------------------------------------------------------
  // The game opens the privacy, review and store pages itself (window.open with noopener, from
  // the end of the tap when the browser refuses a tab while the finger is still down). Nothing on
  // this page stops those events from reaching it: every listener here is passive or only cancels
  // the browser's default, never the event's way to the game.

  // ---- A save the browser keeps --------------------------------------------------------------
  // Once the player has made progress, the first gesture after it asks the browser to keep the
  // site's storage (navigator.storage.persist; tatamiStatus().persist says the answer). Where it
  // is refused and the page is not installed, the game's notice says once, gently, how to keep the
  // game: on the home screen the browser keeps it.
  const ADVICE = 'tatami-home-advice';
  let askedToKeep = false;
  const installed = () => (window.matchMedia && matchMedia('(display-mode: standalone)').matches) ||
    navigator.standalone === true;
  function adviseHomeScreen() {
    try {
      if (localStorage.getItem(ADVICE)) return;
      localStorage.setItem(ADVICE, new Date().toISOString());
    } catch (_) {
      return;  // nowhere to remember that it was said: say nothing rather than say it every time
    }
    // the game's own notice, in the player's language; it lets every tap through
    call('tatamiAdviseHomeScreen');
  }
  function keepSave() {
    if (askedToKeep || !game || typeof game.tatamiKeepSave !== 'function') return;
    let s;
    try { s = game.tatamiStatus(); } catch (_) { return; }
    if (!s.progress) return;
    askedToKeep = true;
    game.tatamiKeepSave().then((answer) => {
      if (answer === 'refused' && !installed()) adviseHomeScreen();
    });
  }
  for (const type of ['touchend', 'click', 'keyup']) window.addEventListener(type, keepSave, { capture: true, passive: true });

  // ---- The module --------------------------------------------------------------------------
  function call(name) {
    if (!game) return;
    try {
      game[name]();
    } catch (e) {
      console.error('tatami: ' + name + ' failed', e);
    }
  }
  // A change of the last frame is written now: the page may be gone before the next frame.
  const flushSave = () => call('tatamiFlush');
  let paused = false;
  function hide() {
    flushSave();
    if (!paused) { paused = true; call('tatamiPause'); }
  }
  function show() {
    if (paused) { paused = false; call('tatamiResume'); }
    resumeSound();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') hide(); else show();
  });
  // pagehide comes where visibilitychange may not (a tab closed, the page left for another);
  // a page kept in the back-forward cache comes back with pageshow.
  window.addEventListener('pagehide', hide);
  window.addEventListener('pageshow', (e) => { if (e.persisted && document.visibilityState !== 'hidden') show(); });
  // A page frozen in the background may be discarded without another event.
  document.addEventListener('freeze', flushSave);

  function stopped(what) {
    if (game) call('tatamiFlush');
    game = null;
    sayWithReload('The game stopped (' + what + '). Reload the page to play on: your progress is saved.');
  }
  // Something the game could not do (a picture that did not arrive): it plays on, but the screen
  // may miss a part, so the player is told and offered a reload.
  function trouble(what) {
    sayWithReload('Part of the game could not be loaded (' + what + '). Reload the page to play on: your progress is saved.');
  }
  // Any error of the page's scripts or the game's after the start says so too, instead of leaving
  // a black or frozen page.
  let gameStarted = false;
  window.addEventListener('error', (e) => {
    if (gameStarted) stopped(e.message || String(e.error || 'an error'));
  });
  window.addEventListener('unhandledrejection', (e) => {
    if (gameStarted) stopped(e.reason && e.reason.message ? e.reason.message : String(e.reason));
  });

  async function startGame() {
    if (typeof window.createTatami !== 'function') {
      say('The game could not be loaded. Check the connection and reload the page.');
      return;
    }
    try {
      gameStarted = true;
      game = await window.createTatami({
        canvas,
        onAbort: stopped,
        onTrouble: trouble,
      });
    } catch (e) {
      stopped(e && e.message ? e.message : String(e));
      return;
    }
    // For the browser tests and the console: the game's status and its test hooks.
    window.tatamiGame = game;
    notice.hidden = true;
    followGame();
    canvas.focus({ preventScroll: true });
    if (document.visibilityState === 'hidden') hide();
    keepOffline();
  }

  // ---- One copy of the game ----------------------------------------------------------------
  // Two tabs on one save would each write their own progress over the other's. The first tab holds
  // a Web Lock for as long as it lives; another tab finds it taken, says so and starts nothing, so
  // it changes nothing; it starts the game by itself once the other tab has closed. Where the API
  // is missing (an older browser, or a page served over plain http, which is no secure context)
  // the tabs ask each other through localStorage instead.
  function openElsewhere() {
    say('tatami is already open in another tab or window. Play there, or close it and this page starts the game.');
  }

  const hold = () => new Promise(() => {});  // a lock held until the page goes away

  function lockWithWebLocks() {
    return new Promise((resolve) => {
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        resolve(!!lock);
        return lock ? hold() : undefined;
      }).catch(() => lockWithStorage().then(resolve));
    });
  }
  function waitForWebLock() {
    navigator.locks.request(LOCK, () => { startGame(); return hold(); }).catch(() => {});
  }

  // The storage event reaches every other tab of the origin at once, hidden ones too (unlike
  // timers, which a hidden tab runs rarely), so the tab that plays answers a newcomer's question
  // at once. Silence means nobody plays; two newcomers at once both claim, and the later claim
  // wins for both.
  const ASK = LOCK + '-ask', ANSWER = LOCK + '-answer';
  function lockWithStorage() {
    let storage;
    try {
      storage = window.localStorage;
      storage.getItem(LOCK);
    } catch (_) {
      return Promise.resolve(true);  // no storage shared between tabs: nothing to agree with
    }
    const me = Math.random().toString(36).slice(2) + '-' + Date.now().toString(36);
    const later = (ms) => new Promise((r) => setTimeout(r, ms));
    return (async () => {
      let answered = false;
      const listen = (e) => { if (e.key === ANSWER && e.newValue === me) answered = true; };
      window.addEventListener('storage', listen);
      storage.setItem(ASK, me);
      await later(400);
      window.removeEventListener('storage', listen);
      if (answered) return false;
      storage.setItem(LOCK, me);
      await later(100);
      if (storage.getItem(LOCK) !== me) return false;
      window.addEventListener('storage', (e) => {
        if (e.key === ASK && e.newValue) storage.setItem(ANSWER, e.newValue);
      });
      // Going away: the tabs that wait are told at once (their storage event), and a tab that
      // comes back from the back-forward cache asks again instead of playing beside a newer one.
      window.addEventListener('pagehide', () => {
        if (storage.getItem(LOCK) === me) storage.removeItem(LOCK);
        storage.setItem(FREE, me + '-' + Date.now().toString(36));
      });
      window.addEventListener('pageshow', (e) => { if (e.persisted) location.reload(); });
      return true;
    })();
  }

  // A tab that found the game open elsewhere asks again when the playing tab says it has gone,
  // and now and then besides (a tab that crashed says nothing); it starts the game once nobody
  // answers.
  const FREE = LOCK + '-free';
  function waitForStorage() {
    let asking = false;
    const ask = () => {
      if (asking) return;
      asking = true;
      lockWithStorage().then((mine) => {
        asking = false;
        if (!mine) return;
        window.removeEventListener('storage', onFree);
        clearInterval(every);
        startGame();
      });
    };
    const onFree = (e) => { if (e.key === FREE) ask(); };
    window.addEventListener('storage', onFree);
    const every = setInterval(ask, 5000);
  }

  const webLocks = !!(navigator.locks && typeof navigator.locks.request === 'function');
  (webLocks ? lockWithWebLocks() : lockWithStorage()).then((mine) => {
    if (mine) {
      startGame();
    } else {
      openElsewhere();
      if (webLocks) waitForWebLock(); else waitForStorage();
    }
  });

  // ---- Offline -----------------------------------------------------------------------------
  // The service worker keeps every file of the build, so a second visit plays without the
  // network. It is registered once the menu takes a tap (New game), so its downloads never
  // compete with the first screen's or with the title's loading.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const started = performance.now();
    const poll = setInterval(() => {
      const c = game && game.tatamiControl ? game.tatamiControl('NewGame') : null;
      const ready = c && c.takes;
      if (!ready && performance.now() - started < 20000) return;
      clearInterval(poll);
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('tatami: no offline play:', e));
    }, 500);
  }
})();
