// The player's settings in the browser are kept as durably as the save: language, music and
// text size changed on the title come back after a reload (a new page on the same profile), also
// with the network off once the service worker holds the game; reduce motion follows the page's
// prefers-reduced-motion until the player chooses; and the save's notices show in the browser
// as on the desktop (a damaged record: the notice over the view, from the same code).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  field, launch, phonePage, removeProfile, tapControl, waitForStatus, waitForTitle, waitGameTime,
} from './lib/browser.mjs';
import { closeServer, serveSite } from './lib/site.mjs';

const setting = (page, key) => page.evaluate((k) => window.tatamiGame.tatamiSetting(k), key);

// The title taking taps, past its loading screen and fade.
async function title(page) {
  await waitForTitle(page);
  await waitGameTime(page, 7.75);
}

describe('settings', () => {
  test('language and music chosen on the title are kept across reloads, online and offline', async (t) => {
    const server = await serveSite();
    const browser = await launch();
    t.after(async () => { await browser.close(); removeProfile(browser.profile); await closeServer(server); });
    const page = await phonePage(browser);
    await page.goto(server.url);
    await title(page);
    assert.equal(await setting(page, 'SET_LANGUAGE'), -1, 'no choice yet: the page language');
    await tapControl(page, 'Settings_Button');
    await tapControl(page, 'Settings_Row_Language');
    await tapControl(page, 'Settings_Row_Music');
    await tapControl(page, 'Settings_Close');
    assert.equal(await setting(page, 'SET_LANGUAGE'), 1, 'Japanese');
    assert.equal(await setting(page, 'SET_MUSIC'), 0, 'music off');
    // Written as the save is: the reload comes once the browser says the write is on disk.
    await waitForStatus(page, (s) => s.settingsWrites > 0 && s.settingsDurable === s.settingsWrites,
      'the settings written');

    await page.reload();
    await title(page);
    assert.equal(await setting(page, 'SET_LANGUAGE'), 1, 'Japanese after a reload');
    assert.equal(await setting(page, 'SET_MUSIC'), 0, 'music off after a reload');
    // In the game scene the room's toggle starts at the choice: off.
    await tapControl(page, 'NewGame');
    await waitForStatus(page, (s) => s.scene === 'GameScene', 'the game scene');
    assert.equal(await field(page, 'MoveManager.BGM_In'), 1);

    // Offline, once the service worker controls the page: the settings are the browser's, not
    // the network's.
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 30000 });
    await page.setOfflineMode(true);
    await page.reload();
    await title(page);
    assert.equal(await setting(page, 'SET_LANGUAGE'), 1, 'Japanese offline');
    assert.equal(await setting(page, 'SET_MUSIC'), 0, 'music off offline');
    await page.setOfflineMode(false);
  });

  test('reduce motion starts on where the page asks for less motion, until the player chooses; the text size is kept', async (t) => {
    const server = await serveSite();
    const browser = await launch();
    t.after(async () => { await browser.close(); removeProfile(browser.profile); await closeServer(server); });
    const page = await phonePage(browser);
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    // What the settings' rows say in the accessible list: "reduce motion: On".
    const rows = () => page.evaluate(() => [...document.querySelectorAll('#access button')].map((b) => b.textContent));
    const hasRow = async (name) => {
      await page.waitForFunction((n) => [...document.querySelectorAll('#access button')].some((b) => b.textContent === n),
        { timeout: 10000 }, name).catch(() => {});
      return (await rows()).includes(name);
    };
    await page.goto(server.url);
    await title(page);
    await tapControl(page, 'Settings_Button');
    assert.equal(await setting(page, 'SET_CALM_MOTION'), -1, 'no choice yet');
    assert.ok(await hasRow('reduce motion: On'), 'on by the page\'s wish: ' + (await rows()).join(' / '));
    await tapControl(page, 'Settings_Row_Motion');
    await tapControl(page, 'Settings_Row_Text_Size');
    await tapControl(page, 'Settings_Row_Text_Size');
    await tapControl(page, 'Settings_Close');
    assert.equal(await setting(page, 'SET_CALM_MOTION'), 0, 'the player turned it off');
    assert.equal(await setting(page, 'SET_TEXT_SIZE'), 2, '160 %');
    await waitForStatus(page, (s) => s.settingsWrites > 0 && s.settingsDurable === s.settingsWrites,
      'the settings written');

    await page.reload();
    await title(page);
    await tapControl(page, 'Settings_Button');
    assert.ok(await hasRow('reduce motion: Off'), 'the player\'s choice wins over the page\'s wish');
    assert.ok(await hasRow('text size: 160%'), 'the text size after a reload');
    assert.equal(await setting(page, 'SET_TEXT_SIZE'), 2);
  });

  test('a damaged save shows its notice over the view, as on the desktop', async (t) => {
    const server = await serveSite();
    const browser = await launch();
    t.after(async () => { await browser.close(); removeProfile(browser.profile); await closeServer(server); });
    const page = await phonePage(browser);
    await page.goto(server.url);
    await waitForTitle(page);
    // A record that fails its check, written where the game keeps its save.
    await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('tatami');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction('save', 'readwrite');
        tx.objectStore('save').put('{"format": 1, "seed": "00", "count": 1, "sum": "00", "keys": {}}', 'progress');
        tx.oncomplete = () => { db.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }));
    await page.reload();
    await waitForTitle(page);
    const shown = await page.evaluate(() => window.tatamiGame.tatamiShown('SaveNotice_Plate'));
    assert.equal(shown, true, 'the notice is over the view');
    assert.ok(page.messages.some((m) => /damaged/.test(m)), 'and the terminal line says why');
  });
});
