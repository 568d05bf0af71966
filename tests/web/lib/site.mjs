// The site under test and the server for it.
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../../tools/web-serve.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

// TATAMI_WEB_SITE, else build-web/site (tools/web-build.sh).
export function siteDir() {
  const dir = process.env.TATAMI_WEB_SITE || join(ROOT, 'build-web', 'site');
  if (!existsSync(join(dir, 'index.html')) || !existsSync(join(dir, 'tatami.js'))) {
    throw new Error(`${dir} holds no built site: run tools/web-build.sh (or set TATAMI_WEB_SITE)`);
  }
  return dir;
}

// The native game, for the pictures the browser's must match.
export function nativeBinary() {
  const bin = process.env.TATAMI_BIN || join(ROOT, 'build', 'tatami');
  if (!existsSync(bin)) throw new Error(`${bin} is missing: build the native game (tools/test.sh) or set TATAMI_BIN`);
  return bin;
}

export function serveSite(options = {}) {
  return startServer({ root: siteDir(), host: '127.0.0.1', port: 0, ...options });
}

export function closeServer(server) {
  return new Promise((r) => {
    server.closeAllConnections?.();
    server.close(() => r());
  });
}
