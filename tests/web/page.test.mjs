// The page around the game, in Debian's Chromium as a phone: gestures kept off the page, taps
// exact at any size, one copy of the game per browser, sound and the save when the page is hidden,
// links in a new tab, installable; the first frame the loading screen's alone.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';
import {
  CANVAS_H, CANVAS_W, PHONE, canvasToPage, launch, phonePage, removeProfile, status, tapCanvas, tapControl,
  touchDown, touchUp, waitForStatus, waitForTitle, waitFrames, waitGameTime,
} from './lib/browser.mjs';
import { ROOT, closeServer, serveSite, siteDir } from './lib/site.mjs';

let server;
before(async () => { server = await serveSite(); });
after(async () => { await closeServer(server); });

// A browser on a fresh profile with the game's title on screen in one phone tab.
async function openGame(t, { setup = null } = {}) {
  const browser = await launch();
  t.after(async () => { await browser.close(); removeProfile(browser.profile); });
  const page = await phonePage(browser);
  if (setup) await setup(page);
  await page.goto(server.url);
  await waitForTitle(page);
  return { browser, page };
}

// Waits for the press that a touch gave and returns the new status.
async function afterTap(page, before) {
  return waitForStatus(page, new Function('s', `return s.taps > ${before.taps} || s.frame > ${before.frame + 30};`),
    'the press');
}

describe('the page', () => {
  test('keeps the browser\'s own gestures off the page', async (t) => {
    const { page } = await openGame(t);
    const css = await page.evaluate(() => {
      const c = (el) => getComputedStyle(el);
      const canvas = document.getElementById('canvas');
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      canvas.dispatchEvent(menu);
      const select = new Event('selectstart', { bubbles: true, cancelable: true });
      document.body.dispatchEvent(select);
      return {
        touch: [c(document.documentElement).touchAction, c(document.body).touchAction, c(canvas).touchAction],
        overscroll: [c(document.documentElement).overscrollBehaviorY, c(document.body).overscrollBehaviorY],
        select: c(document.body).userSelect,
        viewport: document.querySelector('meta[name=viewport]').content,
        menuPrevented: menu.defaultPrevented,
        selectPrevented: select.defaultPrevented,
      };
    });
    assert.deepEqual(css.touch, ['none', 'none', 'none']);
    assert.deepEqual(css.overscroll, ['none', 'none']);
    assert.equal(css.select, 'none');
    for (const part of ['user-scalable=no', 'maximum-scale=1', 'viewport-fit=cover']) {
      assert.ok(css.viewport.includes(part), `viewport meta has ${part}: ${css.viewport}`);
    }
    assert.ok(css.menuPrevented, 'the long-press menu is prevented');
    assert.ok(css.selectPrevented, 'text selection is prevented');

    // A pinch, a double tap and a drag down (pull to refresh) leave the page as it was.
    const scale = () => page.evaluate(() => [visualViewport.scale, scrollY, performance.getEntriesByType('navigation').length]);
    const start = await scale();
    await touchDown(page, [{ x: 150, y: 300, id: 0 }, { x: 210, y: 340, id: 1 }]);
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 60, y: 200, id: 0 }, { x: 300, y: 440, id: 1 }] });
    await touchUp(page);
    for (let i = 0; i < 2; i++) await tapCanvas(page, 100, 200);
    await touchDown(page, [{ x: 180, y: 40 }]);
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 180, y: 500 }] });
    await touchUp(page);
    await waitFrames(page, 3);
    assert.deepEqual(await scale(), start);
  });

  test('keeps the canvas in the safe area, clear of a notch', async (t) => {
    const insets = { top: 32, topMax: 32, bottom: 20, bottomMax: 20, left: 0, leftMax: 0, right: 0, rightMax: 0 };
    let emulated = true;
    const { page } = await openGame(t, {
      setup: (p) => p.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets }).catch(() => { emulated = false; }),
    });
    if (!emulated) { t.skip('this Chromium cannot emulate safe areas'); return; }
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { top: r.top, bottom: innerHeight - r.bottom, height: r.height, width: r.width };
    });
    assert.deepEqual(box, { top: 32, bottom: 20, height: PHONE.height - 52, width: PHONE.width });
  });

  // Each size: a tap at canvas points near the corners, at the centre and at the advertisement's
  // close spot reaches the game at that point; a touch in a letterbox bar reaches nothing. (A
  // phone held sideways gets the turn-your-phone screen instead: the test after this one.)
  const sizes = [
    { name: 'phone, portrait', width: 360, height: 640 },
    { name: 'a tablet in landscape', width: 1280, height: 800 },
    { name: 'a tall phone', width: 412, height: 915 },
    { name: 'back to portrait', width: 360, height: 640 },
  ];
  test('a tap reaches the canvas point under the finger, at any size and after a rotation', async (t) => {
    const { page } = await openGame(t);
    const points = [[12, 12], [708, 12], [12, 1268], [708, 1268], [360, 640], [645, 75]];
    for (const size of sizes) {
      await page.setViewport({ ...PHONE, width: size.width, height: size.height });
      await waitFrames(page, 3).catch((e) => { throw new Error(`${size.name}: ${e.message} ${JSON.stringify(page.messages)}`); });
      const cssPerUnit = Math.min(size.width / CANVAS_W, size.height / CANVAS_H);
      // SDL reads a touch in whole CSS pixels of the canvas box
      const slack = 1.5 / cssPerUnit;
      for (const [x, y] of points) {
        const before = await status(page);
        await tapCanvas(page, x, y);
        const s = await afterTap(page, before);
        assert.equal(s.taps, before.taps + 1, `${size.name}: one press for (${x}, ${y})`);
        assert.ok(Math.abs(s.lastTap[0] - x) <= slack && Math.abs(s.lastTap[1] - y) <= slack,
          `${size.name}: tap at (${x}, ${y}) arrived at (${s.lastTap})`);
      }
      if (size.width > size.height) {
        // the bars left and right of the canvas
        const left = await canvasToPage(page, 0, 640);
        const before = await status(page);
        await touchDown(page, [{ x: left.x / 2, y: left.y }]);
        await touchUp(page);
        await waitFrames(page, 3);
        assert.equal((await status(page)).taps, before.taps, `${size.name}: a touch in the bar is no tap`);
      }
    }
  });

  // Held sideways, a phone would show the bar's slots (72 canvas units apart) under 40 CSS px: the
  // page covers the stage with the turn-your-phone screen, and a touch there reaches nothing; upright
  // (or on a stage large enough) the screen goes and taps play again.
  const turns = [
    { name: 'phone, portrait', width: 360, height: 640, turn: false },
    { name: 'the phone held sideways', width: 640, height: 360, turn: true },
    { name: 'a tall phone held sideways', width: 915, height: 412, turn: true },
    { name: 'a tall phone, upright', width: 412, height: 915, turn: false },
    { name: 'a tablet in landscape', width: 1280, height: 800, turn: false },
  ];
  test('held sideways, the page asks for the phone to be turned; upright, the game takes taps', async (t) => {
    const { page } = await openGame(t);
    for (const size of turns) {
      await page.setViewport({ ...PHONE, width: size.width, height: size.height });
      await waitFrames(page, 3);
      const seen = await page.evaluate(() => {
        const el = document.getElementById('turn');
        const r = el.getBoundingClientRect();
        const c = document.getElementById('canvas').getBoundingClientRect();
        const under = document.elementFromPoint(c.left + c.width / 2, c.top + c.height / 2);
        return { shown: getComputedStyle(el).display !== 'none', covers: r.width === innerWidth && r.height === innerHeight,
                 onTop: under === el || el.contains(under), slotCss: 72 * Math.min(c.width / 720, c.height / 1280) };
      });
      assert.equal(seen.shown, size.turn, `${size.name}: the turn screen ${size.turn ? 'shown' : 'hidden'} (slots ${seen.slotCss} CSS px)`);
      if (process.env.TATAMI_WEB_SHOTS) {
        await page.screenshot({ path: join(process.env.TATAMI_WEB_SHOTS, `turn-${size.width}x${size.height}.png`) });
      }
      const before = await status(page);
      await tapCanvas(page, 360, 640);
      if (size.turn) {
        assert.ok(seen.covers && seen.onTop, `${size.name}: the turn screen covers the game`);
        await waitFrames(page, 3);
        assert.equal((await status(page)).taps, before.taps, `${size.name}: a touch on the turn screen is no tap`);
      } else {
        assert.ok(seen.slotCss >= 36, `${size.name}: slots of ${seen.slotCss} CSS px`);
        const s = await afterTap(page, before);
        assert.equal(s.taps, before.taps + 1, `${size.name}: the tap reaches the game`);
      }
    }
  });

  test('a second finger is ignored, and a mouse click is one tap', async (t) => {
    const { page } = await openGame(t);
    const a = await canvasToPage(page, 200, 300);
    const b = await canvasToPage(page, 500, 900);
    const before = await status(page);
    await touchDown(page, [{ ...a, id: 1 }]);
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...a, id: 1 }, { ...b, id: 2 }] });
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ ...b, id: 2 }] });
    await touchUp(page);
    await waitFrames(page, 4);
    let s = await status(page);
    assert.equal(s.taps, before.taps + 1, 'two fingers: one press');
    assert.ok(Math.abs(s.lastTap[0] - 200) <= 3 && Math.abs(s.lastTap[1] - 300) <= 3, `the first finger's point: ${s.lastTap}`);

    const c = await canvasToPage(page, 600, 1100);
    await page.mouse.click(c.x, c.y);
    s = await afterTap(page, s);
    assert.equal(s.taps, before.taps + 2, 'a click: one press');
    assert.ok(Math.abs(s.lastTap[0] - 600) <= 3 && Math.abs(s.lastTap[1] - 1100) <= 3, `the click's point: ${s.lastTap}`);
  });

  test('a second tab says the game is open elsewhere, changes nothing, and plays once the first is closed', async (t) => {
    const { browser, page } = await openGame(t);
    const second = await phonePage(browser);
    await second.goto(server.url);
    await second.waitForFunction(() => !document.getElementById('notice').hidden &&
      /open in another tab/.test(document.getElementById('notice-text').textContent), { timeout: 10000 });
    assert.equal(await second.evaluate(() => typeof window.tatamiGame), 'undefined', 'no game in the second tab');
    const before = await status(page);
    assert.ok(before.frame > 0);
    await page.close();
    await waitForTitle(second);
  });

  test('without the Web Locks API the second tab steps back, and plays once the first is closed', async (t) => {
    const noLocks = (p) => p.evaluateOnNewDocument(() => { delete Navigator.prototype.locks; });
    const { browser, page } = await openGame(t, { setup: noLocks });
    assert.equal(await page.evaluate(() => 'locks' in navigator), false);
    const second = await phonePage(browser);
    await noLocks(second);
    await second.goto(server.url);
    await second.waitForFunction(() => /open in another tab/.test(document.getElementById('notice-text').textContent),
      { timeout: 10000 });
    assert.equal(await second.evaluate(() => typeof window.tatamiGame), 'undefined');
    assert.ok((await status(page)).frame > 0, 'the first tab plays on');
    await page.close({ runBeforeUnload: true });
    await waitForTitle(second);
  });

  test('sound starts on the first touch, and the page stops sound and writes the save when hidden', async (t) => {
    const { browser, page } = await openGame(t);
    // Count the page's calls into the game.
    await page.evaluate(() => {
      const g = window.tatamiGame;
      window.calls = { tatamiFlush: 0, tatamiPause: 0, tatamiResume: 0 };
      for (const name of Object.keys(window.calls)) {
        const f = g[name].bind(g);
        g[name] = () => { window.calls[name]++; return f(); };
      }
    });
    // (Headless Chromium lets an AudioContext run without a gesture, so the lock itself cannot be
    // seen here; that the page asks for sound on every kind of touch event is what is checked.)
    await tapCanvas(page, 360, 200);
    await waitForStatus(page, (s) => s.audio === 'running', 'sound after the first touch');

    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden');
    let calls = await page.evaluate(() => window.calls);
    assert.ok(calls.tatamiFlush >= 1, 'the save is written when hidden');
    assert.equal(calls.tatamiPause, 1, 'sound and frames stop when hidden');
    await page.waitForFunction(() => window.tatamiGame.tatamiStatus().audio !== 'running');

    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible');
    calls = await page.evaluate(() => window.calls);
    assert.equal(calls.tatamiResume, 1, 'and start again when shown');
    await waitFrames(page, 2);

    // Leaving the page writes the save too.
    await page.evaluate(() => {
      const f = window.tatamiGame.tatamiFlush;
      window.tatamiGame.tatamiFlush = () => { localStorage.setItem('flushed-on-the-way-out', '1'); return f(); };
    });
    await page.goto(server.url + 'files.json');
    assert.equal(await page.evaluate(() => localStorage.getItem('flushed-on-the-way-out')), '1');
  });

  test('the first frame is the loading screen alone: the title under it and the sound come after it', async (t) => {
    // Every animation frame of the page, what the game says it has (from before the module starts).
    const { page } = await openGame(t, {
      setup: (p) => p.evaluateOnNewDocument(() => {
        window.seen = [];
        const look = () => {
          const g = window.tatamiGame;
          if (g) {
            const s = g.tatamiStatus();
            window.seen.push({ firstWhole: s.firstWhole, shown: s.picturesShown, audio: s.audio });
          }
          if (window.seen.length < 2000) requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }),
    });
    const seen = await page.evaluate(() => window.seen);
    const at = seen.findIndex((s) => s.firstWhole > 0);
    assert.ok(at >= 0, 'the first whole frame is noted');
    assert.ok(seen[at].firstWhole <= await page.evaluate(() => performance.now()));
    // The loading screen and its words, nothing of the title it hides yet.
    assert.equal(seen[at].shown, 2, JSON.stringify(seen.slice(0, at + 1)));
    assert.ok(seen.slice(0, at).every((s) => s.audio === 'none'), 'no sound opened before the first frame');
    const s = await status(page);
    assert.ok(s.picturesShown > 2, 'the title\'s pictures, asked for after the first frame');
    assert.notEqual(s.audio, 'none', 'the sound, opened after the first frame');
  });

  test('on a slow line the page draws the loading screen before the module has come, as the game then draws it', async (t) => {
    const browser = await launch();
    t.after(async () => { await browser.close(); removeProfile(browser.profile); });
    const page = await phonePage(browser);
    await page.cdp.send('Network.enable');
    await page.cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    await page.goto(server.url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.tatamiFirstFrame > 0, { polling: 'raf', timeout: 60000 });
    const early = await page.evaluate(() => ({ game: !!window.tatamiGame, first: !document.getElementById('first').hidden,
      notice: !document.getElementById('notice').hidden }));
    assert.deepEqual(early, { game: false, first: true, notice: false }, 'the page\'s copy, before the module');
    const pageShot = PNG.sync.read(await page.screenshot({ type: 'png' }));
    await page.waitForFunction(() => window.tatamiGame && window.tatamiGame.tatamiStatus().firstWhole > 0,
      { polling: 'raf', timeout: 90000 });
    await page.waitForFunction(() => document.getElementById('first').hidden, { timeout: 5000 });
    const s = await status(page);
    assert.ok(s.scene === 'TitleScene' && s.time < 5, 'the game on its loading screen');
    const gameShot = PNG.sync.read(await page.screenshot({ type: 'png' }));
    const bad = pixelmatch(pageShot.data, gameShot.data, null, gameShot.width, gameShot.height, { threshold: 0.15 });
    assert.ok(bad < 100, `the page's loading screen is the game's: ${bad} pixels differ`);
  });

  test('the privacy link opens a new tab without a way back to the game', async (t) => {
    const { browser, page } = await openGame(t);
    const opened = new Promise((resolve) => {
      browser.on('targetcreated', (target) => { if (target.type() === 'page') resolve(target); });
    });
    // The new tab comes to the front and hides the game's, whose frames then stop: the tap is
    // not followed by a wait for frames.
    await page.waitForFunction(() => { const c = window.tatamiGame.tatamiControl('Privacy'); return c && c.takes; },
      { polling: 'raf', timeout: 20000 });
    const c = await page.evaluate(() => window.tatamiGame.tatamiControl('Privacy'));
    const at = await canvasToPage(page, c.x + c.w / 2, c.y + c.h / 2);
    await touchDown(page, [at]);
    // The tab opens from this touchend, and the hidden game's tab then acknowledges no more input:
    // the end of the touch is not waited for.
    page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }).catch(() => {});
    const target = await Promise.race([opened, new Promise((r) => setTimeout(() => r(null), 10000))]);
    assert.ok(target, 'a new tab opened');
    await browser.waitForTarget((x) => x === target && x.url().startsWith('https://'), { timeout: 10000 });
    const settings = JSON.parse(readFileSync(join(ROOT, 'data', 'settings.json'), 'utf8'));
    assert.equal(target.url(), settings.privacy_url);
    const cdp = await browser.target().createCDPSession();
    const { targetInfo } = await cdp.send('Target.getTargetInfo', { targetId: target._targetId });
    assert.equal(targetInfo.canAccessOpener, false, 'opened with noopener');
  });

  // What the page shows when the game cannot go on: the reason and a reload button, never a
  // black or frozen page; and a game whose data did not come never starts without it.
  test('an error after the start, and data that did not arrive, say so with a reload button', async (t) => {
    const notice = (p) => p.evaluate(() => {
      const n = document.getElementById('notice'), b = document.getElementById('notice-reload');
      return { shown: !n.hidden, text: document.getElementById('notice-text').textContent, reload: !!b && !b.hidden };
    });
    const { page } = await openGame(t);
    assert.equal((await notice(page)).shown, false);
    // thrown by a script of the page itself (one the test evaluates is another origin's to it)
    await page.addScriptTag({ content: "setTimeout(() => { throw new Error('a fault of the test'); });" });
    await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 10000 });
    const after = await notice(page);
    assert.ok(after.reload && /a fault of the test/.test(after.text), JSON.stringify(after));

    const browser = await launch();
    t.after(async () => { await browser.close(); removeProfile(browser.profile); });
    const bare = await phonePage(browser);
    await bare.setRequestInterception(true);
    bare.on('request', (r) => (r.url().endsWith('/data.json') ? r.respond({ status: 404, body: 'gone' }) : r.continue()));
    await bare.goto(server.url);
    await bare.waitForFunction(() => document.getElementById('notice-reload'), { timeout: 20000 });
    const missing = await notice(bare);
    assert.ok(missing.shown && missing.reload && /data\.json: HTTP 404/.test(missing.text), JSON.stringify(missing));
    assert.equal(await bare.evaluate(() => typeof window.tatamiGame), 'undefined', 'no game started without its data');
  });

  test('asks the browser to keep the save once there is progress, and says once how to keep it where refused', async (t) => {
    // The browser's answer: refused, as Safari and a Chromium without engagement give it.
    const refuse = (p) => p.evaluateOnNewDocument(() => {
      window.persistAsked = 0;
      navigator.storage.persist = () => { window.persistAsked++; return Promise.resolve(false); };
      navigator.storage.persisted = () => Promise.resolve(false);
    });
    const { page } = await openGame(t, { setup: refuse });
    const state = () => page.evaluate(() => ({ persist: window.tatamiGame.tatamiStatus().persist,
      asked: window.persistAsked, advice: window.tatamiGame.tatamiStatus().notice === 'notice.save.home' }));
    await tapCanvas(page, 360, 200);
    await waitFrames(page, 2);
    assert.deepEqual(await state(), { persist: 'unasked', asked: 0, advice: false }, 'no progress yet: nothing asked');
    await waitGameTime(page, 5.3);
    await tapControl(page, 'NewGame');
    await waitForStatus(page, (s) => s.progress && s.durable > 0, 'the new game written');
    await tapCanvas(page, 360, 200);
    await page.waitForFunction(() => window.tatamiGame.tatamiStatus().persist === 'refused', { timeout: 10000 });
    assert.deepEqual(await state(), { persist: 'refused', asked: 1, advice: true }, 'asked once, and advised');
    await tapCanvas(page, 360, 300);
    await waitFrames(page, 2);
    assert.equal((await state()).asked, 1, 'asked only once');

    await page.reload();
    await waitForTitle(page);
    await tapCanvas(page, 360, 200);
    await page.waitForFunction(() => window.tatamiGame.tatamiStatus().persist === 'refused', { timeout: 10000 });
    assert.deepEqual(await state(), { persist: 'refused', asked: 1, advice: false }, 'the advice is given once only');
  });

  test('an iPhone\'s home screen gets the icon and the web-app tags', async (t) => {
    const { page } = await openGame(t);
    const head = await page.evaluate(() => ({
      icon: document.querySelector('link[rel=apple-touch-icon]')?.getAttribute('href'),
      capable: document.querySelector('meta[name=apple-mobile-web-app-capable]')?.content,
      title: document.querySelector('meta[name=apple-mobile-web-app-title]')?.content,
      bar: document.querySelector('meta[name=apple-mobile-web-app-status-bar-style]')?.content,
    }));
    assert.deepEqual(head, { icon: 'icon-180.png', capable: 'yes', title: 'tatami', bar: 'black-translucent' });
    const png = readFileSync(join(siteDir(), head.icon));
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, '180x180');
  });

  test('a browser that refuses its storage plays, and the game says progress cannot be kept', async (t) => {
    const refuse = (p) => p.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    });
    const { page } = await openGame(t, { setup: refuse });
    const s = await status(page);
    assert.equal(s.notice, 'notice.save.browser', JSON.stringify(s));
    assert.match(page.messages.join('\n'), /storage cannot be used \(.*denied permission/);
    if (process.env.TATAMI_WEB_SHOTS) await page.screenshot({ path: join(process.env.TATAMI_WEB_SHOTS, 'no-storage.png') });
  });

  test('can be installed: manifest, icons and a service worker', async (t) => {
    const { page } = await openGame(t);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const errors = await page.cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(errors.installabilityErrors, []);
    const manifest = JSON.parse(readFileSync(join(siteDir(), 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    for (const icon of manifest.icons) {
      const png = readFileSync(join(siteDir(), icon.src));
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    }
  });
});
