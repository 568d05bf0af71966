// The site's data cleared while the game runs (the browser's "clear site data", here DevTools'
// Storage.clearDataForOrigin): the connection to the save's database is closed behind the game's
// back. The next write opens the database again and writes the whole record, so the save holds
// everything the game holds; while the database cannot be opened, the game says so (the notice and
// its message) and keeps trying, and says when it saves again.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import {
  field, launch, phonePage, removeProfile, status, storedSave, tapControl, waitForStatus, waitForTitle,
  waitGameTime,
} from './lib/browser.mjs';
import { AD_CLOSE, parseReplay, playReplay } from './lib/replay.mjs';
import { ROOT, closeServer, serveSite } from './lib/site.mjs';

const steps = parseReplay(join(ROOT, 'tests', 'e2e', 'whole_game.replay'));
const line = (text) => steps.find((s) => s.text === text).line;

// The keys of a stored record (web/CONTRACT.md: {"format", "seed", "count", "sum", "keys"}).
function keys(text) {
  return text === null ? null : JSON.parse(text).keys;
}

function allDurable(page, what) {
  return waitForStatus(page, (s) => s.durable === s.flushes && s.saveError === '', what);
}

async function clearSiteData(page, url) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'indexeddb' });
  await cdp.detach();
}

describe('the site data cleared mid-game', () => {
  test('the save is written whole again, and a database that cannot be opened is said', async (t) => {
    const server = await serveSite();
    const browser = await launch();
    t.after(async () => { await browser.close(); removeProfile(browser.profile); await closeServer(server); });
    const page = await phonePage(browser);
    const said = [];
    page.on('console', (m) => said.push(m.text()));
    await page.goto(server.url);
    await waitForTitle(page);
    await waitGameTime(page, 5.25);
    await tapControl(page, 'NewGame');
    await waitForStatus(page, (s) => s.scene === 'GameScene', 'the game scene');
    await tapControl(page, AD_CLOSE);
    await allDurable(page, 'the new game written');
    assert.equal(keys(await storedSave(page)).KEY_DATE2, 1);

    // Cleared: the next change opens the database again and writes every key, not only its own.
    await clearSiteData(page, server.url);
    await playReplay(page, steps, { from: line('tap ADesk_Spot'), to: line('tap PassOpen2') });
    await tapControl(page, 'PassOpen2');
    assert.equal(await field(page, 'MoveManager.t2open'), 1);
    await allDurable(page, 'lock 2 written after the clear');
    let stored = keys(await storedSave(page));
    assert.equal(stored.KEY_T2OPEN, 1);
    assert.equal(stored.KEY_DATE2, 1, 'the whole record, the keys before the clear too');
    assert.ok(!said.some((m) => m.includes('cannot be saved')), said.join('\n'));

    // Cleared, and the database will not open again (as when the browser refuses the storage):
    // the game says so and plays on; once it opens, the record is written whole and that is said.
    await clearSiteData(page, server.url);
    await page.evaluate(() => {
      window.realOpen = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function () { throw new DOMException('refused for the test', 'UnknownError'); };
    });
    await playReplay(page, steps, { from: line('tap PassOpen2') + 1, to: line('tap PassOpen1') });
    await tapControl(page, 'PassOpen1');
    assert.equal(await field(page, 'MoveManager.t1open'), 1);
    await waitForStatus(page, (s) => s.saveError.includes('cannot be opened again'), 'the failed reopen');
    await waitGameTime(page, 0.1);
    assert.ok(said.some((m) => m.includes('progress cannot be saved in this browser just now (the database cannot be ' +
      'opened again (refused for the test))')), said.join('\n'));
    const shot = process.env.TATAMI_WEB_SHOTS;
    if (shot) await page.screenshot({ path: join(shot, 'cleared_cannot_save.png') });
    await page.evaluate(() => { IDBFactory.prototype.open = window.realOpen; });
    await allDurable(page, 'the record written once the database opens again');
    stored = keys(await storedSave(page));
    assert.equal(stored.KEY_T1OPEN, 1);
    assert.equal(stored.KEY_T2OPEN, 1);
    assert.equal(stored.KEY_DATE2, 1);
    await waitGameTime(page, 0.1);
    assert.ok(said.some((m) => m.includes('progress is being saved again')), said.join('\n'));
    assert.equal((await status(page)).scene, 'GameScene');
  });
});
