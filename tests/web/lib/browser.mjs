// Debian's Chromium driven as a phone, for the browser tests and the measurements.
//
// The phone: 360 x 640 CSS pixels at pixel ratio 2 (so the 720 x 1280 design canvas fills the
// screen pixel for pixel), touch on, mobile viewport. Taps are real touch events of the DevTools
// protocol (Input.dispatchTouchEvent) at the CSS point under a canvas point, computed here from the
// canvas's box and the letterbox, independently of the game's own mapping.
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const CANVAS_W = 720;
export const CANVAS_H = 1280;
export const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// TATAMI_CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.TATAMI_CHROMIUM) return process.env.TATAMI_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = join(dir, name);
      try {
        accessSync(p, constants.X_OK);
        return p;
      } catch (_) { /* next */ }
    }
  }
  throw new Error('no chromium on PATH: tools/install-deps.sh web installs it, or set TATAMI_CHROMIUM');
}

export function chromiumVersion() {
  try {
    return execFileSync(chromiumPath(), ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
  } catch (_) {
    return 'unknown';
  }
}

export function freshProfile() {
  return mkdtempSync(join(tmpdir(), 'tatami-chromium-'));
}

export function removeProfile(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// puppeteer's launch options every browser of the tests shares (Chromium here, Firefox in
// lib/engines.mjs): the page's own window size, no signal handlers of puppeteer's (the test runner
// ends the run), and a bound on every call over the protocol.
export const PUPPETEER_OPTIONS = {
  defaultViewport: null,
  handleSIGINT: false,
  handleSIGTERM: false,
  handleSIGHUP: false,
  protocolTimeout: 120000,
};

// Keeps what the page says on its console and every uncaught error in page.messages.
export function keepMessages(page) {
  page.messages = [];
  page.on('console', (m) => page.messages.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.messages.push(`pageerror: ${e.message}`));
}

// Launches Chromium on `profile` (a fresh one by default). Every host name but the loopback one
// resolves to nothing, so a link the game opens (the store page) never leaves this machine.
export async function launch({ profile = freshProfile(), args = [] } = {}) {
  const flags = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1',
    '--autoplay-policy=user-gesture-required',
    ...args,
  ];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args: flags,
    ...PUPPETEER_OPTIONS,
    // The game must open its links past a real popup blocker, and a hidden tab must be throttled
    // as on a phone.
    ignoreDefaultArgs: ['--disable-popup-blocking', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
  });
  browser.profile = profile;
  return browser;
}

// A new tab set up as the phone, with its DevTools session.
export async function phonePage(browser, viewport = PHONE) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.cdp = await page.createCDPSession();
  await page.cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  // The site's storage kept (navigator.storage.persist), as for a page on the home screen: the
  // game's notice that says how to keep it would otherwise come over the views the tests compare
  // (its own test refuses it). Granted for each address the tab is sent to.
  const goto = page.goto.bind(page);
  page.goto = async (url, options) => {
    const origin = new URL(url).origin;
    if (origin.startsWith('http')) await browser.defaultBrowserContext().overridePermissions(origin, ['persistent-storage']);
    return goto(url, options);
  };
  keepMessages(page);
  return page;
}

// ---- The game through the page -----------------------------------------------------------

export function status(page) {
  return page.evaluate(() => (window.tatamiGame ? window.tatamiGame.tatamiStatus() : null));
}

// Waits until `test(status)` holds, polling every animation frame: a condition, never a fixed
// sleep. `what` names it in the error.
export async function waitForStatus(page, test, what, timeout = 30000) {
  const source = `(${test.toString()})`;
  try {
    await page.waitForFunction((src) => {
      const g = window.tatamiGame;
      if (!g) return false;
      return (0, eval)(src)(g.tatamiStatus());
    }, { polling: 'raf', timeout }, source);
  } catch (e) {
    const s = await status(page).catch(() => null);
    throw new Error(`timed out waiting for ${what}; status ${JSON.stringify(s)}\n` +
      page.messages.slice(-15).join('\n'));
  }
  return status(page);
}

// The title is ready: the contract's condition (a frame of the title drawn with every picture it
// shows, none on its way).
export const titleReady = (s) => s.scene === 'TitleScene' && s.picturesPending === 0 && s.whole;

export async function waitForTitle(page, timeout = 30000) {
  return waitForStatus(page, (s) => s.scene === 'TitleScene' && s.picturesPending === 0 && s.whole, 'the title', timeout);
}

// Runs the game clock on by `seconds` of game time.
export async function waitGameTime(page, seconds) {
  const t0 = (await status(page)).time;
  const until = t0 + seconds;
  await page.waitForFunction((t) => window.tatamiGame.tatamiStatus().time >= t,
    { polling: 'raf', timeout: Math.max(10000, seconds * 4000) }, until);
}

// Waits until `n` more frames have run, or the page sleeps (nothing can change before an event or
// the next due call, so further frames would change nothing).
export async function waitFrames(page, n = 1) {
  const f0 = (await status(page)).frame;
  await page.waitForFunction((f) => {
    const s = window.tatamiGame.tatamiStatus();
    return s.frame >= f || s.asleep;
  }, { polling: 'raf', timeout: 10000 }, f0 + n);
}

// The named object's control on the canvas ({x, y, w, h, takes} in canvas pixels from the top
// left), or null.
export function control(page, name) {
  return page.evaluate((n) => window.tatamiGame.tatamiControl(n), name);
}

export function field(page, path) {
  return page.evaluate((p) => window.tatamiGame.tatamiField(p), path);
}

// Functions run in the page (page.evaluate here, a tab's eval in lib/engines.mjs), each whole in
// itself: what the tests ask every engine alike.
export const IN_PAGE = {
  // The CSS point of the page under canvas point (x, y) (canvas pixels from the top left) of a
  // W x H canvas: the canvas's box, and inside it the letterboxed picture, scaled to fit and centred.
  canvasToPage: (x, y, W, H) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = Math.min(r.width / W, r.height / H);
    return { x: r.left + (r.width - W * s) / 2 + x * s, y: r.top + (r.height - H * s) / 2 + y * s };
  },
  // Every value the save holds, read from the page's IndexedDB (web/CONTRACT.md: database tatami,
  // object store save, key "progress"). null when there is none yet.
  storedSave: async () => {
    // Opening a database that does not exist would create it, empty, under the game's name.
    const names = (await indexedDB.databases()).map((d) => d.name);
    if (!names.includes('tatami')) return null;
    return new Promise((resolve, reject) => {
      const open = indexedDB.open('tatami');
      open.onerror = () => reject(new Error('indexedDB.open: ' + open.error));
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('save')) { db.close(); resolve(null); return; }
        const get = db.transaction('save', 'readonly').objectStore('save').get('progress');
        get.onsuccess = () => { db.close(); resolve(get.result === undefined ? null : get.result); };
        get.onerror = () => { db.close(); reject(new Error('get: ' + get.error)); };
      };
    });
  },
};

export function canvasToPage(page, x, y) {
  return page.evaluate(IN_PAGE.canvasToPage, x, y, CANVAS_W, CANVAS_H);
}

export async function touchDown(page, points) {
  await page.cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

export async function touchUp(page) {
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// One finger down and up at canvas point (x, y).
export async function tapCanvas(page, x, y) {
  const p = await canvasToPage(page, x, y);
  await touchDown(page, [p]);
  await touchUp(page);
  return p;
}

// Where a tap on the named control lands now, as a CSS point of the page, when the control
// takes a tap there; else null. Evaluated in the page, with the frame it was read in.
const controlPoint = (name, W, H) => {
  const g = window.tatamiGame;
  const c = g && g.tatamiControl(name);
  if (!c || !c.takes) return null;
  const r = document.getElementById('canvas').getBoundingClientRect();
  const s = Math.min(r.width / W, r.height / H);
  return {
    x: r.left + (r.width - W * s) / 2 + (c.x + c.w / 2) * s,
    y: r.top + (r.height - H * s) / 2 + (c.y + c.h / 2) * s,
    frame: g.tatamiStatus().frame,
  };
};

// Waits until the first of `names` takes a tap; returns its name and point.
export async function firstTaking(page, names, timeout = 15000) {
  const handle = await page.waitForFunction((names, src, W, H) => {
    const point = (0, eval)(src);
    for (const n of names) {
      const p = point(n, W, H);
      if (p) return { name: n, ...p };
    }
    return false;
  }, { polling: 'raf', timeout }, names, controlPoint.toString(), CANVAS_W, CANVAS_H);
  return handle.jsonValue();
}

// Taps the named control at its centre once it takes a tap (it may still be on its way: a fade,
// a view sliding in), then lets the frame that delivers the tap run.
export async function tapControl(page, name, timeout = 15000) {
  let at;
  try {
    at = await firstTaking(page, [name], timeout);
  } catch (e) {
    const now = await control(page, name).catch(() => null);
    const s = await status(page).catch(() => null);
    throw new Error(`${name} never took a tap: control ${JSON.stringify(now)}, status ${JSON.stringify(s)}`);
  }
  await touchDown(page, [at]);
  await touchUp(page);
  await page.waitForFunction((f) => window.tatamiGame.tatamiStatus().frame >= f, { polling: 'raf', timeout: 10000 },
    at.frame + 2);
  return at;
}

export function storedSave(page) {
  return page.evaluate(IN_PAGE.storedSave);
}
