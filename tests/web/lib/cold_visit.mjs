// A first visit as the browser's measurements make it (tests/web/measure.mjs, bench/web_compare.mjs):
// a fresh headless Chromium on a fresh profile, the phone's tab with its cache off and, where
// given, DevTools' emulation of a network; the bytes over the wire (DevTools' encoded lengths,
// headers included) counted from the navigation's start until the moment the caller waits for.
import { launch, phonePage, removeProfile } from './browser.mjs';

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Navigates to `url` and counts what arrives until `until(page)` resolves; then `after(page,
// browser)` may go on with the same tab (its own waits are not counted), and the browser is closed
// and its profile removed. Resolves to { at: what until gave, bytes, files: [{ url: path, bytes }] }
// with the fields of what `after` resolved to.
export async function coldVisit(url, network, until, after = async () => ({})) {
  const browser = await launch();
  try {
    const page = await phonePage(browser);
    const cdp = page.cdp;
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (network) await cdp.send('Network.emulateNetworkConditions', network);
    const bytes = new Map();
    const urls = new Map();
    let counting = true;
    cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
    cdp.on('Network.loadingFinished', (e) => { if (counting) bytes.set(e.requestId, e.encodedDataLength); });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const at = await until(page);
    counting = false;
    const files = [...bytes].map(([id, n]) => ({ url: new URL(urls.get(id)).pathname, bytes: n }));
    return { at, bytes: files.reduce((a, f) => a + f.bytes, 0), files, ...(await after(page, browser)) };
  } finally {
    await browser.close();
    removeProfile(browser.profile);
  }
}
