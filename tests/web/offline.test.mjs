// Offline play: after one visit the service worker holds every file of the build, so a reload
// with the network off (DevTools offline emulation, and the server itself stopped) loads the game
// and plays it; a new build replaces the old cache.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { describe, test } from 'node:test';
import {
  field, launch, phonePage, removeProfile, tapControl, waitForStatus, waitForTitle, waitGameTime,
} from './lib/browser.mjs';
import { AD_CLOSE } from './lib/replay.mjs';
import { ROOT, closeServer, siteDir } from './lib/site.mjs';
import { startServer } from '../../tools/web-serve.mjs';

// The service worker of this build controls the page and has stored every file.
async function installed(page) {
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 30000 });
  return page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('tatami-')));
    return { names, stored: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  });
}

function versionOf(site) {
  return JSON.parse(readFileSync(join(site, 'files.json'), 'utf8')).version;
}

describe('offline', () => {
  test('after one visit the game loads and plays with the network off', async (t) => {
    const site = siteDir();
    let server = await startServer({ root: site, port: 0 });
    const browser = await launch();
    t.after(async () => { await browser.close(); removeProfile(browser.profile); if (server) await closeServer(server); });
    const page = await phonePage(browser);
    await page.goto(server.url);
    await waitForTitle(page);
    const cache = await installed(page);
    assert.deepEqual(cache.names, [`tatami-${versionOf(site)}`]);
    const files = JSON.parse(readFileSync(join(site, 'files.json'), 'utf8')).files.map((f) => f.path)
      .filter((p) => p !== 'sw.js' && p !== 'files.json');
    const missing = files.filter((p) => !cache.stored.includes('/' + p));
    assert.deepEqual(missing, [], 'every file of the build is stored');

    await page.setOfflineMode(true);
    await closeServer(server);
    server = null;
    await page.reload();
    await waitForTitle(page);
    await waitGameTime(page, 5.25);
    await tapControl(page, 'NewGame');
    await waitForStatus(page, (s) => s.scene === 'GameScene', 'the game scene');
    await tapControl(page, AD_CLOSE);
    // views whose pictures this visit never showed
    for (const [tap, view] of [['TurnRight', 'WALL_RIGHT'], ['TurnRight', 'WALL_BACK'], ['TurnRight', 'WALL_LEFT']]) {
      await tapControl(page, tap);
      assert.equal(await field(page, 'MoveManager.wallNo'), view);
      await waitForStatus(page, (s) => s.picturesPending === 0, `${view}'s pictures, offline`);
    }
  });

  test('a new build replaces the stored one', async (t) => {
    // Two builds served in turn on one address (the same origin): the second differs by a byte.
    const first = siteDir();
    const second = mkdtempSync(join(tmpdir(), 'tatami-site-'));
    t.after(() => rmSync(second, { recursive: true, force: true }));
    cpSync(first, second, { recursive: true });
    writeFileSync(join(second, 'index.html'), readFileSync(join(first, 'index.html'), 'utf8') + '\n');
    const files = JSON.parse(readFileSync(join(second, 'files.json'), 'utf8'));
    files.version += '-next';
    writeFileSync(join(second, 'files.json'), JSON.stringify(files));
    writeFileSync(join(second, 'sw.js'), readFileSync(join(ROOT, 'web', 'sw.js')));
    execFileSync('node', [join(ROOT, 'tools', 'web-stage.mjs'), second], { stdio: 'ignore' });
    assert.notEqual(versionOf(second), versionOf(first));

    let server = await startServer({ root: first, port: 0 });
    const port = server.address().port;
    const browser = await launch();
    t.after(async () => { await browser.close(); removeProfile(browser.profile); await closeServer(server); });
    let page = await phonePage(browser);
    await page.goto(server.url);
    await waitForTitle(page);
    assert.deepEqual((await installed(page)).names, [`tatami-${versionOf(first)}`]);
    await page.close();

    await closeServer(server);
    server = await startServer({ root: second, port });
    // The first visit after the build finds the new worker; it takes over once no tab runs the
    // old one, and the next visit runs the new build from the new cache.
    page = await phonePage(browser);
    await page.goto(server.url);
    await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update();
      const sw = reg.installing || reg.waiting;
      if (sw && sw.state !== 'installed') {
        await new Promise((r) => sw.addEventListener('statechange', () => { if (sw.state === 'installed') r(); }));
      }
    });
    // No tab of the game is open now: the new worker takes over (seen from a blank tab, outside
    // the site, through DevTools), and the next visit runs the new build from the new cache.
    const blank = await browser.newPage();
    const sw = await blank.createCDPSession();
    const versions = new Map();
    let activated;
    const done = new Promise((r) => { activated = r; });
    sw.on('ServiceWorker.workerVersionUpdated', ({ versions: vs }) => {
      for (const v of vs) versions.set(Number(v.versionId), v.status);
      const newest = Math.max(...versions.keys());
      if (versions.size >= 2 && versions.get(newest) === 'activated') activated();
    });
    await sw.send('ServiceWorker.enable');
    await page.close();
    await Promise.race([done, new Promise((_, no) => setTimeout(() => no(new Error(
      `the new worker never took over: ${JSON.stringify([...versions])}`)), 60000))]);
    page = await phonePage(browser);
    await page.goto(server.url);
    await waitForTitle(page);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [`tatami-${versionOf(second)}`]);
  });
});
