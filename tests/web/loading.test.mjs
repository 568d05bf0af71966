// What a new player sees between New game and the game, in Debian's Chromium as a phone: leaving
// the title takes 5 s of game time behind its fade wall, the full-screen advertisement coming at
// 4.5 s. The screen is looked at from the tap until the game scene has run a second: no stretch of
// more than kMostFlat seconds of game time may be one flat dark colour (the dark wall with nothing
// on it reads as a game that hung); the loading sign ("Loading", the lantern, the dots) must be
// seen over the wall, and the advertisement after it.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { PNG } from 'pngjs';
import { launch, phonePage, removeProfile, status, tapControl, waitForTitle, waitGameTime } from './lib/browser.mjs';
import { closeServer, serveSite } from './lib/site.mjs';

const kMostFlat = 0.4;  // seconds of game time: a few frames while a picture arrives, not a wait
const kSamples = 600;   // a bound on the screenshots (about 10 a second of game time are taken)

// One flat dark colour: 99.5 % of the pixels within 24 levels (each channel) of the commonest
// colour, and that colour dark. The loading sign alone is about 2 % of the screen.
function flatDark(png) {
  const d = png.data;
  const counts = new Map();
  for (let i = 0; i < d.length; i += 4 * 7) {  // every 7th pixel is plenty to find the commonest
    const k = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    counts.set(k, (counts.get(k) || 0) + 1);
  }
  let top = 0, best = 0;
  for (const [k, c] of counts) if (c > best) { best = c; top = k; }
  const r = top >> 16, g = (top >> 8) & 255, b = top & 255;
  if (r + g + b > 3 * 80) return false;
  let off = 0;
  for (let i = 0; i < d.length; i += 4)
    if (Math.abs(d[i] - r) > 24 || Math.abs(d[i + 1] - g) > 24 || Math.abs(d[i + 2] - b) > 24) ++off;
  return off < 0.005 * (d.length / 4);
}

let server;
before(async () => { server = await serveSite(); });
after(async () => { await closeServer(server); });

test('from New game to the game the screen is never flat dark for long: the loading sign shows over the wall', async (t) => {
  const browser = await launch();
  t.after(async () => { await browser.close(); removeProfile(browser.profile); });
  const page = await phonePage(browser);
  await page.goto(server.url);
  await waitForTitle(page);
  await waitGameTime(page, 5.25);  // the loading screen takes every tap for its first 5 s
  await tapControl(page, 'NewGame');
  const tapped = (await status(page)).time;
  const shots = process.env.TATAMI_WEB_SHOTS;

  const samples = [];
  for (let n = 0; n < kSamples; ++n) {
    const png = await page.screenshot({ type: 'png' });
    const s = await page.evaluate(() => {
      const g = window.tatamiGame;
      return { ...g.tatamiStatus(), sign: g.tatamiShown('LoadingSign_Word'), ad: g.tatamiShown('AdStandIn_Panel') };
    });
    const at = s.time - tapped;
    const flat = flatDark(PNG.sync.read(png));
    samples.push({ at, flat, sign: s.sign, ad: s.ad, scene: s.scene });
    if (shots) writeFileSync(join(shots, `leaving-${String(n).padStart(3, '0')}-${at.toFixed(2)}s.png`), png);
    if (s.scene === 'GameScene' && at > 6) break;
  }
  const line = samples.map((x) => `${x.at.toFixed(2)}${x.flat ? ' FLAT' : ''}${x.sign ? ' sign' : ''}${x.ad ? ' ad' : ''}`).join(', ');
  t.diagnostic(`game time after the tap of each screenshot: ${line}`);
  assert.ok(samples.at(-1).scene === 'GameScene', `the game scene came: ${line}`);

  // The longest stretch of flat dark screens, in game time: from the first of a run to the first
  // sample after it that is not flat.
  let longest = 0;
  for (let i = 0; i < samples.length; ++i) {
    if (!samples[i].flat || (i > 0 && samples[i - 1].flat)) continue;
    let j = i;
    while (j < samples.length && samples[j].flat) ++j;
    const end = j < samples.length ? samples[j].at : samples.at(-1).at;
    longest = Math.max(longest, end - samples[i].at);
  }
  t.diagnostic(`the longest flat dark stretch: ${longest.toFixed(2)} s of game time`);
  assert.ok(longest <= kMostFlat, `${longest.toFixed(2)} s of game time in a row a flat dark screen: ${line}`);
  const signed = samples.filter((x) => x.sign && !x.flat);
  assert.ok(signed.length > 0, `the loading sign was seen: ${line}`);
  assert.ok(samples.some((x) => x.ad && x.at > signed[0].at), `the advertisement came after it: ${line}`);
});
