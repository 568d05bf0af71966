// The screen in words, for a screen reader (VoiceOver, TalkBack) or the keyboard: a visually
// hidden layer of real HTML over the canvas that mirrors what the game shows now: a heading with
// the view's name and a sentence about it, the clue it shows, the open panel's text, and a button
// for every control that takes a tap now, named for what it is. The game sends each changed list
// (the "tatami-access" event of tatami_pre.js); activating a button asks the game to tap that
// control at its centre through its own hit test, so the list can do nothing a tap could not. A
// live region says what changed ("found: Small key", "the red chest opens", the hint's next layer).
'use strict';

(function () {
  const layer = document.getElementById('access');
  const heading = document.getElementById('access-heading');
  const line = document.getElementById('access-line');
  const clue = document.getElementById('access-clue');
  const panel = document.getElementById('access-panel');
  const list = document.getElementById('access-buttons');
  const live = document.getElementById('access-live');
  let generation = -1;

  function text(el, t) {
    el.textContent = t || '';
    el.hidden = !t;
  }

  window.addEventListener('tatami-access', (e) => {
    const s = e.detail;
    generation = s.generation;
    layer.lang = s.lang;
    text(heading, s.heading);
    text(line, s.line);
    text(clue, s.clue);
    text(panel, s.panel);
    // The buttons are made again from the list: their number is the game's index of each.
    const had = document.activeElement && list.contains(document.activeElement)
      ? document.activeElement.textContent : null;
    list.replaceChildren();
    s.buttons.forEach((name, i) => {
      const li = document.createElement('li');
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = name;
      b.addEventListener('click', () => {
        if (window.tatamiGame) window.tatamiGame.tatamiAccessActivate(generation, i);
      });
      li.appendChild(b);
      list.appendChild(li);
      if (name === had) b.focus({ preventScroll: true });
    });
    if (s.said) {
      // A live region speaks a change of its text: the same words twice must change it too.
      live.textContent = '';
      live.textContent = s.said;
    }
  });
})();
