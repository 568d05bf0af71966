// The three engines phones use, each driven from node as one kind of thing (a "tab"), so one smoke
// of the page runs on all of them:
//   chromium  Debian's Chromium through puppeteer-core over the DevTools protocol (lib/browser.mjs)
//   firefox   Firefox ESR through puppeteer-core over WebDriver BiDi, in a window on the X server
//             (so its WebGL is Mesa's software one, as on a phone without a usable GPU)
//   webkit    WebKitGTK's MiniBrowser through its WebDriver (WebKitWebDriver, classic WebDriver,
//             selenium-webdriver): the engine of every browser on an iPhone
// A variant adds switches: "chromium-nowebgl" is Chromium with --disable-webgl, "firefox-nowebgl"
// Firefox with WebGL turned off; without WebGL the game draws with the canvas's 2D context.
//
// Every host name but the loopback one leads nowhere (Chromium's resolver rules; a proxy at a
// closed loopback port for the other two), so a link the game opens never leaves the machine.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { closeSync, existsSync, mkdtempSync, openSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder, Origin } from 'selenium-webdriver';
import {
  CANVAS_H, CANVAS_W, IN_PAGE, PHONE, PUPPETEER_OPTIONS, chromiumPath, keepMessages, launch as launchChromium, phonePage,
  touchDown, touchUp,
} from './browser.mjs';

// A loopback port that nothing listens on: the proxy every other address is sent to.
const DEAD_PROXY = '127.0.0.1:9';

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) if (existsSync(join(dir, name))) return join(dir, name);
  return null;
}

const MINIBROWSER = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser'];

// Which engines this machine has, by name; a missing one says why.
export function available(name) {
  const base = name.split('-')[0];
  if (base === 'chromium') {
    try { chromiumPath(); return null; } catch (e) { return e.message; }
  }
  if (!process.env.DISPLAY) return 'no X display (tools/web-test.sh runs these under xvfb-run)';
  if (base === 'firefox') return onPath('firefox-esr') || onPath('firefox') ? null : 'no firefox-esr (tools/install-deps.sh web)';
  if (base === 'webkit') {
    if (!onPath('WebKitWebDriver')) return 'no WebKitWebDriver (webkit2gtk-driver; tools/install-deps.sh web)';
    return MINIBROWSER.some(existsSync) ? null : 'no MiniBrowser (libwebkit2gtk-4.1-0)';
  }
  return `no engine called ${name}`;
}

export function engineVersion(name) {
  const base = name.split('-')[0];
  const exe = base === 'chromium' ? chromiumPath() : base === 'firefox' ? (onPath('firefox-esr') || onPath('firefox'))
    : 'WebKitWebDriver';
  try {
    if (base === 'webkit') {
      return execFileSync('dpkg-query', ['-W', '-f=WebKitGTK ${Version}', 'webkit2gtk-driver'], { encoding: 'utf8' }).trim();
    }
    return execFileSync(exe, ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
  } catch (_) {
    return 'unknown';
  }
}

// An engine that could not be started on this machine at all (its driver or its first blank page
// never answered): the suite says why and skips it, unless TATAMI_ENGINES names it.
export class EngineUnavailable extends Error {}

// `p`, or an error naming `what` once `ms` have passed: no call to a browser waits without a bound.
export function bounded(p, ms, what) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer in ${ms / 1000} s`)), ms);
  });
  return Promise.race([p, late]).finally(() => clearTimeout(timer));
}

// One line on stderr with the time since the file started, so a log shows where a run waited.
const t0 = Date.now();
export function progress(line) {
  process.stderr.write(`engines +${((Date.now() - t0) / 1000).toFixed(1)} s: ${line}\n`);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

// Waits until `fn` (a function of the page) returns a true value, checked in the page at every
// animation frame (a condition, never a fixed sleep); returns the value. The page may be between
// documents (a reload): then it is asked again.
async function waitIn(tab, fn, args, what, timeout) {
  const until = Date.now() + timeout;
  let last = null;
  const inPage = (src, args, ms) => new Promise((resolve) => {
    const f = (0, eval)(src);
    const t0 = performance.now();
    const check = () => {
      let v;
      try { v = f(...args); } catch (e) { v = null; }
      if (v) resolve({ v });
      else if (performance.now() - t0 > ms) resolve({ last: v === undefined ? null : v });
      else requestAnimationFrame(check);
    };
    check();
  });
  for (;;) {
    try {
      const r = await tab.eval(inPage, `(${fn.toString()})`, args, Math.min(5000, Math.max(0, until - Date.now())));
      if (r && r.v) return r.v;
      last = r && r.last;
    } catch (e) {
      last = e.message;  // between two documents
      await tab.settle();
    }
    if (Date.now() > until) throw new Error(`${tab.engine}: timed out waiting for ${what} (${JSON.stringify(last)})`);
  }
}

// ---- Chromium and Firefox: puppeteer ------------------------------------------------------

class PuppeteerTab {
  constructor(engine, browser, page, profile) {
    Object.assign(this, { engine, browser, page, profile });
  }
  eval(fn, ...args) { return this.page.evaluate(fn, ...args); }
  // after a call that found the page between documents: the next one waits for the new one
  settle() { return this.page.waitForFunction(() => document.readyState !== 'loading', { timeout: 10000 }).catch(() => {}); }
  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  // `opensTab`: the end of the touch opens a tab that hides this one, which then acknowledges no
  // more input, so the end is not waited for.
  async tap(x, y, { opensTab = false } = {}) {
    if (this.page.cdp) {
      await touchDown(this.page, [{ x, y }]);
      const end = touchUp(this.page);
      if (opensTab) end.catch(() => {}); else await end;
    } else {
      await this.page.touchscreen.tap(x, y);
    }
  }
  async screenshot() { return this.page.screenshot({ type: 'png' }); }
  async pages() {
    // a target keeps the address it was opened with where its page shows an error instead
    return this.browser.targets().filter((t) => t.type() === 'page').map((t) => t.url());
  }
  async close() {
    await bounded(this.browser.close(), 20000, `${this.engine}: close`).catch(() => {});
    const proc = this.browser.process();
    if (proc && proc.exitCode === null) proc.kill('SIGKILL');
    rmSync(this.profile, { recursive: true, force: true });
  }
}

async function openChromium(variant) {
  const args = variant === 'chromium-nowebgl' ? ['--disable-webgl', '--disable-3d-apis'] : [];
  const browser = await launchChromium({ args });
  const page = await phonePage(browser);
  return new PuppeteerTab(variant, browser, page, browser.profile);
}

async function openFirefox(variant) {
  const profile = mkdtempSync(join(tmpdir(), 'tatami-firefox-'));
  const [host, port] = DEAD_PROXY.split(':');
  // Sound needs an output: a machine without one gets ALSA's null device, from the home folder
  // Firefox is given (its AudioContext would never leave "suspended" without it).
  writeFileSync(join(profile, '.asoundrc'), 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n');
  const browser = await puppeteer.launch({
    env: { ...process.env, HOME: profile },
    browser: 'firefox',
    executablePath: onPath('firefox-esr') || onPath('firefox'),
    headless: false, dumpio: !!process.env.TATAMI_DUMPIO,
    userDataDir: profile,
    ...PUPPETEER_OPTIONS,
    extraPrefsFirefox: {
      // WebGL where the window has it: Mesa's software rasteriser on a machine without a GPU
      'webgl.force-enabled': variant !== 'firefox-nowebgl',
      'webgl.disabled': variant === 'firefox-nowebgl',
      'media.cubeb.backend': 'alsa',
      // every address but the loopback one goes to a proxy that is not there
      'network.proxy.type': 1,
      'network.proxy.http': host, 'network.proxy.http_port': Number(port),
      'network.proxy.ssl': host, 'network.proxy.ssl_port': Number(port),
      'network.proxy.no_proxies_on': 'localhost, 127.0.0.1',
      'network.proxy.allow_hijacking_localhost': false,
      // the phone's rules for links: a new tab only from a gesture
      'dom.disable_open_during_load': true,
      'browser.link.open_newwindow': 3,
    },
  });
  const [first] = await browser.pages();
  const page = first || await browser.newPage();
  await page.setViewport(PHONE);
  keepMessages(page);
  return new PuppeteerTab(variant, browser, page, profile);
}

// ---- WebKit: classic WebDriver ------------------------------------------------------------

class WebKitTab {
  constructor(driver, service, profile, log) {
    Object.assign(this, { engine: 'webkit', driver, service, profile, log, wedged: null });
    this.page = { messages: [] };
  }
  // Every call to the driver, with a bound; once one goes unanswered the driver is taken as stuck
  // and every later call fails at once, saying which one it was.
  call(what, fn, ms = 75000) {
    if (this.wedged) return Promise.reject(new Error(`webkit stopped answering at ${this.wedged}`));
    return bounded(fn(), ms, `webkit: ${what}`).catch((e) => {
      if (/no answer in/.test(e.message)) {
        this.wedged = what;
        e.message += `\nWebKitWebDriver's log ends:\n${this.logTail()}`;
      }
      throw e;
    });
  }
  logTail() {
    try { return readFileSync(this.log, 'utf8').split('\n').slice(-15).join('\n'); } catch (_) { return '(none)'; }
  }
  // A function and its arguments, run in the page; a promise it returns is waited for.
  eval(fn, ...args) {
    return this.call('a script', () => this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve().then(() => (${fn.toString()}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
         .then((v) => done({ v: v === undefined ? null : v }), (e) => done({ e: String(e && e.stack || e) }));`,
      ...args)).then((r) => { if (r && 'e' in r) throw new Error(r.e); return r.v; });
  }
  settle() {
    return this.call('settling', () => this.driver.wait(() => this.driver.executeScript('return document.readyState !== "loading"')
      .catch(() => false), 10000)).catch(() => {});
  }
  goto(url) { return this.call(`loading ${url}`, () => this.driver.get(url)); }
  reload() { return this.call('a reload', () => this.driver.navigate().refresh()); }
  // WebKitGTK's driver has no touch input: the mouse, which the game takes as the same tap.
  tap(x, y) {
    return this.call('a tap', () => this.driver.actions({ async: true })
      .move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).press().release().perform());
  }
  async screenshot() { return Buffer.from(await this.call('a screenshot', () => this.driver.takeScreenshot()), 'base64'); }
  pages() {
    return this.call('the list of tabs', async () => {
      const out = [];
      const here = await this.driver.getWindowHandle();
      for (const h of await this.driver.getAllWindowHandles()) {
        await this.driver.switchTo().window(h);
        out.push(await this.driver.getCurrentUrl().catch(() => ''));
      }
      await this.driver.switchTo().window(here);
      return out;
    });
  }
  async close() {
    if (!this.wedged) await bounded(this.driver.quit(), 20000, 'webkit: quit').catch(() => {});
    this.service.kill('SIGKILL');
    // MiniBrowser and its web processes are the driver's children: what outlives the driver goes too
    killMarked(this.profile);
    rmSync(this.profile, { recursive: true, force: true });
  }
}

// Every process started with TATAMI_WEBKIT_PROFILE=`profile` in its environment (the driver's
// MiniBrowser and its web processes, which may outlive a driver that stopped answering).
function killMarked(profile) {
  const mark = `TATAMI_WEBKIT_PROFILE=${profile}`;
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      if (readFileSync(`/proc/${pid}/environ`, 'latin1').split('\0').includes(mark)) process.kill(Number(pid), 'SIGKILL');
    } catch (_) { /* gone, or not ours to read */ }
  }
}

// Whether bubblewrap, which WebKitGTK's web processes run in, can make its namespaces here: where it
// cannot, the web process never starts and every page waits forever.
function bubblewrapWorks() {
  const r = spawnSync('bwrap', ['--ro-bind', '/', '/', 'true'], { stdio: 'ignore', timeout: 10000 });
  return r.status === 0;
}

async function openWebKit() {
  const port = await freePort();
  const profile = mkdtempSync(join(tmpdir(), 'tatami-webkit-'));
  // MiniBrowser keeps its data under the XDG folders: a fresh profile is a fresh home for them.
  const env = { ...process.env, XDG_DATA_HOME: join(profile, 'data'), XDG_CACHE_HOME: join(profile, 'cache'),
    XDG_CONFIG_HOME: join(profile, 'config'), TATAMI_WEBKIT_PROFILE: profile };
  if (!bubblewrapWorks()) {
    // (a container that allows no user namespaces: the test browser runs without its sandbox, on
    // the loopback server's pages only)
    progress('webkit: bubblewrap cannot make namespaces here; its web processes run unsandboxed');
    env.WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS = '1';
  }
  const log = join(profile, 'webdriver.log');
  const fd = openSync(log, 'a');
  const service = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', fd, fd], env });
  closeSync(fd);
  const url = `http://127.0.0.1:${port}`;
  const fail = (why) => {
    service.kill('SIGKILL');
    killMarked(profile);
    let tail = '';
    try { tail = readFileSync(log, 'utf8').split('\n').slice(-15).join('\n'); } catch (_) { /* none */ }
    rmSync(profile, { recursive: true, force: true });
    return new EngineUnavailable(`${why}\nWebKitWebDriver's log ends:\n${tail}`);
  };
  let driver = null;
  const until = Date.now() + 120000;
  while (!driver) {
    if (Date.now() > until) throw fail('WebKitWebDriver made no session in 120 s');
    try {
      driver = await bounded(new Builder().usingServer(url).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: MINIBROWSER.find(existsSync), args: ['--automation'] },
        proxy: { proxyType: 'manual', httpProxy: DEAD_PROXY, sslProxy: DEAD_PROXY, noProxy: ['127.0.0.1', 'localhost'] },
      }).build(), Math.max(1000, until - Date.now()), 'a WebKit session');
    } catch (e) {
      if (/no answer in/.test(e.message)) throw fail('WebKitWebDriver made no session in 120 s');
      if (!/ECONNREFUSED/.test(String(e))) throw fail(`WebKitWebDriver refused a session: ${e.message}`);
      await new Promise((r) => setTimeout(r, 50));  // the driver is still starting
    }
  }
  const tab = new WebKitTab(driver, service, profile, log);
  try {
    await tab.call('the timeouts', () => driver.manage().setTimeouts({ script: 60000, pageLoad: 60000 }), 30000);
    // a phone's width: WebKitGTK's window is not narrower than about 450 CSS px
    await tab.call('the window size', () => driver.manage().window().setRect({ width: 450, height: 800 }), 30000);
    // a blank page and one script: a web process that cannot start shows here, not in a test
    await tab.call('a blank page', () => driver.get('about:blank'), 30000);
    await tab.call('a first script', () => driver.executeScript('return 1'), 30000);
  } catch (e) {
    await driver.quit().catch(() => {});
    throw fail(`WebKit started but did not answer (${e.message.split('\n')[0]})`);
  }
  return tab;
}

// Opens `variant` ("chromium", "chromium-nowebgl", "firefox", "firefox-nowebgl", "webkit").
export async function openTab(variant) {
  const base = variant.split('-')[0];
  if (base === 'chromium') return openChromium(variant);
  if (base === 'firefox') return openFirefox(variant);
  return openWebKit();
}

// ---- The game through any tab -------------------------------------------------------------

export function status(tab) {
  return tab.eval(() => (window.tatamiGame ? window.tatamiGame.tatamiStatus() : null));
}

export function waitFor(tab, fn, what, { args = [], timeout = 30000 } = {}) {
  return waitIn(tab, fn, args, what, timeout);
}

export function waitForTitle(tab, timeout = 45000) {
  return waitFor(tab, () => {
    const g = window.tatamiGame;
    const s = g && g.tatamiStatus();
    return s && s.scene === 'TitleScene' && s.picturesPending === 0 ? s : null;
  }, 'the title', { timeout });
}

// The CSS point under canvas point (x, y), from the canvas's box and the letterbox.
export function canvasToPage(tab, x, y) {
  return tab.eval(IN_PAGE.canvasToPage, x, y, CANVAS_W, CANVAS_H);
}

// The save's record as the page's IndexedDB holds it, or null.
export function storedSave(tab) {
  return tab.eval(IN_PAGE.storedSave);
}

// The letterboxed picture on screen in device pixels of a screenshot: {x, y, w, h}.
export function pictureBox(tab) {
  return tab.eval((W, H) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = Math.min(r.width / W, r.height / H);
    const d = devicePixelRatio;
    return { x: Math.round((r.left + (r.width - W * s) / 2) * d), y: Math.round((r.top + (r.height - H * s) / 2) * d),
      w: Math.round(W * s * d), h: Math.round(H * s * d) };
  }, CANVAS_W, CANVAS_H);
}

// Waits until the named control takes a tap and taps its centre; returns the status before it.
export async function tapControl(tab, name, { timeout = 30000, opensTab = false } = {}) {
  const c = await waitFor(tab, (n) => {
    const g = window.tatamiGame;
    const c = g && g.tatamiControl(n);
    return c && c.takes ? c : null;
  }, `${name} to take a tap`, { args: [name], timeout });
  const before = await status(tab);
  const at = await canvasToPage(tab, c.x + c.w / 2, c.y + c.h / 2);
  await tab.tap(at.x, at.y, { opensTab });
  return before;
}
