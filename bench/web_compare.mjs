#!/usr/bin/env node
// tatami's page side by side with a floor page (an Emscripten SDL2 page that clears its canvas once,
// bench/web_floor.c) and, where given, an older build of tatami's site, in one run, each in a
// fresh headless Chromium as the browser tests start it (tests/web/lib/cold_visit.mjs), served by
// tools/web-serve.mjs on this machine:
//
//   node bench/web_compare.mjs [--runs N] [--idle SECONDS] [--old OLD_SITE] [SITE]
//
// (SITE: TATAMI_WEB_SITE or build-web/site; the floor is compiled with emcc against
// build-web/prefix's SDL2 on each run.) Figures:
// - first visit: from the navigation's start to the first frame drawn with its pictures (the
//   floor: its one frame; tatami: the moment the game notes its first frame drawn whole,
//   tatamiStatus().firstWhole, or for a build that notes none the first animation frame at which
//   a texture is made and no picture is pending), and to New game taking a tap
//   (tatamiControl('NewGame').takes), and for tatami the first frame on screen too (the page's own
//   copy of the game's first screen, web/first.js, where it came before the game's, window.tatamiFirstFrame),
//   on a fresh profile with the cache off, at localhost and
//   throttled through the DevTools protocol to 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip;
//   the median of N runs (default 3) and the ratio to the floor's median;
//   bytes over the wire until the first frame (DevTools' encoded lengths);
// - idle: the CPU time of every process of the browser (user + system from /proc/PID/stat of the
//   browser and all its descendants: renderer, GPU, audio, network) over SECONDS (default 10) at
//   the title once New game takes a tap, the service worker has taken the page and 3 s more have
//   passed, as % of one core;
// - the WebAssembly's size, gzip.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromiumVersion } from '../tests/web/lib/browser.mjs';
import { coldVisit, median } from '../tests/web/lib/cold_visit.mjs';
import { startServer } from '../tools/web-serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  if (i < 0) return dflt;
  const v = args[i + 1];
  args.splice(i, 2);
  return v;
};
const runs = Number(opt('--runs', 3));
const idleSeconds = Number(opt('--idle', 10));
const oldSite = opt('--old', null);
const site = args[0] || process.env.TATAMI_WEB_SITE || join(ROOT, 'build-web', 'site');
const hz = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());

// ---- the floor page ---------------------------------------------------------------------------

function buildFloor() {
  const dir = mkdtempSync(join(tmpdir(), 'tatami-floor-'));
  const prefix = join(ROOT, 'build-web', 'prefix');
  execFileSync('emcc', ['-O3', join(ROOT, 'bench', 'web_floor.c'), `-I${prefix}/include/SDL2`, `${prefix}/lib/libSDL2.a`,
    '-sENVIRONMENT=web', '-sMIN_WEBGL_VERSION=1', '-o', join(dir, 'floor.js')],
  { stdio: ['ignore', 'ignore', 'inherit'], env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
  writeFileSync(join(dir, 'index.html'), `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; background: #000 } #canvas { width: 100%; height: 100%; display: block }</style>
</head><body><canvas id="canvas"></canvas><script>var Module = { canvas: document.getElementById('canvas') };</script>
<script src="floor.js"></script></body></html>
`);
  return dir;
}

// ---- the browser's processes ------------------------------------------------------------------

function children() {
  const kids = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const rest = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(rest[1]);
      if (!kids.has(ppid)) kids.set(ppid, []);
      kids.get(ppid).push({ pid: Number(name), ticks: Number(rest[11]) + Number(rest[12]) });
    } catch (_) { /* gone */ }
  }
  return kids;
}

// CPU ticks of `pid` and every process under it, by pid.
function treeTicks(pid) {
  const kids = children();
  const out = new Map();
  const own = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const r = own.slice(own.lastIndexOf(')') + 2).split(' ');
  out.set(pid, Number(r[11]) + Number(r[12]));
  const todo = [pid];
  while (todo.length) {
    for (const k of kids.get(todo.pop()) || []) {
      out.set(k.pid, k.ticks);
      todo.push(k.pid);
    }
  }
  return out;
}

// % of one core the whole browser used over `seconds` of wall time (a process that ended in the
// span counts up to its last reading).
async function idleCpu(browser, seconds) {
  const pid = browser.process().pid;
  const a = treeTicks(pid);
  const t0 = process.hrtime.bigint();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const b = treeTicks(pid);
  const wall = Number(process.hrtime.bigint() - t0) / 1e9;
  let ticks = 0;
  for (const [p, t] of b) ticks += t - (a.get(p) || 0);
  return (100 * ticks) / hz / wall;
}

// ---- one visit --------------------------------------------------------------------------------

const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

// The moments (ms from the navigation's start) a page reaches: its first whole frame, and for
// tatami New game taking a tap.
async function visit(url, kind, network, { idle = 0 } = {}) {
  const firstFrame = (page) => page.waitForFunction((k) => {
    if (k === 'floor') return window.floorFrame || false;
    const g = window.tatamiGame;
    if (!g) return false;
    const s = g.tatamiStatus();
    // The moment the game noted, where it notes one; else (an older build) the first animation
    // frame at which a texture is made and no picture is pending.
    if (s.firstWhole > 0) return s.firstWhole;
    return s.picturesShown > 0 && s.picturesPending === 0 ? performance.now() : false;
  }, { polling: 'raf', timeout: 120000 }, kind).then((h) => h.jsonValue());
  const v = await coldVisit(url, network, firstFrame, async (page, browser) => {
    // The page's own copy of the game's first screen, drawn before the module is ready (web/first.js;
    // none in an older build, nor where the game drew first).
    const onScreen = await page.evaluate(() => window.tatamiFirstFrame || null);
    let menu = null;
    if (kind !== 'floor') {
      menu = await page.waitForFunction(() => {
        const c = window.tatamiGame.tatamiControl('NewGame');
        return c && c.takes ? performance.now() : false;
      }, { polling: 100, timeout: 120000 }).then((h) => h.jsonValue());
    }
    let cpu = null;
    if (idle > 0) {
      // The service worker's precache and the pictures fetched ahead are done first: idle is
      // what is left once nothing is on its way.
      if (kind !== 'floor') {
        await page.waitForFunction(() => !!navigator.serviceWorker.controller, { polling: 250, timeout: 120000 })
          .catch(() => {});
      }
      await new Promise((r) => setTimeout(r, 3000));
      cpu = await idleCpu(browser, idle);
    }
    return { onScreen, menu, cpu };
  });
  const screen = v.onScreen !== null && v.onScreen < v.at ? v.onScreen : v.at;
  return { first: v.at, screen, menu: v.menu, bytes: v.bytes, cpu: v.cpu };
}

async function main() {
  const floorDir = buildFloor();
  const sites = [{ name: 'floor', dir: floorDir, kind: 'floor' }, { name: 'tatami', dir: site, kind: 'tatami' }];
  if (oldSite) sites.push({ name: 'tatami, old', dir: oldSite, kind: 'tatami' });
  for (const s of sites) {
    if (!existsSync(join(s.dir, 'index.html'))) throw new Error(`${s.dir}: no site there`);
    s.server = await startServer({ root: s.dir, host: '127.0.0.1', port: 0 });
    s.url = s.server.url;
    s.local = []; s.slow = [];
  }
  try {
    // Rounds: every page once per round and speed, in turn, so drift tilts none of them.
    for (let i = 0; i < runs; i++) {
      for (const s of sites) s.local.push(await visit(s.url, s.kind, null));
      for (const s of sites) s.slow.push(await visit(s.url, s.kind, SLOW));
    }
    for (const s of sites) s.idle = (await visit(s.url, s.kind, null, { idle: idleSeconds })).cpu;
  } finally {
    for (const s of sites) await new Promise((r) => { s.server.closeAllConnections?.(); s.server.close(() => r()); });
    rmSync(floorDir, { recursive: true, force: true });
  }

  console.log(`${chromiumVersion()}, headless, phone 360 x 640 at pixel ratio 2; medians of ${runs} cold visits`);
  const floor = sites[0];
  const f = (xs, k) => median(xs.map((r) => r[k]));
  for (const [speed, key] of [['localhost', 'local'], ['1.6 Mbit/s, 150 ms', 'slow']]) {
    console.log(`-- first visit, ${speed}`);
    for (const s of sites) {
      const first = f(s[key], 'first');
      const ratio = first / f(floor[key], 'first');
      const menu = s.kind === 'floor' ? '' : `, New game takes a tap at ${f(s[key], 'menu').toFixed(0)} ms`;
      console.log(`${s.name.padEnd(12)} first frame ${first.toFixed(0).padStart(5)} ms (${ratio.toFixed(2)}x the floor), ` +
        `${(f(s[key], 'bytes') / 1024).toFixed(0)} KB before it${menu}`);
      if (s.kind === 'floor') continue;
      // First frame on screen: the page's copy of the loading screen where it came first.
      const screen = f(s[key], 'screen');
      console.log(`${''.padEnd(12)} first frame on screen ${screen.toFixed(0).padStart(5)} ms (${(screen / f(floor[key], 'first')).toFixed(2)}x the floor)`);
    }
  }
  console.log(`-- idle over ${idleSeconds} s (the floor after its frame; tatami at the title, New game taking a tap): every process of the browser`);
  for (const s of sites) console.log(`${s.name.padEnd(12)} ${s.idle.toFixed(2)}% of one core`);
  console.log('-- WebAssembly, gzip -9');
  for (const s of sites) {
    const file = s.kind === 'floor' ? null : join(s.dir, 'tatami.wasm');
    if (file) console.log(`${s.name.padEnd(12)} ${(gzipSync(readFileSync(file), { level: 9 }).length / 1024).toFixed(0)} KB`);
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
