// The save as a file the player keeps, across the two platforms: a game played on the desktop is
// exported (`tatami export`), loaded into the browser's game (which asks before it replaces one),
// continued there, exported again and loaded back into a new desktop save, whole. Bad files are
// refused in the browser with their reason and change nothing.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  field, launch, phonePage, removeProfile, storedSave, tapControl, waitForStatus, waitForTitle, waitGameTime,
} from './lib/browser.mjs';
import { ROOT, closeServer, nativeBinary, serveSite } from './lib/site.mjs';

let server, dir;
before(async () => {
  server = await serveSite();
  dir = mkdtempSync(join(tmpdir(), 'tatami-savefile-'));
});
after(async () => {
  await closeServer(server);
  rmSync(dir, { recursive: true, force: true });
});

const tatami = (...args) => execFileSync(nativeBinary(), ['--data', join(ROOT, 'data'), ...args],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
const keysOf = (text) => JSON.parse(text).keys;

async function openGame(t) {
  const browser = await launch();
  t.after(async () => { await browser.close(); removeProfile(browser.profile); });
  const page = await phonePage(browser);
  await page.goto(server.url);
  await waitForTitle(page);
  return page;
}

const importText = (page, text, replace = false) =>
  page.evaluate((t, r) => window.tatamiGame.tatamiImport(t, r), text, replace);

describe('the save as a file', () => {
  test('a played game goes from the desktop to the browser and back, whole', async (t) => {
    // On the desktop: the whole game's opening, to lock 2 open (its first 61 lines).
    const script = join(dir, 'to-lock-2.replay');
    const whole = readFileSync(join(ROOT, 'tests', 'e2e', 'whole_game.replay'), 'utf8').split('\n');
    writeFileSync(script, whole.slice(0, 61).join('\n') + '\n');
    assert.match(whole[60], /expect MoveManager\.t2open 1/);
    const first = join(dir, 'first.db');
    tatami('replay', '--save', first, script);
    const fromDesktop = join(dir, 'from-desktop.txt');
    tatami('export', '--save', first, fromDesktop);
    const desktopText = readFileSync(fromDesktop, 'utf8');
    assert.equal(keysOf(desktopText).KEY_T2OPEN, 1);

    // In the browser, with a game of its own: asked first, nothing changed until the answer.
    const page = await openGame(t);
    await waitGameTime(page, 5.3);
    await tapControl(page, 'NewGame');
    await waitForStatus(page, (s) => s.durable > 0 && s.durable === s.flushes, 'the new game written');
    const own = await storedSave(page);
    assert.deepEqual(await importText(page, desktopText), { result: 'ask', why: '' });
    assert.equal(await storedSave(page), own, 'asking changed nothing');
    assert.deepEqual(await importText(page, desktopText, true), { result: 'loaded', why: '' });
    await waitForTitle(page);
    await waitForStatus(page, (s) => s.durable === s.flushes, 'the loaded game written');
    assert.deepEqual(JSON.parse(await storedSave(page)).keys, keysOf(desktopText), 'the browser keeps the file\'s game');
    await waitGameTime(page, 5.3);
    await tapControl(page, 'Continue');
    await waitForStatus(page, (s) => s.scene === 'GameScene', 'the continued game');
    assert.equal(await field(page, 'MoveManager.t2open'), 1, 'lock 2 is open in the browser');

    // And back: the browser's file into a new desktop save.
    const fromBrowser = join(dir, 'from-browser.txt');
    writeFileSync(fromBrowser, await page.evaluate(() => window.tatamiGame.tatamiExport()));
    const second = join(dir, 'second.db');
    tatami('import', '--save', second, fromBrowser);
    const back = join(dir, 'back.txt');
    tatami('export', '--save', second, back);
    assert.deepEqual(keysOf(readFileSync(back, 'utf8')), keysOf(desktopText), 'the desktop has the same game again');
    const check = join(dir, 'check.replay');
    writeFileSync(check, 'load GameScene\nexpect MoveManager.t2open 1\nexpect store KEY_T2OPEN 1\n');
    assert.match(tatami('replay', '--save', second, check), /2 passed, 0 failed/);
  });

  test('the settings\' rows load from the file picker and save to a download, from the tap', async (t) => {
    const script = join(dir, 'new-game.replay');
    writeFileSync(script, 'load TitleScene\nwait 5.5\ntap NewGame\nwait 6\nexpect scene GameScene\n');
    const save = join(dir, 'rows.db');
    tatami('replay', '--save', save, script);
    const file = join(dir, 'rows.txt');
    tatami('export', '--save', save, file);

    const page = await openGame(t);
    await waitGameTime(page, 5.3);
    assert.equal(await field(page, 'TitleManager.Date2'), 0, 'nothing saved in this browser yet');
    await tapControl(page, 'Settings_Button');
    // the picker opens from the tap's own end, as every browser wants
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), tapControl(page, 'Settings_Row_Load_File')]);
    await chooser.accept([file]);
    await page.waitForFunction(() => { const c = window.tatamiGame.tatamiControl('Settings_File_Result'); return c && c.takes; },
      { polling: 'raf', timeout: 15000 });
    assert.equal(await field(page, 'TitleManager.Date2'), 1, 'the title offers the loaded game');
    assert.deepEqual(JSON.parse(await storedSave(page)).keys, keysOf(readFileSync(file, 'utf8')));
    await tapControl(page, 'Settings_File_Result');

    const downloads = mkdtempSync(join(dir, 'downloads-'));
    const cdp = await page.browser().target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') resolve(e); }));
    await tapControl(page, 'Settings_Button');
    await tapControl(page, 'Settings_Row_Save_File');
    await done;
    const kept = readFileSync(join(downloads, 'tatami-save.txt'), 'utf8');
    assert.deepEqual(keysOf(kept), keysOf(readFileSync(file, 'utf8')), 'the download holds the game');
  });

  test('a damaged, foreign or newer file is refused with its reason, and changes nothing', async (t) => {
    const page = await openGame(t);
    await waitGameTime(page, 5.3);
    await tapControl(page, 'NewGame');
    await waitForStatus(page, (s) => s.durable > 0 && s.durable === s.flushes, 'the new game written');
    const good = JSON.parse(await page.evaluate(() => window.tatamiGame.tatamiExport()));
    const edited = (f) => { const j = structuredClone(good); f(j); return JSON.stringify(j); };
    const bad = [
      ['not a save at all', 'hello', /not a tatami save file/],
      ['another program\'s JSON', '{"keys": {"KEY_DATE2": 1}}', /not a tatami save file/],
      ['a newer version\'s', edited((j) => { j.format = 2; }), /newer version of tatami/],
      ['a value edited', edited((j) => { j.keys.KEY_DATE2 = 0; }), /sum does not match/],
      ['a key added', edited((j) => { j.keys.KEY_T17OPEN = 1; }), /keys where it says/],
      ['cut short', JSON.stringify(good).slice(0, 60), /not a tatami save file/],
      ['far too large', JSON.stringify(good) + ' '.repeat(70000), /far larger/],
    ];
    const before = await storedSave(page);
    for (const [what, text, says] of bad) {
      const r = await importText(page, text, true);
      assert.equal(r.result, 'refused', what);
      assert.match(r.why, says, what);
    }
    assert.equal(await storedSave(page), before, 'the saved game is as it was');
    assert.equal((await page.evaluate(() => window.tatamiGame.tatamiStatus())).scene, 'TitleScene');
  });
});
