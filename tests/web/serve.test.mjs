// The site server as a phone on the local network meets it: started as its own process
// (tools/web-serve.mjs), asked for files it cannot read, for links that lead out of its folder and
// for files a rebuild replaces while it serves. Each bad request gets its answer (404 or 500) and
// the server goes on: it answers the next request as before. Needs node only, no browser.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import {
  chmodSync, copyFileSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync,
} from 'node:fs';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { Worker } from 'node:worker_threads';

const SERVE = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'tools', 'web-serve.mjs');
const NOBODY = 65534;

// One GET; resolves with the status and the body (never rejects: a refused connection is status 0).
function fetchOnce(url) {
  return new Promise((done) => {
    const req = get(url, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => done({ status: res.statusCode, body: Buffer.concat(parts).toString() }));
      res.on('error', () => done({ status: 0, body: '' }));
    });
    req.on('error', () => done({ status: 0, body: '' }));
  });
}

// The server as its own process, as `node tools/web-serve.mjs SITE --port 0` starts it; as root
// it runs as "nobody", so that a file without read permission is unreadable to it.
// (`server` is a copy of tools/web-serve.mjs beside the site, which "nobody" can read even where
// the checkout lies in a folder only its owner may enter, as `mktemp -d` makes it.)
function startServe(site, server) {
  return new Promise((done, fail) => {
    const asRoot = process.getuid && process.getuid() === 0;
    const child = spawn(process.execPath, [server, site, '--port', '0'], {
      stdio: ['ignore', 'pipe', 'pipe'],
      ...(asRoot ? { uid: NOBODY, gid: NOBODY } : {}),
    });
    let out = '';
    child.output = () => out;
    child.stderr.on('data', (c) => { out += c; });
    child.stdout.on('data', (c) => {
      out += c;
      const m = /at (http:\/\/\S+\/)/.exec(out);
      if (m && !child.url) { child.url = m[1]; done(child); }
    });
    child.on('exit', (code) => { child.exited = code ?? 'signal'; if (!child.url) fail(new Error(out)); });
  });
}

describe('web-serve', () => {
  let site;
  let outside;
  const servers = [];
  let server;
  const serve = async () => { const s = await startServe(site, server); servers.push(s); return s; };
  before(async () => {
    const top = mkdtempSync(join(tmpdir(), 'tatami-serve-'));
    chmodSync(top, 0o755);
    site = join(top, 'site');
    server = join(top, 'web-serve.mjs');
    copyFileSync(SERVE, server);
    chmodSync(server, 0o644);
    outside = join(top, 'outside');
    mkdirSync(site);
    mkdirSync(outside);
    mkdirSync(join(site, 'pictures'));
    writeFileSync(join(site, 'index.html'), '<!doctype html><title>tatami</title>\n');
    writeFileSync(join(site, 'unreadable.js'), 'secret();\n');
    chmodSync(join(site, 'unreadable.js'), 0o000);
    writeFileSync(join(outside, 'private.txt'), 'not part of the site\n');
    symlinkSync(join(outside, 'private.txt'), join(site, 'out.txt'));
    symlinkSync(outside, join(site, 'outdir'));
    writeFileSync(join(site, 'pictures', 'a.svg'), '<svg xmlns="http://www.w3.org/2000/svg"/>\n');
    symlinkSync('a.svg', join(site, 'pictures', 'inside.svg'));  // a link that stays inside is served
  });
  after(() => {
    for (const s of servers) if (s.exited === undefined) s.kill('SIGKILL');
    rmSync(dirname(site), { recursive: true, force: true });
  });

  test('a bad request gets its own answer and the server answers the next one', async () => {
    const server = await serve();
    const cases = [
      { path: 'unreadable.js', status: 500 },
      { path: 'out.txt', status: 404 },
      { path: 'outdir/private.txt', status: 404 },
      { path: 'pictures/inside.svg', status: 200 },
      { path: '..%2foutside%2fprivate.txt', status: 404 },
      { path: 'missing.wasm', status: 404 },
    ];
    for (const c of cases) {
      const r = await fetchOnce(server.url + c.path);
      assert.equal(r.status, c.status, `${c.path}: ${r.status} ${server.output()}`);
      assert.ok(!r.body.includes('not part of the site'), c.path);
      const after = await fetchOnce(server.url);
      assert.equal(after.status, 200, `after ${c.path} the server answers: ${server.output()}`);
    }
  });

  test('files replaced while they are served: every request is answered, the server stays up', async () => {
    const server = await serve();
    const file = join(site, 'tatami.wasm');
    writeFileSync(file, 'a'.repeat(1000));
    // A rebuild beside the server (a thread of its own, as fast as the disk goes): the file
    // removed and written again, renamed over, rewritten in place with another length, for a
    // moment a folder; until the requests below are all answered.
    const stop = new Int32Array(new SharedArrayBuffer(4));
    const rebuild = new Worker(`
      const { workerData: { file, stop } } = require('node:worker_threads');
      const fs = require('node:fs');
      const flag = new Int32Array(stop);
      while (Atomics.load(flag, 0) === 0) {
        try {
          fs.unlinkSync(file); fs.writeFileSync(file, 'b'.repeat(3000));
          fs.writeFileSync(file + '.new', 'c'.repeat(500)); fs.renameSync(file + '.new', file);
          fs.writeFileSync(file, 'd'.repeat(5000));
          fs.unlinkSync(file); fs.mkdirSync(file);
          fs.rmdirSync(file); fs.writeFileSync(file, 'e'.repeat(200));
        } catch (_) { /* the next round puts it right */ }
      }
      fs.rmSync(file, { recursive: true, force: true });
      fs.writeFileSync(file, 'e'.repeat(200));
    `, { eval: true, workerData: { file, stop: stop.buffer } });
    const ended = new Promise((done) => rebuild.on('exit', done));
    const statuses = new Map();
    for (let round = 0; round < 500; round++) {
      const asked = Array.from({ length: 4 }, () => fetchOnce(server.url + 'tatami.wasm'));
      for (const r of await Promise.all(asked)) statuses.set(r.status, (statuses.get(r.status) || 0) + 1);
    }
    Atomics.store(stop, 0, 1);
    await ended;
    assert.equal(statuses.get(0), undefined, `a request went unanswered: ${[...statuses]} ${server.output()}`);
    assert.equal(server.exited, undefined, server.output());
    const last = await fetchOnce(server.url + 'tatami.wasm');
    assert.equal(last.status, 200);
    assert.equal(last.body, 'e'.repeat(200));
    assert.equal((await fetchOnce(server.url)).status, 200);
  });
});
