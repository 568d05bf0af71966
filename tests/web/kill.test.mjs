// The save when the browser is killed: Chromium is killed (SIGKILL to its whole process group) at
// a random moment 0-300 ms after a change, then reopened on the same profile, and the stored save
// must be whole and one of the two records around the change: the one before it, or, once the
// game had reported the change's write complete (`durable`), exactly the one after it. Never a
// record that mixes the two, never an older one.
//
// Two kinds of change take turns: New game (the store emptied and the first key written in one
// frame) and lock 2 opened in the room (its key written by the frame after the tap).
// TATAMI_KILL_TRIALS sets the number of trials (default 4; tools/web-kill-run.sh runs 100).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  control, field, launch, phonePage, removeProfile, freshProfile, status, storedSave, tapCanvas, tapControl,
  waitForStatus, waitForTitle, waitGameTime,
} from './lib/browser.mjs';
import { join } from 'node:path';
import { AD_CLOSE, parseReplay, playReplay } from './lib/replay.mjs';
import { ROOT, closeServer, serveSite } from './lib/site.mjs';

const trials = Number(process.env.TATAMI_KILL_TRIALS || 4);
const steps = parseReplay(join(ROOT, 'tests', 'e2e', 'whole_game.replay'));
const lockFrom = steps.find((s) => s.text === 'tap ADesk_Spot').line;
const lockTo = steps.find((s) => s.text === 'tap PassOpen2').line;

// The record as a value: a JSON record compares by its keys, anything else as it is.
function record(text) {
  if (text === null) return null;
  try {
    const v = JSON.parse(text);
    return v && typeof v === 'object' ? v : text;
  } catch (_) {
    return text;
  }
}

function allDurable(page) {
  return waitForStatus(page, (s) => s.durable === s.flushes && s.saveError === '', 'the save written');
}

async function toTitle(browser, url) {
  const page = await phonePage(browser);
  await page.goto(url);
  await waitForTitle(page);
  await waitGameTime(page, 5.25);
  return page;
}

// Taps New game, and Yes when a game exists already; the change happens on the last tap.
async function newGameTaps(page, { wait = true } = {}) {
  const exists = (await field(page, 'TitleManager.Date2')) === 1;
  if (!exists) return tapNow(page, 'NewGame', wait);
  await tapControl(page, 'NewGame');
  return tapNow(page, 'NewGameCheck_Yes', wait);
}

async function tapNow(page, name, wait) {
  if (wait) return tapControl(page, name);
  await page.waitForFunction((n) => window.tatamiGame.tatamiControl(n)?.takes, { polling: 'raf', timeout: 15000 }, name);
  const c = await control(page, name);
  return tapCanvas(page, c.x + c.w / 2, c.y + c.h / 2);
}

// Brings the game to just before the change of `kind`; returns the stored record then.
async function beforeChange(page, kind) {
  if (kind === 'lock') {
    await newGameTaps(page);
    await waitForStatus(page, (s) => s.scene === 'GameScene', 'the game scene');
    await tapControl(page, AD_CLOSE);
    await playReplay(page, steps, { from: lockFrom, to: lockTo });
  }
  await allDurable(page);
  return storedSave(page);
}

async function change(page, kind, wait) {
  if (kind === 'lock') return tapNow(page, 'PassOpen2', wait);
  return newGameTaps(page, { wait });
}

// What the store holds after `kind`, from a run that is not killed.
async function reference(browser, url) {
  const after = {};
  for (const kind of ['newgame', 'lock']) {
    const page = await toTitle(browser, url);
    await beforeChange(page, kind);
    await change(page, kind, true);
    await waitGameTime(page, 0.5);
    await allDurable(page);
    after[kind] = record(await storedSave(page));
    await page.close();
  }
  return after;
}

function kill(browser) {
  const proc = browser.process();
  const gone = new Promise((r) => proc.once('exit', r));
  process.kill(-proc.pid, 'SIGKILL');
  return gone;
}

async function readAfterKill(profile, url) {
  const browser = await launch({ profile });
  try {
    const page = await browser.newPage();
    await page.goto(url + 'files.json');  // the origin, without starting the game
    return await storedSave(page);
  } finally {
    await browser.close();
  }
}

describe('the save when the browser is killed', () => {
  test(`${trials} kills 0-300 ms after a change leave a whole save that loses at most that change`, async (t) => {
    const server = await serveSite();
    const profile = freshProfile();
    t.after(async () => { await closeServer(server); removeProfile(profile); });

    let browser = await launch({ profile });
    const after = await reference(browser, server.url);
    await browser.close();

    const tally = { before: 0, after: 0, confirmed: 0 };
    for (let i = 0; i < trials; i++) {
      const kind = i % 2 === 0 ? 'newgame' : 'lock';
      const delay = Math.floor(Math.random() * 301);
      browser = await launch({ profile });
      const page = await toTitle(browser, server.url);
      const before = record(await beforeChange(page, kind));
      assert.notDeepEqual(before, after[kind], `trial ${i + 1}: the change changes the record`);
      const s0 = await status(page);
      await change(page, kind, false);
      await new Promise((r) => setTimeout(r, delay));  // the random moment of the kill
      const s1 = await status(page).catch(() => null);
      // confirmed: a write started after the change and the browser reported it complete
      const confirmed = !!s1 && s1.flushes > s0.flushes && s1.durable === s1.flushes;
      await kill(browser);

      const stored = record(await readAfterKill(profile, server.url));
      const what = `trial ${i + 1} (${kind}, killed ${delay} ms after the change${confirmed ? ', confirmed' : ''})`;
      if (confirmed) {
        assert.deepEqual(stored, after[kind], `${what}: the confirmed change is kept`);
      } else {
        const isBefore = JSON.stringify(stored) === JSON.stringify(before);
        if (!isBefore) assert.deepEqual(stored, after[kind], `${what}: the record before or after the change, nothing else`);
      }
      const kept = JSON.stringify(stored) === JSON.stringify(after[kind]);
      tally[kept ? 'after' : 'before']++;
      if (confirmed) tally.confirmed++;
    }
    t.diagnostic(`${trials} kills: ${tally.after} kept the change (${tally.confirmed} confirmed before the kill), ` +
      `${tally.before} lost an unconfirmed change`);
  });
});
