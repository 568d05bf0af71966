#!/usr/bin/env node
// A small static web server for the browser build:
//   node tools/web-serve.mjs [SITE] [--host ADDR] [--port N] [--cert FILE --key FILE]
//
// Serves SITE (default build-web/site) with the right MIME types (application/wasm above all,
// which the browser needs to compile the module while it downloads), gzip for what compresses,
// and ETag revalidation. Listens on 127.0.0.1 unless --host says otherwise (--host 0.0.0.0 for the
// phones of the local network); with --cert and --key it speaks https, which a phone needs for
// the service worker and the home screen on any address but localhost. Port 0 picks a free one.
// Tests import startServer().
//
// A request that goes wrong (a file it may not read, a file a rebuild replaces while it is read)
// gets a 500 of its own and the server goes on; files are read without blocking the other
// requests, and a link is followed only while it stays inside the served folder.
import { createHash } from 'node:crypto';
import { createServer as createHttp } from 'node:http';
import { createServer as createHttps } from 'node:https';
import { constants as fsConstants, promises as fsp, readFileSync, realpathSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzip } from 'node:zlib';
import { promisify } from 'node:util';

const gzipAsync = promisify(gzip);

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};
// Already compressed formats are sent as they are.
const COMPRESSED = new Set(['.png', '.webp', '.ico']);

// Resolves a request path inside root, or null for anything that would leave it.
function fileFor(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch (_) {
    return null;
  }
  if (path.includes('\0')) return null;
  const full = resolve(root, '.' + normalize('/' + path));
  if (full !== root && !full.startsWith(root + sep)) return null;
  return full;
}

function realpathOf(dir) {
  try {
    return realpathSync(dir);
  } catch (_) {
    return dir;  // not there yet: nothing is served until it is
  }
}

function inside(root, full) {
  return full === root || full.startsWith(root + sep);
}

// The file a request names, with every link followed, or null when there is none or it lies
// outside the folder (also through a link); a folder stands for its index.html.
async function realFileFor(realRoot, path) {
  let real;
  try {
    real = await fsp.realpath(path);
    if (inside(realRoot, real) && (await fsp.stat(real)).isDirectory()) {
      real = await fsp.realpath(join(real, 'index.html'));
    }
  } catch (e) {
    if (e.code === 'ENOENT' || e.code === 'ENOTDIR' || e.code === 'ELOOP') return null;
    throw e;
  }
  return inside(realRoot, real) ? real : null;
}

export function startServer({ root, host = '127.0.0.1', port = 0, cert = null, key = null, log = null }) {
  root = resolve(root);
  const realRoot = realpathOf(root);
  const cache = new Map();  // path -> { mtime, size, ino, body, gz, etag }

  // What the file holds now: opened once, without following a last link (it was resolved
  // above) and without waiting on a pipe, checked as a regular file on the open descriptor and
  // read through it, so a file replaced meanwhile is read whole or not at all. Null when it is
  // no file (gone, a folder, a pipe).
  async function load(path) {
    let fh;
    try {
      fh = await fsp.open(path, fsConstants.O_RDONLY | fsConstants.O_NOFOLLOW | fsConstants.O_NONBLOCK);
    } catch (e) {
      if (e.code === 'ENOENT' || e.code === 'ENOTDIR' || e.code === 'ELOOP' || e.code === 'EISDIR') return null;
      throw e;
    }
    try {
      const stat = await fh.stat();
      if (!stat.isFile()) return null;
      const hit = cache.get(path);
      if (hit && hit.mtime === stat.mtimeMs && hit.size === stat.size && hit.ino === stat.ino) return hit;
      const body = await fh.readFile();
      const ext = extname(path).toLowerCase();
      const gz = COMPRESSED.has(ext) || body.length < 256 ? null : await gzipAsync(body, { level: 9 });
      const etag = '"' + createHash('sha1').update(body).digest('hex').slice(0, 20) + '"';
      const entry = { mtime: stat.mtimeMs, size: stat.size, ino: stat.ino, body, gz, etag };
      cache.set(path, entry);
      return entry;
    } finally {
      await fh.close();
    }
  }

  function plain(res, status, text) {
    if (res.headersSent) {
      res.destroy();
      return;
    }
    res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
    res.end(text);
  }

  async function respond(req, res) {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' });
      res.end();
      return;
    }
    const asked = fileFor(root, req.url || '/');
    const path = asked && await realFileFor(realRoot, asked);
    const entry = path && await load(path);
    if (!entry) {
      plain(res, 404, 'not found\n');
      if (log) log(`404 ${req.url}`);
      return;
    }
    const ext = extname(path).toLowerCase();
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      // Always revalidated: a new build is seen at once, an unchanged file costs a 304.
      'Cache-Control': 'no-cache',
      ETag: entry.etag,
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (req.headers['if-none-match'] === entry.etag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    const wantsGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    let body = entry.body;
    if (entry.gz && wantsGzip) {
      body = entry.gz;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    if (log) log(`200 ${req.url} ${body.length}`);
  }

  // Every request on its own: whatever goes wrong answers that one request, never the server.
  function handle(req, res) {
    respond(req, res).catch((e) => {
      plain(res, 500, 'the file cannot be read\n');
      if (log) log(`500 ${req.url} ${e.code || e.message}`);
    });
  }

  const server = cert && key
    ? createHttps({ cert: readFileSync(cert), key: readFileSync(key) }, handle)
    : createHttp(handle);
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const a = server.address();
      const shown = a.family === 'IPv6' ? `[${a.address}]` : a.address;
      server.url = `${cert && key ? 'https' : 'http'}://${shown}:${a.port}/`;
      resolvePromise(server);
    });
  });
}

function main() {
  const args = process.argv.slice(2);
  const opts = { root: 'build-web/site', host: '127.0.0.1', port: 8080, cert: null, key: null };
  for (let i = 0; i < args.length; i++) {
    const a = args[i];
    const value = () => {
      if (i + 1 >= args.length) { console.error(`web-serve: ${a} needs a value`); process.exit(2); }
      return args[++i];
    };
    if (a === '--host') opts.host = value();
    else if (a === '--port') opts.port = Number(value());
    else if (a === '--cert') opts.cert = value();
    else if (a === '--key') opts.key = value();
    else if (a === '--log') opts.log = (line) => console.log(line);
    else if (a.startsWith('-')) { console.error(`web-serve: unknown option ${a}`); process.exit(2); }
    else opts.root = a;
  }
  if (!Number.isInteger(opts.port) || opts.port < 0 || opts.port > 65535) {
    console.error('web-serve: --port needs a number 0..65535');
    process.exit(2);
  }
  if (!!opts.cert !== !!opts.key) {
    console.error('web-serve: --cert and --key go together');
    process.exit(2);
  }
  try {
    if (!statSync(join(opts.root, 'index.html')).isFile()) throw new Error();
  } catch (_) {
    console.error(`web-serve: ${opts.root}/index.html is missing: build the site first (tools/web-build.sh)`);
    process.exit(1);
  }
  startServer(opts).then((server) => {
    console.log(`tatami is served from ${opts.root} at ${server.url}`);
    if (opts.host === '0.0.0.0' || opts.host === '::') {
      console.log('(on every address of this machine: use its address on the local network from a phone)');
    }
    console.log('Ctrl+C stops it.');
  }, (e) => {
    console.error(`web-serve: cannot listen on ${opts.host}:${opts.port}: ${e.message}`);
    process.exit(1);
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
