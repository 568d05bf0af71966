// Plays a replay script (docs/replay language) in the browser as a player would: every `tap` is a
// real touch at the control's point on the screen, once that control takes a tap; `wait` and
// `frames` run the game's own clock on; where the full-screen advertisement shows (`expect ad
// show-interstitial`, `ad close`) its close control is tapped.
// Expectations the page can see are checked: `expect scene` and `expect MANAGER.FIELD`, each as
// soon as it holds (within two seconds, for the frames a browser runs at its own pace); the
// others (sounds, stored keys, positions, ...) are the native and node replay runs' business.
// `screenshot NAME` writes the page's picture into `shots` when it is given.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  CANVAS_H, CANVAS_W, canvasToPage, field, firstTaking, status, tapCanvas, tapControl, touchDown, waitFrames, waitGameTime,
} from './browser.mjs';

// The close control of the full-screen advertisement stand-in (src/platform/ads/local_ad_client.h).
export const AD_CLOSE = 'AdStandIn_Close';

export function parseReplay(file) {
  const steps = [];
  readFileSync(file, 'utf8').split('\n').forEach((raw, i) => {
    const line = raw.replace(/#.*$/, '').trim();
    if (!line) return;
    const words = line.match(/"[^"]*"|\S+/g);
    steps.push({ line: i + 1, words, text: line });
  });
  return steps;
}

function expectedValue(word) {
  if (word.startsWith('"')) return word.slice(1, -1);
  if (word === 'true') return true;
  if (word === 'false') return false;
  return Number(word);
}

function same(actual, expected) {
  if (typeof expected === 'number' && typeof actual === 'number') return Math.abs(actual - expected) <= 1e-4;
  if (typeof expected === 'boolean' && typeof actual === 'number') return actual === (expected ? 1 : 0);
  return actual === expected;
}

async function expectSoon(page, read, expected, what) {
  let actual;
  const until = Date.now() + 2000;
  for (;;) {
    actual = await read();
    if (same(actual, expected)) return;
    if (Date.now() > until) break;
    await waitFrames(page, 1);
  }
  throw new Error(`${what}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
}

// Taps the control that opens `url` in a new tab: the tab must open with that address; it is
// closed again and the game's tab brought back. The end of the touch is not waited for: the game's
// tab is hidden behind the new one by then, and a hidden tab acknowledges no input.
async function tapLink(page, name, url) {
  const browser = page.browser();
  const opened = browser.waitForTarget((t) => t.type() === 'page' && t.url() === url, { timeout: 15000 });
  await page.waitForFunction((n) => window.tatamiGame.tatamiControl(n)?.takes, { polling: 'raf', timeout: 15000 }, name);
  const c = await page.evaluate((n) => window.tatamiGame.tatamiControl(n), name);
  const at = await canvasToPage(page, c.x + c.w / 2, c.y + c.h / 2);
  await touchDown(page, [at]);
  page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }).catch(() => {});
  let target;
  try {
    target = await opened;
  } catch (_) {
    throw new Error(`no tab opened ${url}`);
  }
  const tab = await target.page();
  if (tab) await tab.close();
  await page.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'visible');
  await waitFrames(page, 2);
}

// Runs `steps` (or those from `from` to before `to`, line numbers of the file); `log(step)` is told
// of each. Returns how many expectations were checked.
export async function playReplay(page, steps, { shots = null, from = 0, to = Infinity, log = null } = {}) {
  let checked = 0;
  for (const [i, step] of steps.entries()) {
    if (step.line < from || step.line >= to) continue;
    const [cmd, ...rest] = step.words;
    if (log) log(step);
    const next = steps[i + 1];
    try {
      if (cmd === 'tap' && rest.length === 1 && next && next.words[0] === 'expect' && next.words[1] === 'url') {
        // a link: the tab it opens is checked, closed, and the player is back in the game
        await tapLink(page, rest[0], next.words[2]);
        checked++;
      } else if (cmd === 'expect' && rest[0] === 'url') {
        // checked with its tap
      } else if (cmd === 'tap' && rest.length === 1) {
        // The full-screen advertisement may come where the script does not look for it (leaving
        // the title a second time): a player closes it first.
        const first = await firstTaking(page, [rest[0], AD_CLOSE]).catch(() => null);
        if (first && first.name === AD_CLOSE) await tapControl(page, AD_CLOSE);
        await tapControl(page, rest[0]);
      } else if (cmd === 'tap' && rest.length === 2) {
        // canvas units: origin at the centre, y up
        await tapCanvas(page, Number(rest[0]) + CANVAS_W / 2, CANVAS_H / 2 - Number(rest[1]));
        await waitFrames(page, 2);
      } else if (cmd === 'wait') {
        await waitGameTime(page, Number(rest[0]));
      } else if (cmd === 'frames') {
        await waitFrames(page, Number(rest[0]));
      } else if ((cmd === 'ad' && rest[0] === 'close') || (cmd === 'expect' && rest.join(' ') === 'ad show-interstitial')) {
        // The local stand-in draws the full-screen advertisement over the game; a player closes it.
        await tapControl(page, AD_CLOSE);
      } else if (cmd === 'expect' && rest[0] === 'scene') {
        await expectSoon(page, async () => (await status(page)).scene, rest[1], 'scene');
        checked++;
      } else if (cmd === 'expect' && rest.length === 2 && /^[A-Za-z_]\w*\.\w+(\[\d+\])?$/.test(rest[0])) {
        await expectSoon(page, () => field(page, rest[0]), expectedValue(rest[1]), rest[0]);
        checked++;
      } else if (cmd === 'screenshot') {
        if (shots) await page.screenshot({ path: join(shots, rest[0]) });
      }
      // load, dt, call, set and the other expectations: not a player's business
    } catch (e) {
      e.message = `replay line ${step.line} (${step.text}): ${e.message}`;
      throw e;
    }
  }
  return checked;
}
