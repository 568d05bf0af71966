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
import { createHash } from 'node:crypto';
import { createServer as createHttp } from 'node:http';
import { createServer as createHttps } from 'node:https';
import { readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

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

export function startServer({ root, host = '127.0.0.1', port = 0, cert = null, key = null, log = null }) {
  root = resolve(root);
  const cache = new Map();  // path -> { mtime, size, body, gz, etag }

  function load(path, stat) {
    const hit = cache.get(path);
    if (hit && hit.mtime === stat.mtimeMs && hit.size === stat.size) return hit;
    const body = readFileSync(path);
    const ext = extname(path).toLowerCase();
    const gz = COMPRESSED.has(ext) || body.length < 256 ? null : gzipSync(body, { level: 9 });
    const etag = '"' + createHash('sha1').update(body).digest('hex').slice(0, 20) + '"';
    const entry = { mtime: stat.mtimeMs, size: stat.size, body, gz, etag };
    cache.set(path, entry);
    return entry;
  }

  function handle(req, res) {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' });
      res.end();
      return;
    }
    let path = fileFor(root, req.url || '/');
    let stat = null;
    if (path) {
      try {
        stat = statSync(path);
        if (stat.isDirectory()) {
          path = join(path, 'index.html');
          stat = statSync(path);
        }
      } catch (_) {
        stat = null;
      }
    }
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end('not found\n');
      if (log) log(`404 ${req.url}`);
      return;
    }
    const entry = load(path, stat);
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
