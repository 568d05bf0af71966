// The game's first screen, drawn by the page: web-site.py puts this file into index.html right
// after the canvas, with window.tatamiFirst, the pictures of the game's first frame (its loading
// screen) and their boxes in the 720 x 1280 canvas, so it runs while the page is still being read,
// before the module's script has come. It draws them in the letterboxed canvas (#first, index.html)
// as soon as they have come (the page's head asks for them first); page.js takes it away once the
// game's own first frame, the same picture, is on the canvas. The words are in the language the
// game last showed here (page.js keeps it), else the game's own default, English.
(function () {
  const screen = window.tatamiFirst, first = document.getElementById('first');
  if (!first || !Array.isArray(screen) || screen.length === 0) return;
  let lang = 'en';
  try { if (localStorage.getItem('tatami-lang') === 'ja') lang = 'ja'; } catch (_) { /* no storage */ }
  const box = document.createElement('div');
  const pct = (v, of) => (100 * v / of) + '%';
  const texts = window.tatamiFirstPictures = {};
  // Fetched as the head's preload asked for them (so that copy is the one used), then drawn.
  const drawn = screen.map((p) => {
    const img = new Image();
    img.alt = '';
    img.style.left = pct(p.left, 720);
    img.style.top = pct(p.top, 1280);
    img.style.width = pct(p.width, 720);
    img.style.height = pct(p.height, 1280);
    box.appendChild(img);
    const name = p.picture.replace(/^text\/en\//, 'text/' + lang + '/');
    const text = fetch('pictures/' + name + '.svg', { mode: 'cors', credentials: 'same-origin' }).then((r) => {
      if (!r.ok) throw new Error(name + ': HTTP ' + r.status);
      return r.text();
    });
    // The game's own drawing of the same picture takes this text instead of fetching it again.
    texts[name] = text;
    return text.then((t) => {
      img.src = URL.createObjectURL(new Blob([t], { type: 'image/svg+xml' }));
      return img.decode();
    });
  });
  Promise.all(drawn).then(() => {
    const notice = document.getElementById('notice');
    // Not once the game has drawn, nor over something the page had to say.
    if (window.tatamiGameDrew || (notice && notice.dataset.said)) return;
    first.appendChild(box);
    first.hidden = false;
    if (notice) notice.hidden = true;
    // The moment that frame is made (the browser measurements read it).
    requestAnimationFrame(() => { window.tatamiFirstFrame = performance.now(); });
  }, () => {});  // a picture that did not come: the notice stays until the game draws
})();
