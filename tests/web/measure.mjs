#!/usr/bin/env node
// The browser build's figures, each against its target (docs/web.md):
//   node tests/web/measure.mjs [--runs N]      (the site: TATAMI_WEB_SITE or build-web/site)
//
// - bytes over the wire before the title takes a tap, gzip as the server sends them (DevTools'
//   encoded lengths, headers included), and the WebAssembly's own size, raw and gzip;
// - time from navigation to the title taking a tap (the contract's condition: TitleScene, no
//   picture pending), on a fresh profile, on localhost and under DevTools' emulation of
//   10 Mbit/s with 40 ms round trips, the median of N runs (default 3), and a second visit served
//   by the service worker;
// - script time per second while idle: DevTools' ScriptDuration over 10 s on the game's front wall
//   with nothing moving;
// - memory: the JavaScript heap in use plus the WebAssembly memory.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  chromiumVersion, launch, phonePage, removeProfile, tapControl, waitForStatus, waitForTitle, waitGameTime,
} from './lib/browser.mjs';
import { coldVisit, median } from './lib/cold_visit.mjs';
import { AD_CLOSE } from './lib/replay.mjs';
import { closeServer, serveSite, siteDir } from './lib/site.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 3;
if (!Number.isInteger(runs) || runs < 1) {
  console.error('usage: node tests/web/measure.mjs [--runs N]');
  process.exit(2);
}

const MB = 1024 * 1024;

// The title is ready (the contract's condition: a frame of the title drawn with its pictures):
// polled every animation frame, the page's own clock read when it holds (performance.now() counts
// from the navigation's start).
async function titleTime(page) {
  const handle = await page.waitForFunction(() => {
    const g = window.tatamiGame;
    if (!g) return false;
    const s = g.tatamiStatus();
    return s.scene === 'TitleScene' && s.picturesPending === 0 && s.whole ? performance.now() : false;
  }, { polling: 'raf', timeout: 60000 });
  return handle.jsonValue();
}

// One cold visit on a fresh profile: time to the title and the bytes fetched until then.
async function titleVisit(url, network) {
  const v = await coldVisit(url, network, titleTime);
  return { ms: v.at, total: v.bytes, files: v.files };
}

async function main() {
  const site = siteDir();
  const server = await serveSite();
  const url = server.url;
  const results = [];
  const report = (what, value, target, ok) => results.push({ what, value, target, ok });

  const wasm = readFileSync(join(site, 'tatami.wasm'));
  const wasmGz = gzipSync(wasm, { level: 9 }).length;
  report('WebAssembly size', `${(wasm.length / MB).toFixed(2)} MB raw, ${(wasmGz / MB).toFixed(2)} MB gzip`,
    'at most 1 MB gzip', wasmGz <= MB);

  const local = [];
  for (let i = 0; i < runs; i++) local.push(await titleVisit(url, null));
  const first = local[0];
  report('bytes before the title takes a tap', `${(first.total / MB).toFixed(2)} MB (${first.files.length} files, gzip)`,
    'at most 1.5 MB', first.total <= 1.5 * MB);
  const big = [...first.files].sort((a, b) => b.bytes - a.bytes).slice(0, 5)
    .map((f) => `${f.url} ${(f.bytes / 1024).toFixed(0)} KB`).join(', ');
  const localMs = median(local.map((r) => r.ms));
  report('navigation to the title taking a tap, localhost', `${localMs.toFixed(0)} ms (median of ${runs}: ${local.map((r) => r.ms.toFixed(0)).join(', ')})`,
    'at most 1500 ms', localMs <= 1500);

  const slowNet = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
  const slow = [];
  for (let i = 0; i < runs; i++) slow.push(await titleVisit(url, slowNet));
  const slowMs = median(slow.map((r) => r.ms));
  report('navigation to the title taking a tap, 10 Mbit/s 40 ms', `${slowMs.toFixed(0)} ms (median of ${runs}: ${slow.map((r) => r.ms.toFixed(0)).join(', ')})`,
    'at most 4000 ms', slowMs <= 4000);

  // A second visit, from the service worker's cache, then idle script time and memory.
  const browser = await launch();
  try {
    let page = await phonePage(browser);
    await page.goto(url);
    await waitForTitle(page);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 30000 });
    await page.close();
    page = await phonePage(browser);
    await page.cdp.send('Network.emulateNetworkConditions', slowNet);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const warm = await titleTime(page);
    report('second visit (service worker), 10 Mbit/s 40 ms', `${warm.toFixed(0)} ms`, '-', true);
    await page.cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

    await waitGameTime(page, 5.25);
    await tapControl(page, 'NewGame');
    await waitForStatus(page, (s) => s.scene === 'GameScene', 'the game scene');
    await tapControl(page, AD_CLOSE);
    // every picture fetched ahead, so the idle page is really idle
    await waitForStatus(page, (s) => s.picturesPending === 0, 'the pictures', 60000);
    await waitGameTime(page, 3);
    await page.cdp.send('Performance.enable');
    const metric = async () => Object.fromEntries((await page.cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const m0 = await metric();
    await waitGameTime(page, 10);
    const m1 = await metric();
    const seconds = m1.Timestamp - m0.Timestamp;
    const script = (m1.ScriptDuration - m0.ScriptDuration) / seconds;
    const task = (m1.TaskDuration - m0.TaskDuration) / seconds;
    report('script time while idle (front wall)', `${(script * 100).toFixed(2)}% of a core (all main-thread tasks ${(task * 100).toFixed(1)}%)`,
      'at most 5%', script <= 0.05);

    const wasmBytes = await page.evaluate(() => {
      const g = window.tatamiGame;
      const buf = (g.HEAP8 && g.HEAP8.buffer) || (g.wasmMemory && g.wasmMemory.buffer) || null;
      return buf ? buf.byteLength : null;
    });
    const heap = m1.JSHeapUsedSize;
    const total = heap + (wasmBytes || 0);
    report('memory', `${(total / MB).toFixed(1)} MB (JavaScript heap ${(heap / MB).toFixed(1)} MB, WebAssembly ${wasmBytes === null ? 'unknown' : (wasmBytes / MB).toFixed(1) + ' MB'})`,
      'at most 64 MB', total <= 64 * MB);
  } finally {
    await browser.close();
    removeProfile(browser.profile);
    await closeServer(server);
  }

  console.log(`tatami in the browser: ${site}, ${chromiumVersion()}, phone 360 x 640 at pixel ratio 2`);
  const w = Math.max(...results.map((r) => r.what.length));
  for (const r of results) {
    console.log(`${r.what.padEnd(w)}  ${r.value}  [target: ${r.target}]${r.target === '-' ? '' : r.ok ? '  met' : '  MISSED'}`);
  }
  console.log(`largest downloads before the title: ${big}`);
}

main().catch((e) => { console.error(e); process.exit(1); });
