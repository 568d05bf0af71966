// Entering a view whose pictures are still on their way, in Debian's Chromium as a phone (its CPU
// slowed 4x, DevTools' mid-tier phone): the browser draws each picture the first time a view shows
// it (its file fetched, then drawn at the view's size), so the garden behind the shoji, the boat and
// the far shore came up as an empty dark panel for more than a second. Here their views' files are
// held for a second of game time after the tap, as on a slow network. The panel is looked at from
// the tap until the view is on screen whole: no stretch of more than kMostFlat seconds of game time
// may be an empty dark panel (its view not drawn; the moon or an object lying there may be) with no
// loading sign on it. A game stood at the far shore with every lock open (the whole game's replay
// to its last lock, played natively and loaded as a save file) goes back through the garden and
// the boat to the far shore, and then through the gate's ending.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { PNG } from 'pngjs';
import {
  CANVAS_W, canvasToPage, field, launch, phonePage, removeProfile, status, tapControl, waitForStatus, waitForTitle,
  waitGameTime,
} from './lib/browser.mjs';
import { AD_CLOSE } from './lib/replay.mjs';
import { ROOT, closeServer, nativeBinary, serveSite } from './lib/site.mjs';

const kMostFlat = 0.4;  // seconds of game time: a few frames while a picture arrives, not a wait
const kSamples = 200;   // a bound on the screenshots of one entry
const kThrottle = 4;    // the page's CPU slowed as a phone's
const HELD = ['NIWA', 'HUNE', 'MUKOU'];  // the views whose pictures come late
const kHeld = 1.0;      // seconds of game time they are on their way after the tap

// The view's panel in canvas pixels (inside its frame, under the banner, over the bar).
const PANEL = { x0: 10, y0: 190, x1: CANVAS_W - 10, y1: 790 };

// An empty dark panel: the view's own picture not drawn, so at least 70 % of the panel is one dark
// colour (within 24 levels, each channel, of the commonest), the panel's backing; the moon or an
// object lying in the view may be drawn on it. Every view drawn has far less of one colour.
function emptyDark(png) {
  const d = png.data;
  const counts = new Map();
  for (let i = 0; i < d.length; i += 4 * 7) {
    const k = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    counts.set(k, (counts.get(k) || 0) + 1);
  }
  let top = 0, best = 0;
  for (const [k, c] of counts) if (c > best) { best = c; top = k; }
  const r = top >> 16, g = (top >> 8) & 255, b = top & 255;
  if (r + g + b > 3 * 80) return false;
  let near = 0;
  for (let i = 0; i < d.length; i += 4)
    if (Math.abs(d[i] - r) <= 24 && Math.abs(d[i + 1] - g) <= 24 && Math.abs(d[i + 2] - b) <= 24) ++near;
  return near >= 0.7 * (d.length / 4);
}

// Taps `name` and looks at the panel until `done(status, seconds since the tap)` holds: the
// samples (game time since the tap, flat, sign) and the longest flat stretch with no sign.
async function lookAtEntry(page, name, done, label, letCome) {
  const a = await canvasToPage(page, PANEL.x0, PANEL.y0);
  const b = await canvasToPage(page, PANEL.x1, PANEL.y1);
  const clip = { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
  await tapControl(page, name);
  const tapped = (await status(page)).time;
  const shots = process.env.TATAMI_WEB_SHOTS;
  const samples = [];
  for (let n = 0; n < kSamples; ++n) {
    const png = await page.screenshot({ type: 'png', clip });
    const s = await page.evaluate(() => {
      const g = window.tatamiGame;
      return { ...g.tatamiStatus(), sign: g.tatamiShown('LoadingSign_Word') };
    });
    const at = s.time - tapped;
    samples.push({ at, flat: emptyDark(PNG.sync.read(png)), sign: s.sign, pending: s.picturesPending });
    if (shots) writeFileSync(join(shots, `entering-${label}-${String(n).padStart(3, '0')}-${at.toFixed(2)}s.png`), png);
    if (at >= kHeld) letCome();
    if (done(s, at)) break;
  }
  const line = samples.map((x) => `${x.at.toFixed(2)}${x.flat ? ' EMPTY' : ''}${x.sign ? ' sign' : ''}` +
    `${x.pending ? ` (${x.pending})` : ''}`).join(', ');
  let longest = 0;
  for (let i = 0; i < samples.length; ++i) {
    const bare = (x) => x.flat && !x.sign;
    if (!bare(samples[i]) || (i > 0 && bare(samples[i - 1]))) continue;
    let j = i;
    while (j < samples.length && bare(samples[j])) ++j;
    const end = j < samples.length ? samples[j].at : samples.at(-1).at;
    longest = Math.max(longest, end - samples[i].at);
  }
  return { samples, line, longest };
}

let server, dir;
before(async () => {
  server = await serveSite();
  dir = mkdtempSync(join(tmpdir(), 'tatami-entering-'));
});
after(async () => {
  await closeServer(server);
  rmSync(dir, { recursive: true, force: true });
});

const tatami = (...args) => execFileSync(nativeBinary(), ['--data', join(ROOT, 'data'), ...args],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });

// The whole game's replay up to the line that opens the last lock (and what follows it there).
function farShoreSave() {
  const whole = readFileSync(join(ROOT, 'tests', 'e2e', 'whole_game.replay'), 'utf8').split('\n');
  const last = whole.findIndex((l) => l.startsWith('expect MoveManager.t17open 1'));
  assert.ok(last > 0, 'the whole game opens lock 17');
  const script = join(dir, 'to-the-last-lock.replay');
  writeFileSync(script, whole.slice(0, last + 1).join('\n') + '\n');
  const save = join(dir, 'far-shore.db');
  tatami('replay', '--save', save, script);
  const file = join(dir, 'far-shore.txt');
  tatami('export', '--save', save, file);
  return readFileSync(file, 'utf8');
}

test('entering the garden, the boat and the far shore, and the ending: never a bare dark panel for long', async (t) => {
  const saved = farShoreSave();
  const browser = await launch();
  t.after(async () => { await browser.close(); removeProfile(browser.profile); });
  const page = await phonePage(browser);
  // The three views' pictures are on their way until the test lets them come: held from their
  // first request (the page's fetch-ahead or the view's own) until the entry has been looked at
  // for a second of game time, as on a slow phone network.
  const held = new Map(HELD.map((v) => [v, []]));
  const letCome = (v) => { for (const r of held.get(v) || []) r.continue(); held.set(v, null); };
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    const m = /\/pictures\/views\/([A-Z0-9_]+)\.svg$/.exec(new URL(r.url()).pathname);
    const wait = m && held.get(m[1]);
    if (wait) wait.push(r); else r.continue();
  });
  await page.goto(server.url);
  await waitForTitle(page);
  const loaded = await page.evaluate((text) => window.tatamiGame.tatamiImport(text, true), saved);
  assert.deepEqual(loaded, { result: 'loaded', why: '' });
  await waitForTitle(page);
  await waitGameTime(page, 5.3);
  await tapControl(page, 'Continue');
  await waitForStatus(page, (s) => s.scene === 'GameScene', 'the continued game');
  await tapControl(page, AD_CLOSE).catch(() => {});
  await waitForStatus(page, (s) => s.picturesPending === 0 && s.whole, 'the first view whole');
  if ((await field(page, 'MoveManager.wallNo')) !== 'WALL_LEFT') await tapControl(page, 'TurnLeft');
  assert.equal(await field(page, 'MoveManager.wallNo'), 'WALL_LEFT');
  await waitForStatus(page, (s) => s.picturesPending === 0 && s.whole, 'the left wall whole');
  // A phone draws pictures several times slower than this machine: DevTools' mid-tier phone.
  await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: kThrottle });

  const whole = (s, at) => at > 1.2 && s.picturesPending === 0 && s.whole;
  const entries = [
    ['garden', 'AANiwa_Spot', 'NIWA', whole],
    ['boat', 'AAAHune_Spot', 'HUNE', whole],
    ['far-shore', 'AAAKogi_Spot', 'MUKOU', whole],
    // the ending: the fade-out, the clearing picture at 4.5 s, the congratulation at 8.5 s
    ['ending', 'DoorMove_Go', 'MUKOU', (s, at) => at > 9.5 && s.picturesPending === 0],
  ];
  // (The ending's fade-out holds the panel dark from about 2 s to 4.5 s after the tap, until the
  // clearing picture: the sign is over it.)
  const measuredOnly = new Set([]);
  const failures = [];
  for (const [label, tap, view, done] of entries) {
    const seen = await lookAtEntry(page, tap, done, label, () => letCome(view));
    t.diagnostic(`${label}: game time after the tap of each look: ${seen.line}`);
    t.diagnostic(`${label}: the longest bare dark stretch: ${seen.longest.toFixed(2)} s of game time`);
    assert.equal(await field(page, 'MoveManager.wallNo'), view, `${label}: the view came`);
    if (seen.longest > kMostFlat && !measuredOnly.has(label)) failures.push(`${label}: ${seen.longest.toFixed(2)} s: ${seen.line}`);
    await waitGameTime(page, 0.2);
  }
  assert.deepEqual(failures, [], 'stretches of a bare dark panel of more than 0.4 s of game time');
});
