// The game in Debian's Chromium as a phone, played through real touch events: the whole game from
// New game to the ending screen and back (the taps of tests/e2e/whole_game.replay, each at its
// control's point on the screen), a reload and Continue, the sequence that once hung the page, and
// views that match the native `tatami shot` pictures. TATAMI_WEB_SHOTS=DIR keeps the screenshots.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { PNG } from 'pngjs';
import pixelmatch from 'pixelmatch';
import {
  canvasToPage, field, launch, phonePage, removeProfile, status, storedSave, tapCanvas, tapControl, waitForStatus,
  waitForTitle, waitGameTime,
} from './lib/browser.mjs';
import { AD_CLOSE, parseReplay, playReplay } from './lib/replay.mjs';
import { ROOT, closeServer, nativeBinary, serveSite } from './lib/site.mjs';

const shots = process.env.TATAMI_WEB_SHOTS || null;
if (shots) mkdirSync(shots, { recursive: true });

let server;
before(async () => { server = await serveSite(); });
after(async () => { await closeServer(server); });

async function openGame(t, browser = null) {
  if (!browser) {
    browser = await launch();
    t.after(async () => { await browser.close(); removeProfile(browser.profile); });
  }
  const page = await phonePage(browser);
  await page.goto(server.url);
  await waitForTitle(page);
  return { browser, page };
}

// From the title to the front wall of a new game, the full-screen advertisement closed.
async function newGame(page) {
  await waitGameTime(page, 5.25);  // the loading screen takes every tap for its first 5 s
  await tapControl(page, 'NewGame');
  const s = await status(page);
  if (s.scene === 'TitleScene' && (await control(page, 'NewGameCheck_Yes'))?.takes) {
    await tapControl(page, 'NewGameCheck_Yes');
  }
  await waitForStatus(page, (x) => x.scene === 'GameScene', 'the game scene');
  await tapControl(page, AD_CLOSE);
}

function control(page, name) {
  return page.evaluate((n) => window.tatamiGame.tatamiControl(n), name);
}

// Every write the game started has completed.
function allDurable(page) {
  return waitForStatus(page, (s) => s.durable === s.flushes && s.saveError === '', 'the save written');
}

describe('the game by touch', () => {
  test('the whole game, New game to the ending screen, then the title and Continue', async (t) => {
    const { page } = await openGame(t);
    const steps = parseReplay(join(ROOT, 'tests', 'e2e', 'whole_game.replay'));
    const trace = process.env.TATAMI_WEB_TRACE ? (step) => console.error(`${step.line}: ${step.text}`) : null;
    const checked = await playReplay(page, steps, { shots, log: trace });
    assert.ok(checked > 40, `checked ${checked} expectations`);
    const s = await status(page);
    assert.equal(s.scene, 'GameScene');
    assert.equal(await field(page, 'MoveManager.t17open'), 1);
    assert.equal(s.saveError, '');
  });

  test('a reload and Continue restore the progress', async (t) => {
    const { browser, page } = await openGame(t);
    await newGame(page);
    // lock 2, the painting, through its own taps (the replay's lines 60-80)
    const steps = parseReplay(join(ROOT, 'tests', 'e2e', 'whole_game.replay'));
    const from = steps.find((s) => s.text === 'tap AEpass_Spot').line;
    const to = steps.find((s) => s.text === 'tap TurnRight').line;
    await playReplay(page, steps, { from, to });
    assert.equal(await field(page, 'MoveManager.t2open'), 1);
    await allDurable(page);
    const saved = await storedSave(page);
    assert.ok(saved && saved.includes('KEY_T2OPEN'), `the stored save names lock 2: ${saved}`);

    await page.reload();
    await waitForTitle(page);
    await waitGameTime(page, 5.25);
    await tapControl(page, 'Continue');
    await waitForStatus(page, (x) => x.scene === 'GameScene', 'the game scene');
    assert.equal(await field(page, 'MoveManager.t2open'), 1);
    assert.equal(await field(page, 'MoveManager.wallNo'), 'WALL_FRONT');
    // and in a new tab after the first has gone
    await page.close();
    const again = await openGame(t, browser);
    await waitGameTime(again.page, 5.25);
    await tapControl(again.page, 'Continue');
    await waitForStatus(again.page, (x) => x.scene === 'GameScene', 'the game scene');
    assert.equal(await field(again.page, 'MoveManager.t2open'), 1);
  });

  // Seen in an early build: Continue, then a tap 1.5 s later while the fade wall is up, at the
  // spot where the advertisement's close control will appear, and the next touch never returned.
  test('a tap on the fade wall after Continue does not hang the page', async (t) => {
    const { page } = await openGame(t);
    await newGame(page);
    await allDurable(page);
    await page.reload();
    await waitForTitle(page);
    await waitGameTime(page, 5.25);
    await tapControl(page, 'Continue');
    await waitGameTime(page, 1.5);
    assert.equal((await status(page)).scene, 'TitleScene', 'the fade wall is still up');
    await tapCanvas(page, 645, 75);
    const next = (async () => {
      await waitForStatus(page, (x) => x.scene === 'GameScene', 'the game scene');
      const c = await control(page, AD_CLOSE);
      await tapControl(page, AD_CLOSE);
      return c;
    })();
    const hung = new Promise((r) => setTimeout(() => r('hung'), 20000));
    const result = await Promise.race([next, hung]);
    assert.notEqual(result, 'hung', 'the next touch returned');
    // the page still runs frames and takes taps
    await tapControl(page, 'TurnRight');
    assert.equal(await field(page, 'MoveManager.wallNo'), 'WALL_RIGHT');
  });

  // The browser's pictures against the native game's, at the same 720 x 1280 pixels (the phone's
  // 360 x 640 CSS pixels at pixel ratio 2): the title after its opening, two views of a new game,
  // and the front wall with two items in the bar after the taps that take them. Text and curves are
  // drawn by two different rasterisers, so a few edge pixels may differ (measured: 0.000 % on
  // every view); a 96 x 96 block of a wrong colour is 1 % of the pixels, and each view checks
  // that such a block painted on its picture fails the limit.
  test('views look as in the native game', async (t) => {
    const LIMIT = 0.0005;  // share of the pixels that may differ: 460, a block of 21 x 21
    const bin = nativeBinary();
    const dir = mkdtempSync(join(tmpdir(), 'tatami-shots-'));
    t.after(() => rmSync(dir, { recursive: true, force: true }));
    // `tatami shot`, after `setup` (replay lines) where given
    const native = (name, view, setup) => {
      const out = join(dir, `native-${name}.png`);
      const args = ['shot', '--data', join(ROOT, 'data'), view, out];
      if (setup) {
        writeFileSync(join(dir, `${name}.replay`), setup);
        args.push('--setup', join(dir, `${name}.replay`));
      }
      execFileSync(bin, args, { stdio: ['ignore', 'ignore', 'pipe'], timeout: 60000 });
      return PNG.sync.read(readFileSync(out));
    };
    const differing = (web, ref) =>
      pixelmatch(web.data, ref.data, null, ref.width, ref.height, { threshold: 0.15 }) / (ref.width * ref.height);
    const { page } = await openGame(t);
    // `view` (a scene or a view of the game scene, as `tatami shot` takes it), once the page rests:
    // nothing left to change before the next event, every picture drawn
    const compare = async (name, { view = name, setup = null, skipTop = 0 } = {}) => {
      await waitForStatus(page, (s) => s.picturesPending === 0 && s.asleep, `${name} at rest`);
      const web = PNG.sync.read(await page.screenshot({ type: 'png' }));
      if (shots) await page.screenshot({ path: join(shots, `view-${name}.png`) });
      const ref = native(name, view, setup);
      assert.equal(`${web.width}x${web.height}`, `${ref.width}x${ref.height}`, `${name}: picture size`);
      // the banner strip across the top is the advertisement stand-in's, not the view's
      for (const img of [web, ref]) img.data.fill(0, 0, img.width * skipTop * 4);
      if (shots) {
        const diff = new PNG({ width: ref.width, height: ref.height });
        pixelmatch(web.data, ref.data, diff.data, ref.width, ref.height, { threshold: 0.15 });
        writeFileSync(join(shots, `diff-${name}.png`), PNG.sync.write(diff));
      }
      const share = differing(web, ref);
      t.diagnostic(`${name}: ${(share * 100).toFixed(4)}% of the pixels differ (${Math.round(share * ref.width * ref.height)})`);
      assert.ok(share < LIMIT, `${name}: ${(share * 100).toFixed(3)}% of the pixels differ`);
      // the same picture with a magenta block on the wall of the view window
      const planted = new PNG({ width: web.width, height: web.height });
      web.data.copy(planted.data);
      for (let y = 440; y < 536; y++) {
        for (let x = 312; x < 408; x++) planted.data.set([255, 0, 255, 255], (y * web.width + x) * 4);
      }
      const plantedShare = differing(planted, ref);
      t.diagnostic(`${name}: with a planted 96 x 96 block ${(plantedShare * 100).toFixed(3)}%`);
      assert.ok(plantedShare >= LIMIT, `${name}: a planted 96 x 96 block passes (${(plantedShare * 100).toFixed(3)}%)`);
    };
    await waitForStatus(page, (s) => s.time > 7.5, 'the title\'s opening');
    await compare('TitleScene', { setup: 'wait 8\n' });
    await newGame(page);
    await compare('WALL_FRONT', { skipTop: 100 });
    await tapControl(page, 'ADesk_Spot');
    await compare('DESK', { skipTop: 100 });
    // back to the front wall; the painting's lock, the red chest's and the iron safe's, their two
    // items taken (tests/e2e/whole_game.replay), and the front wall again
    await tapControl(page, 'BackArrow');
    const steps = parseReplay(join(ROOT, 'tests', 'e2e', 'whole_game.replay'));
    const from = steps.find((s) => s.text === 'tap AEpass_Spot').line;
    const taken = steps.find((s) => s.text === 'expect ItemManager.haveItem6 1').line;
    const to = steps.find((s) => s.line > taken && s.text === 'tap TurnRight').line;
    await playReplay(page, steps, { from, to });
    assert.equal(await field(page, 'ItemManager.haveItem1'), 1);
    assert.equal(await field(page, 'ItemManager.haveItem6'), 1);
    const played = steps.filter((s) => s.line >= from && s.line < to).map((s) => s.text);
    await compare('items', {
      view: 'WALL_FRONT', skipTop: 100,
      setup: ['tap ADesk_Spot', 'tap BackArrow', ...played, 'wait 1', ''].join('\n'),
    });
  });

  test('keys and the mouse play on a desktop browser', async (t) => {
    const { page } = await openGame(t);
    await newGame(page);
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => window.tatamiGame.tatamiField('MoveManager.wallNo') === 'WALL_RIGHT', { timeout: 5000 });
    await page.keyboard.press('ArrowLeft');
    await page.waitForFunction(() => window.tatamiGame.tatamiField('MoveManager.wallNo') === 'WALL_FRONT', { timeout: 5000 });
    const c = await control(page, 'ADesk_Spot');
    const at = await canvasToPage(page, c.x + c.w / 2, c.y + c.h / 2);
    await page.mouse.click(at.x, at.y);
    await page.waitForFunction(() => window.tatamiGame.tatamiField('MoveManager.wallNo') === 'DESK', { timeout: 5000 });
  });
});
