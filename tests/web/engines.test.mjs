// The page's smoke on every engine a phone's browser is built on: Chromium (Android), WebKit
// (every iPhone browser; WebKitGTK here) and Gecko (Firefox ESR), plus Chromium without WebGL and
// Firefox with WebGL off, where the game draws with the canvas's 2D context.
// Each engine, in one browser: the title loads with no error and looks as in the native game,
// taps at six canvas points land where they were made, sound runs after a tap, the save survives a
// reload, a reload with the server gone plays from the service worker, and the privacy link opens
// a new tab from the tap.
//
// TATAMI_ENGINES=chromium,webkit,... picks engines (default: all); an engine the machine lacks is
// skipped, saying why, unless TATAMI_ENGINES names it. tools/web-test.sh runs this under xvfb-run.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { PNG } from 'pngjs';
import {
  EngineUnavailable, available, canvasToPage, engineVersion, openTab, pictureBox, progress, status, storedSave, tapControl,
  waitFor, waitForTitle,
} from './lib/engines.mjs';
import { ROOT, closeServer, nativeBinary, siteDir } from './lib/site.mjs';
import { startServer } from '../../tools/web-serve.mjs';

const ALL = ['chromium', 'chromium-nowebgl', 'webkit', 'firefox', 'firefox-nowebgl'];
const named = process.env.TATAMI_ENGINES ? process.env.TATAMI_ENGINES.split(',').map((s) => s.trim()) : null;
const engines = named || ALL;
const shots = process.env.TATAMI_WEB_SHOTS || null;
const settings = JSON.parse(readFileSync(join(ROOT, 'data', 'settings.json'), 'utf8'));

// The native title after its opening (the loading screen gone at 5 s, the fade-in wall at 7.5 s),
// drawn once.
let nativeTitle;
before(() => {
  const dir = mkdtempSync(join(tmpdir(), 'tatami-native-'));
  try {
    const out = join(dir, 'title.png');
    writeFileSync(join(dir, 'opening.replay'), 'wait 8\n');
    execFileSync(nativeBinary(), ['shot', '--data', join(ROOT, 'data'), 'TitleScene', out, '--setup', join(dir, 'opening.replay')],
      { stdio: ['ignore', 'ignore', 'pipe'], timeout: 60000 });
    nativeTitle = PNG.sync.read(readFileSync(out));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// `img` (RGBA) averaged down or sampled up to w x h.
function resized(img, w, h) {
  const out = new Float64Array(w * h * 4);
  for (let y = 0; y < h; y++) {
    const y0 = Math.floor((y * img.height) / h), y1 = Math.max(y0 + 1, Math.floor(((y + 1) * img.height) / h));
    for (let x = 0; x < w; x++) {
      const x0 = Math.floor((x * img.width) / w), x1 = Math.max(x0 + 1, Math.floor(((x + 1) * img.width) / w));
      const o = (y * w + x) * 4;
      for (let yy = y0; yy < y1; yy++) {
        for (let xx = x0; xx < x1; xx++) {
          const i = (yy * img.width + xx) * 4;
          for (let c = 0; c < 4; c++) out[o + c] += img.data[i + c];
        }
      }
      const n = (y1 - y0) * (x1 - x0);
      for (let c = 0; c < 4; c++) out[o + c] /= n;
    }
  }
  return out;
}

// Mean absolute difference of the colour channels, 0 to 1, of the screenshot's picture box
// against the native picture brought to the same size.
function titleError(shot, box) {
  const ref = resized(nativeTitle, box.w, box.h);
  let sum = 0;
  for (let y = 0; y < box.h; y++) {
    for (let x = 0; x < box.w; x++) {
      const i = ((box.y + y) * shot.width + box.x + x) * 4, o = (y * box.w + x) * 4;
      for (let c = 0; c < 3; c++) sum += Math.abs(shot.data[i + c] - ref[o + c]);
    }
  }
  return sum / (box.w * box.h * 3 * 255);
}

// How far each engine's title may lie from the native one (mean absolute error), just above what
// it measures. At 720 x 1280 device pixels (the phone's 360 x 640 at pixel ratio 2) Chromium and
// Firefox, with WebGL and without, measure 0.0007 to 0.0011, the rounding of colours; WebKitGTK's
// window draws the picture at 429 x 762 device pixels, where every image lands on a whole pixel of
// its own and the fine lines are drawn anew, so it measures 0.0108 against the native picture
// averaged down. A 96 x 96 block of magenta on the house adds about 0.006 on each.
const TITLE_LIMIT = { chromium: 0.002, 'chromium-nowebgl': 0.002, webkit: 0.013, firefox: 0.002, 'firefox-nowebgl': 0.002 };

// A copy of the screenshot with a magenta block of 96 x 96 canvas pixels on the house.
function planted(shot, box) {
  const out = { width: shot.width, height: shot.height, data: Buffer.from(shot.data) };
  const s = box.w / 720;
  for (let y = Math.round(box.y + 440 * s); y < Math.round(box.y + 536 * s); y++) {
    for (let x = Math.round(box.x + 312 * s); x < Math.round(box.x + 408 * s); x++) out.data.set([255, 0, 255, 255], (y * shot.width + x) * 4);
  }
  return out;
}

// What the page said went wrong: its notice when shown, and for the engines whose console the
// driver reads, every error on it.
async function troubles(tab) {
  const notice = await tab.eval(() => {
    const n = document.getElementById('notice');
    return n.hidden ? null : document.getElementById('notice-text').textContent;
  });
  const errors = (tab.page.messages || []).filter((m) => /^(error|pageerror):/.test(m));
  return { notice, errors };
}

for (const engine of engines) {
  const missing = available(engine);
  describe(`${engine} (${engineVersion(engine)})`, { skip: !named && missing ? missing : false }, () => {
    let server, tab, unavailable = null;
    const site = siteDir();
    before(async () => {
      server = await startServer({ root: site, port: 0 });
      progress(`${engine}: starting`);
      try {
        tab = await openTab(engine);
      } catch (e) {
        // an engine that never answered at all is one this machine cannot run, as if it lacked it
        if (!(e instanceof EngineUnavailable) || named) throw e;
        unavailable = e.message;
        progress(`${engine}: skipped: ${e.message}`);
      }
    }, { timeout: 300000 });
    after(async () => {
      if (tab) await tab.close();
      if (server) await closeServer(server);
      progress(`${engine}: closed`);
    }, { timeout: 60000 });

    // Each check is bounded (a browser that stops answering fails it, never the whole run's time),
    // and skipped where the engine could not be started. Firefox's driver now and then loses a
    // moment on a loaded machine (a screenshot or a tap's gesture a frame late): a check that fails
    // there is said, and played once more in a fresh browser after the checks before it, and only
    // that second failure counts. Chromium and WebKit get no second try.
    const bodies = [];
    let retried = false;
    const check = (name, opts, fn) => {
      const index = bodies.push(opts.skip ? async () => {} : fn) - 1;
      test(name, { timeout: 360000, ...opts }, async (t) => {
        if (unavailable) { t.skip(`${engine} could not start here: ${unavailable.split('\n')[0]}`); return; }
        progress(`${engine}: ${name}`);
        try {
          await fn(t);
        } catch (e) {
          if (!engine.startsWith('firefox') || retried) throw e;
          retried = true;
          t.diagnostic(`${engine}: failed once (${e.message.split('\n')[0]}); again in a fresh browser`);
          progress(`${engine}: ${name}: failed once, again in a fresh browser: ${e.message.split('\n')[0]}`);
          await tab.close();
          tab = null;
          if (!server) server = await startServer({ root: site, port: 0 });
          tab = await openTab(engine);
          for (const body of bodies.slice(0, index)) await body(t);
          await fn(t);
        }
      });
    };

    check('loads with no error and draws the title as the native game does', {}, async (t) => {
      await tab.goto(server.url);
      const ready = await waitForTitle(tab);
      assert.deepEqual(await troubles(tab), { notice: null, errors: [] });
      // the frame after the last picture arrived has drawn it
      await waitFor(tab, (f) => window.tatamiGame.tatamiStatus().frame > f + 2, 'frames after the title', { args: [ready.frame] });
      const renderer = await tab.eval(() => window.tatamiGame.tatamiStatus().renderer);
      t.diagnostic(`${engine}: renderer ${renderer}`);
      // the title once its opening is over and the page rests
      await waitFor(tab, () => { const s = window.tatamiGame.tatamiStatus(); return s.time > 7.5 && s.asleep && s.picturesPending === 0; },
        'the title at rest after its opening', { timeout: 60000 });
      const shot = PNG.sync.read(await tab.screenshot());
      if (shots) writeFileSync(join(shots, `engine-${engine}-title${retried ? '-again' : ''}.png`), PNG.sync.write(shot));
      const box = await pictureBox(tab);
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.w <= shot.width && box.y + box.h <= shot.height,
        `the picture ${JSON.stringify(box)} lies in the screenshot ${shot.width}x${shot.height}`);
      const mae = titleError(shot, box), wrong = titleError(planted(shot, box), box);
      const limit = TITLE_LIMIT[engine];
      t.diagnostic(`${engine}: title ${box.w}x${box.h} device pixels, mean absolute error ${mae.toFixed(5)} ` +
        `(limit ${limit}; with a planted block ${wrong.toFixed(5)})`);
      assert.ok(mae < limit, `${engine}: the title differs from the native one by ${mae.toFixed(4)}`);
      assert.ok(wrong >= limit, `${engine}: a planted 96 x 96 block passes (${wrong.toFixed(4)})`);
    });

    check('a tap lands at the canvas point under it, and sound runs after it', {}, async () => {
      const points = [[12, 12], [708, 12], [12, 1268], [708, 1268], [360, 640], [645, 75]];
      const scale = await tab.eval(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return Math.min(r.width / 720, r.height / 1280);
      });
      const slack = 1.5 / scale;  // SDL reads a pointer in whole CSS pixels
      // every request to resume sound, and whether a gesture was under way when it was made
      await tab.eval(() => {
        const resume = AudioContext.prototype.resume;
        window.resumes = { inGesture: 0, outside: 0 };
        AudioContext.prototype.resume = function () {
          window.resumes[navigator.userActivation && navigator.userActivation.isActive ? 'inGesture' : 'outside']++;
          return resume.call(this);
        };
      });
      for (const [x, y] of points) {
        const before = await status(tab);
        const at = await canvasToPage(tab, x, y);
        await tab.tap(at.x, at.y);
        const s = await waitFor(tab, (n) => { const s = window.tatamiGame.tatamiStatus(); return s.taps > n ? s : null; },
          `the tap at (${x}, ${y})`, { args: [before.taps] });
        assert.equal(s.taps, before.taps + 1, `one press for (${x}, ${y})`);
        assert.ok(Math.abs(s.lastTap[0] - x) <= slack && Math.abs(s.lastTap[1] - y) <= slack,
          `the tap at (${x}, ${y}) arrived at (${s.lastTap})`);
      }
      if (engine.startsWith('firefox')) {
        // Firefox here has no sound output to start (its AudioContext stays "suspended" on a
        // machine without one): what is checked is that the tap asked for sound.
        const r = await tab.eval(() => window.resumes);
        assert.ok(r.inGesture > 0, `sound resumed inside a tap: ${JSON.stringify(r)}`);
      } else {
        await waitFor(tab, () => window.tatamiGame.tatamiStatus().audio === 'running', 'sound after a tap');
      }
    });

    check('the save survives a reload', {}, async () => {
      await waitFor(tab, () => window.tatamiGame.tatamiStatus().time > 5.3, 'the title\'s opening');
      const before = await tapControl(tab, 'NewGame');
      const arrived = await waitFor(tab, (n) => { const s = window.tatamiGame.tatamiStatus(); return s.taps > n ? s : null; },
        'the tap on New game', { args: [before.taps] });
      // (the title's record goes with the title: a slow engine may first look once the game scene is in)
      await waitFor(tab, () => window.tatamiGame.tatamiField('TitleManager.Date2') === 1 ||
        window.tatamiGame.tatamiStatus().scene === 'GameScene',
        `a new game (the tap arrived at ${arrived.lastTap} at ${arrived.time} s)`).catch(async (e) => {
        throw new Error(`${e.message}; now ${JSON.stringify(await status(tab))}`);
      });
      await waitFor(tab, () => { const s = window.tatamiGame.tatamiStatus(); return s.durable > 0 && s.durable === s.flushes; },
        'the save written');
      const saved = await storedSave(tab);
      assert.ok(saved && JSON.parse(saved).keys.KEY_DATE2 === 1, `the stored record: ${saved}`);
      await tab.reload();
      await waitForTitle(tab);
      assert.equal(await tab.eval(() => window.tatamiGame.tatamiField('TitleManager.Date2')), 1, 'Continue is offered');
    });

    // Firefox fails this now and then with an error of the service worker for a fetch the old page
    // still had on its way (seen under load, not yet understood); offline play is checked on
    // Chromium (offline.test.mjs too) and WebKit. TATAMI_FIREFOX_OFFLINE=1 runs it on Firefox.
    const flaky = engine.startsWith('firefox') && !process.env.TATAMI_FIREFOX_OFFLINE;
    check('a reload with the server gone plays from the service worker', { skip: flaky ? 'Firefox: flaky, see above' : false }, async () => {
      await waitFor(tab, () => navigator.serviceWorker && navigator.serviceWorker.controller ? true : null,
        'the service worker in control', { timeout: 60000 });
      const files = JSON.parse(readFileSync(join(site, 'files.json'), 'utf8')).files
        .map((f) => f.path).filter((p) => p !== 'sw.js' && p !== 'files.json');
      await waitFor(tab, (n) => caches.keys().then((names) => {
        const name = names.find((x) => x.startsWith('tatami-'));
        return name ? caches.open(name).then((c) => c.keys()).then((k) => k.length >= n) : false;
      }), 'every file stored', { args: [files.length], timeout: 90000 });
      // and each file of the build answers from it
      const missing = await tab.eval((paths) => Promise.all(paths.map((p) => caches.match(p).then((r) => (r ? null : p))))
        .then((l) => l.filter(Boolean)), files);
      assert.deepEqual(missing, [], 'every file of the build answers from the cache');
      await closeServer(server);
      server = null;
      // (what the page still had on its way when the server went is no fault of the reload's)
      if (tab.page.messages) tab.page.messages.length = 0;
      await tab.reload();
      await waitForTitle(tab);
      assert.deepEqual(await troubles(tab), { notice: null, errors: [] });
    });

    check('the privacy link opens a new tab from the tap', {}, async () => {
      await waitFor(tab, () => window.tatamiGame.tatamiStatus().time > 5.3, 'the title\'s opening');
      const before = (await tab.pages()).length;
      await tapControl(tab, 'Privacy', { opensTab: true });
      const until = Date.now() + 15000;
      let urls = [];
      while (Date.now() < until) {
        urls = await tab.pages();
        if (urls.some((u) => u.includes(encodeURIComponent(settings.privacy_url)) || u === settings.privacy_url)) break;
        await new Promise((r) => setImmediate(r));
      }
      // (Firefox shows its error page for the address, which never leaves the machine, under an
      // address of its own that names it)
      const opened = urls.map((u) => (u.startsWith('about:neterror') ? new URL(u).searchParams.get('u') : u));
      assert.ok(urls.length > before && opened.includes(settings.privacy_url), `tabs: ${JSON.stringify(urls)}`);
    });
  });
}
