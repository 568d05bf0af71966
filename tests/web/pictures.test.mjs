// Pictures over a network that fails now and then, in Debian's Chromium as a phone: a picture
// whose download fails is asked again, later and later, until it comes, and is drawn; the page
// tells the player nothing, since nothing is lost.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { PNG } from 'pngjs';
import pixelmatch from 'pixelmatch';
import { launch, phonePage, removeProfile, waitForTitle } from './lib/browser.mjs';
import { ROOT, closeServer, nativeBinary, serveSite } from './lib/site.mjs';

let server;
before(async () => { server = await serveSite(); });
after(async () => { await closeServer(server); });

// The native title's first frame: its loading screen, a picture over the whole canvas.
function nativeTitle(t) {
  const dir = mkdtempSync(join(tmpdir(), 'tatami-native-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const out = join(dir, 'title.png');
  execFileSync(nativeBinary(), ['shot', '--data', join(ROOT, 'data'), 'TitleScene', out],
    { stdio: ['ignore', 'ignore', 'pipe'], timeout: 30000 });
  return PNG.sync.read(readFileSync(out));
}

describe('pictures over a failing network', () => {
  test('a picture whose first downloads fail is fetched again until it arrives, then drawn', async (t) => {
    const ref = nativeTitle(t);
    const browser = await launch();
    t.after(async () => { await browser.close(); removeProfile(browser.profile); });
    const page = await phonePage(browser);
    // The loading screen's picture: the server is busy for its first request, the connection
    // drops for its second, the third gets it.
    const failing = '/pictures/art/title/loading.svg';
    const answers = [(r) => r.respond({ status: 503, contentType: 'text/plain', body: 'busy' }), (r) => r.abort('failed')];
    let asked = 0;
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      if (new URL(r.url()).pathname.endsWith(failing) && asked++ < answers.length) {
        answers[asked - 1](r);
        return;
      }
      r.continue();
    });
    await page.goto(server.url);
    // Drawn whole: nothing pending, the failed picture included (timed out otherwise).
    const s = await waitForTitle(page, 30000);
    // Fetched once more after each failure, at its turn, and no more (never once a frame).
    assert.equal(asked, answers.length + 1, 'the picture\'s requests');
    const retried = page.messages.filter((m) => m.includes('loading.svg') && m.includes('did not arrive'));
    assert.ok(retried.length >= 1, `the console names the failed download: ${JSON.stringify(page.messages)}`);
    t.diagnostic(`drawn whole at ${s.time.toFixed(2)} s of the game's clock; ${retried.join('; ')}`);
    // Still the loading screen (its first 5 s of the game's clock), and it looks as the native one.
    assert.ok(s.time < 5, `the title's loading screen is still on at ${s.time} s`);
    const web = PNG.sync.read(await page.screenshot({ type: 'png' }));
    assert.equal(`${web.width}x${web.height}`, `${ref.width}x${ref.height}`);
    const bad = pixelmatch(web.data, ref.data, null, ref.width, ref.height, { threshold: 0.15 });
    const share = bad / (ref.width * ref.height);
    t.diagnostic(`${(share * 100).toFixed(3)}% of the pixels differ from the native loading screen`);
    assert.ok(share < 0.001, `${(share * 100).toFixed(2)}% of the pixels differ from the native loading screen`);
    // Nothing was lost, so the page says nothing.
    const notice = await page.evaluate(() => (document.getElementById('notice').hidden ? null : document.getElementById('notice-text').textContent));
    assert.equal(notice, null);
  });
});
