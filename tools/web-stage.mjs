#!/usr/bin/env node
// The page's last step of the browser build: node tools/web-stage.mjs SITE
//
// tools/web-build.sh runs it once SITE holds the module, the pictures, the page (web/) and
// files.json (web/CONTRACT.md). It rasterises the game's icon (app/tatami.svg) to the 192 and 512
// pixel PNGs the manifest names (and the 180 one an iPhone's home screen takes), adds them to files.json, and fills in the service worker's build
// line: a version that changes whenever any file of the site changes (so a new build is a new
// service worker, which replaces the old cache) and the list of files it stores at install: every
// file of the site.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = dirname(dirname(fileURLToPath(import.meta.url)));

function fail(message) {
  console.error('web-stage: ' + message);
  process.exit(1);
}

const args = process.argv.slice(2);
if (args.length !== 1 || args[0].startsWith('-')) {
  console.error('usage: node tools/web-stage.mjs SITE');
  process.exit(2);
}
const site = args[0];

let files;
try {
  files = JSON.parse(readFileSync(join(site, 'files.json'), 'utf8'));
} catch (e) {
  fail(`${site}/files.json does not read (${e.message}): run tools/web-build.sh`);
}
if (!files || typeof files.version !== 'string' || !Array.isArray(files.files)) {
  fail(`${site}/files.json is not {"version": ..., "files": [...]}`);
}
let template;
try {
  template = readFileSync(join(site, 'sw.js'), 'utf8');
} catch (e) {
  fail(`${site}/sw.js is missing (${e.message}): web/ is copied into the site first`);
}
const line = /^const BUILD = .*$/m;
if (!line.test(template)) fail(`${site}/sw.js has no "const BUILD = ..." line to fill in`);

const hash = createHash('sha256').update(files.version);
const icon = join(root, 'app', 'tatami.svg');
// 192 and 512 for the manifest, 180 for an iPhone's home screen (apple-touch-icon)
for (const size of [180, 192, 512]) {
  const name = `icon-${size}.png`;
  try {
    execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), icon, '-o', join(site, name)],
      { stdio: ['ignore', 'inherit', 'inherit'] });
  } catch (e) {
    fail(`rsvg-convert could not rasterise ${icon} (${e.message}); tools/install-deps.sh web installs it`);
  }
  const bytes = readFileSync(join(site, name));
  hash.update(name).update(bytes);
  files.files = files.files.filter((f) => f.path !== name);
  files.files.push({ path: name, bytes: bytes.length });
}
hash.update(template);
const version = hash.digest('hex').slice(0, 16);

// Everything but the worker itself (the browser keeps that) and the list (read by nobody offline).
const precache = ['./', ...files.files.map((f) => f.path).filter((p) => p !== 'sw.js' && p !== 'files.json')];
files.version = version;
writeFileSync(join(site, 'files.json'), JSON.stringify(files) + '\n');
writeFileSync(join(site, 'sw.js'), template.replace(line, `const BUILD = ${JSON.stringify({ version, precache })};`));
const bytes = files.files.reduce((n, f) => n + (f.bytes || 0), 0);
console.log(`web-stage: build ${version}: the service worker stores ${precache.length} files (${bytes} bytes)`);
