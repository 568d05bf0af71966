// The whole game through Chromium's accessibility tree alone, as a screen-reader player: every
// button is chosen by its accessible name in the tree DevTools gives (Accessibility.getFullAXTree),
// never by a point on the canvas or an object's name, and activated as a screen reader does (a
// click on that node). Each time the player walks back to the front wall by name, opens the hint
// and reads its three layers from the live region; the hint read decides which of the native
// walk's scripts (tatami access-walk: the presses, by name, that do what the hint says) comes
// next, so the order is the game's own. English from New game to the closing screen; a shorter
// run in Japanese, chosen in the settings by name. Prints the activations and the time taken.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch, phonePage, removeProfile, waitForTitle, waitFrames, waitGameTime } from './lib/browser.mjs';
import { ROOT, closeServer, nativeBinary, serveSite } from './lib/site.mjs';

let server;
before(async () => { server = await serveSite(); });
after(async () => { await closeServer(server); });

function nativeWalk(lang, hints) {
  const args = ['access-walk', ...(hints ? [String(hints)] : []), '--lang', lang, '--data', join(ROOT, 'data')];
  return JSON.parse(execFileSync(nativeBinary(), args, { encoding: 'utf8', maxBuffer: 64 << 20 }));
}

// What the accessibility tree holds now: the buttons (name and node), the heading, the live
// region's words.
async function tree(page) {
  const { nodes } = await page.cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const text = (n) => {
    if (!n) return '';
    if (n.role?.value === 'StaticText' || n.role?.value === 'InlineTextBox') return n.name?.value || '';
    return (n.childIds || []).map((c) => byId.get(c)).filter((c) => c?.role?.value !== 'InlineTextBox')
      .map(text).join('');
  };
  const shown = nodes.filter((n) => !n.ignored);
  return {
    buttons: shown.filter((n) => n.role?.value === 'button').map((n) => ({ name: n.name?.value || '', node: n.backendDOMNodeId })),
    heading: shown.find((n) => n.role?.value === 'heading')?.name?.value || '',
    live: text(shown.find((n) => n.role?.value === 'status' && n.name?.value !== 'tatami' && !(n.name?.value || '').startsWith('Loading'))
      ? shown.filter((n) => n.role?.value === 'status').at(-1) : null),
  };
}

class Player {
  constructor(page) {
    this.page = page;
    this.activations = 0;
  }
  // Presses the button of that exact name, once the tree offers it.
  async press(name) {
    const deadline = Date.now() + 20000;
    for (;;) {
      const t = await tree(this.page);
      const b = t.buttons.find((x) => x.name === name);
      if (b) {
        const { object } = await this.page.cdp.send('DOM.resolveNode', { backendNodeId: b.node });
        await this.page.cdp.send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: 'function () { this.click(); }' });
        this.activations++;
        await waitFrames(this.page, 2);  // the tap is taken on the next frame, the list sent at its end
        return;
      }
      if (Date.now() > deadline) {
        throw new Error(`no button "${name}" on "${t.heading}": ${t.buttons.map((x) => x.name).join(' | ')}`);
      }
      await waitFrames(this.page, 2);
    }
  }
  async run(steps) {
    for (const s of steps) {
      if (s.press !== undefined) await this.press(s.press);
      else await waitGameTime(this.page, s.wait);
      await this.closeAdvertisement();
    }
  }
  async closeAdvertisement() {
    const t = await tree(this.page);
    const close = t.buttons.find((b) => b.name === this.adClose);
    if (close) await this.press(this.adClose);
  }
  async heading() { return (await tree(this.page)).heading; }
  async live() { return (await tree(this.page)).live; }
}

// Plays the hints of `walk` in the order the game offers them, reading each from the live region.
async function playByHints(p, walk) {
  const scripts = new Map(walk.hints.map((h) => [h.layers.join('\n'), h.steps]));
  const walls = walk.headings.walls;
  let played = 0;
  while (played < walk.hints.length && (await p.heading()) !== walk.headings.closing) {
    for (let i = 0; i < 12 && !walls.includes(await p.heading()); i++) {
      await p.press(walk.names.back);
      await waitGameTime(p.page, 1.2);
    }
    for (let i = 0; i < 4 && (await p.heading()) !== walk.headings.front; i++) await p.press(walk.names.turn);
    assert.equal(await p.heading(), walk.headings.front, 'back at the front wall');
    await p.press(walk.names.hint);
    const hintHeading = await p.heading();
    const layers = [];
    for (let layer = 0; layer < 3; layer++) {
      let said = await p.live();
      if (said.startsWith(hintHeading + walk.join)) said = said.slice(hintHeading.length + walk.join.length);
      layers.push(said);
      await p.press(layer < 2 ? walk.names.more : walk.names.close);
    }
    const steps = scripts.get(layers.join('\n'));
    assert.ok(steps, `the hint read from the live region is one the walk knows:\n${layers.join('\n')}`);
    await p.run(steps);
    played++;
  }
  return played;
}

async function open(t) {
  const browser = await launch();
  t.after(async () => { await browser.close(); removeProfile(browser.profile); });
  const page = await phonePage(browser);
  await page.cdp.send('Accessibility.enable');
  await page.cdp.send('DOM.enable');
  await page.goto(server.url);
  await waitForTitle(page);
  return page;
}

describe('the game through the accessibility tree', () => {
  test('English: New game to the closing screen by the buttons\' names and the hints\' words', { timeout: 60 * 60 * 1000 }, async (t) => {
    const walk = nativeWalk('en');
    const page = await open(t);
    const p = new Player(page);
    p.adClose = 'close the advertisement';
    const t0 = Date.now();
    assert.equal(await p.heading(), 'Loading');
    await p.run(walk.start);
    const played = await playByHints(p, walk);
    for (let i = 0; i < 40 && (await p.heading()) !== walk.headings.closing; i++) await waitGameTime(page, 0.5);
    assert.equal(await p.heading(), walk.headings.closing);
    assert.ok(played >= 30, `${played} hints`);
    const seconds = (Date.now() - t0) / 1000;
    console.log(`accessibility-tree run (en): ${played} hints, ${p.activations} activations, ${seconds.toFixed(0)} s`);
  });

  test('Japanese, chosen in the settings by name: the first hints', { timeout: 20 * 60 * 1000 }, async (t) => {
    const walk = nativeWalk('ja', 3);
    const page = await open(t);
    const p = new Player(page);
    p.adClose = '広告を閉じる';
    await waitGameTime(page, 5.25);
    await p.press('settings');
    await p.press('language: English');
    assert.equal(await p.heading(), '設定');
    await p.press('設定を閉じる');
    assert.equal(await p.heading(), 'タイトル画面');
    const t0 = Date.now();
    await p.press(walk.start.find((s) => s.press).press);
    await waitGameTime(page, 5);
    await p.closeAdvertisement();
    const played = await playByHints(p, walk);
    assert.equal(played, 3);
    const seconds = (Date.now() - t0) / 1000;
    console.log(`accessibility-tree run (ja): ${played} hints, ${p.activations} activations, ${seconds.toFixed(0)} s`);
  });
});
