// Fast touch taps on the turn arrow in Debian's Chromium as a phone: taps as fast as the touch
// events arrive, none waiting for a frame, each turn a view. Three from the front wall reach the
// left wall, six more the right wall; a lost tap would stop short (the numbers are never a whole
// round plus one, where one turn and five look alike).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  field, firstTaking, launch, phonePage, removeProfile, status, tapControl, touchDown, touchUp, waitForStatus,
  waitForTitle, waitGameTime,
} from './lib/browser.mjs';
import { AD_CLOSE } from './lib/replay.mjs';
import { closeServer, serveSite } from './lib/site.mjs';

let server;
before(async () => { server = await serveSite(); });
after(async () => { await closeServer(server); });

test('fast touch taps on the turn arrow each turn a view', async (t) => {
  const browser = await launch();
  t.after(async () => { await browser.close(); removeProfile(browser.profile); });
  const page = await phonePage(browser);
  await page.goto(server.url);
  await waitForTitle(page);
  await waitGameTime(page, 5.25);  // the loading screen takes every tap for its first 5 s
  await tapControl(page, 'NewGame');
  await waitForStatus(page, (s) => s.scene === 'GameScene', 'the game scene');
  await tapControl(page, AD_CLOSE);
  assert.equal(await field(page, 'MoveManager.wallNo'), 'WALL_FRONT');

  for (const [taps, lands] of [[3, 'WALL_LEFT'], [6, 'WALL_RIGHT']]) {
    const at = await firstTaking(page, ['TurnRight']);
    const frame = (await status(page)).frame;
    for (let i = 0; i < taps; ++i) {
      await touchDown(page, [at]);
      await touchUp(page);
    }
    const quick = (await status(page)).frame - frame;
    await waitGameTime(page, 1.5);  // every turn's animation has ended
    assert.equal(await field(page, 'MoveManager.wallNo'), lands,
      `${taps} taps in ${quick} frames from the view before`);
  }
});
