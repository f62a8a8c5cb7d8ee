// The page around the game: loads the program (zubro.js, with its threads), shows its screen
// scaled by whole pixels, hands it the keys as the window does, and keeps the message area's
// lines as text below the screen. The game runs on a thread of its own; this side only fetches
// what it has drawn and written, once a frame, so the page stays responsive while it computes.
'use strict';

(() => {
  const WIDTH = 640;
  const HEIGHT = 480;
  const EXTENDED = 0x100; // a key without a character: 0x100 | its PC scan code
  const TEXT_SIZE = 13;   // px of the text screen's font at scale 1: 80 columns fit

  const CONTROL_KEYS = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };
  const SCAN_CODES = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77,
    Home: 71, End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68, F12: 134,
  }; // F11 is left to the browser (full screen), as the window keeps it for its own

  const screen = document.getElementById('screen');
  const canvas = document.getElementById('canvas');
  const textScreen = document.getElementById('text-screen');
  const keys = document.getElementById('keys');
  const again = document.getElementById('again');
  const hint = document.getElementById('hint');
  const transcript = document.getElementById('transcript');
  const openLine = document.getElementById('open-line');
  const context = canvas.getContext('2d');
  const image = context.createImageData(WIDTH, HEIGHT);

  let program = null; // the Module, once its runtime is up
  let ended = false;

  // --- the language the game speaks: ?lang= in the address, else the one last chosen with the
  // switch (kept in local storage), else Czech. The game takes it at its start, so a choice on
  // the switch starts it again.

  const LANGUAGES = ['cs', 'en'];
  const LANGUAGE_KEPT = 'zubro-lang';

  function chosenLanguage() {
    const asked = new URLSearchParams(window.location.search).get('lang');
    if (LANGUAGES.includes(asked)) return asked;
    try {
      const kept = window.localStorage.getItem(LANGUAGE_KEPT);
      if (LANGUAGES.includes(kept)) return kept;
    } catch { /* no storage: the default */ }
    return 'cs';
  }

  const language = chosenLanguage();
  document.documentElement.lang = language;

  // The choice is kept, and the page loaded again without a ?lang= that would overrule it.
  function switchTo(choice) {
    const address = new URL(window.location.href);
    address.searchParams.delete('lang');
    try {
      window.localStorage.setItem(LANGUAGE_KEPT, choice);
    } catch {
      address.searchParams.set('lang', choice); // no storage: the address carries the choice
    }
    window.location.assign(address.href);
  }

  for (const button of document.querySelectorAll('#language button')) {
    button.setAttribute('aria-pressed', String(button.dataset.lang === language));
    button.addEventListener('click', () => {
      if (button.dataset.lang !== language) switchTo(button.dataset.lang);
    });
  }

  // --- the screen's size: the largest whole number of device pixels a pixel that fits ---------

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const factor = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / WIDTH,
                                                   window.innerHeight * ratio / HEIGHT)));
    const scale = factor / ratio;
    screen.style.width = `${WIDTH * scale}px`;
    screen.style.height = `${HEIGHT * scale}px`;
    screen.style.setProperty('--text-size', `${TEXT_SIZE * scale}px`);
    document.body.style.setProperty('--screen-height', `${HEIGHT * scale}px`);
  }

  // --- what the program has drawn and written ----------------------------------------------

  // A text from the program's hand-out buffer: one byte a character code.
  function handedOut(length) {
    const start = program._zubro_handed_out();
    const bytes = program.HEAPU8;
    let text = '';
    for (let i = 0; i < length; ++i) text += String.fromCharCode(bytes[start + i]);
    return text;
  }

  function showFrame() {
    const pixels = program._zubro_frame();
    if (pixels === 0) return;
    image.data.set(program.HEAPU8.subarray(pixels, pixels + WIDTH * HEIGHT * 4));
    context.putImageData(image, 0, 0);
  }

  // New lines go above the open one; the panel follows them unless the user has scrolled up.
  function showLines() {
    const atBottom = transcript.scrollTop + transcript.clientHeight >= transcript.scrollHeight - 2;
    const finished = program._zubro_take_lines();
    if (finished > 0) transcript.insertBefore(document.createTextNode(handedOut(finished)), openLine);
    const open = handedOut(program._zubro_open_line());
    if (openLine.textContent !== open) openLine.textContent = open;
    if (atBottom) transcript.scrollTop = transcript.scrollHeight;
  }

  function showTextScreen() {
    const graphics = program._zubro_screen_open() !== 0;
    screen.classList.toggle('text', !graphics);
    if (graphics) return;
    const text = handedOut(program._zubro_text_screen());
    if (textScreen.textContent !== text) textScreen.textContent = text;
  }

  function showEnd() {
    ended = true;
    screen.classList.add('text');
    hint.hidden = true;
    keys.hidden = true;
    again.hidden = false;
    again.focus();
  }

  function repaint() {
    showFrame();
    showLines();
    showTextScreen();
    if (program._zubro_exit_status() >= 0) {
      showEnd();
      return;
    }
    requestAnimationFrame(repaint);
  }

  // --- keys --------------------------------------------------------------------------------

  function send(key) {
    if (program !== null && !ended) program._zubro_key(key);
  }

  function sendBreak() {
    if (program !== null && !ended) program._zubro_break();
  }

  // Ctrl-C copies while text of the panel is selected; otherwise it is a break.
  function panelTextSelected() {
    const selection = document.getSelection();
    return selection !== null && !selection.isCollapsed &&
           transcript.contains(selection.anchorNode);
  }

  function isCtrlBreak(event) {
    return event.key === 'Cancel' || (event.ctrlKey && event.key === 'Pause');
  }

  // The C of the layout; on a layout without Latin letters, the key where C would be, as the
  // browser's own copy takes it.
  function isC(event) {
    if (/^[a-z]$/i.test(event.key)) return event.key.toLowerCase() === 'c';
    return event.code === 'KeyC';
  }

  // Ctrl-Break anywhere on the page.
  window.addEventListener('keydown', (event) => {
    if (!isCtrlBreak(event)) return;
    event.preventDefault();
    sendBreak();
  }, true);

  // Keys without a character are sent here; characters come through the input event below,
  // after the keyboard layout, dead keys and on-screen keyboards have made them.
  keys.addEventListener('keydown', (event) => {
    if (isCtrlBreak(event)) return;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (event.ctrlKey && !altGraph && !event.altKey && isC(event)) {
      if (panelTextSelected()) return;
      event.preventDefault();
      sendBreak();
      return;
    }
    if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return;
    const control = CONTROL_KEYS[event.key];
    const scan = SCAN_CODES[event.key];
    if (control === undefined && scan === undefined) return;
    event.preventDefault();
    send(control !== undefined ? control : EXTENDED | scan);
  });

  // The characters typed, one key each; those beyond the 255 codes of the program are dropped.
  // A character being composed (a dead key, an input method) is taken once it is complete.
  function takeTyped() {
    const text = keys.value;
    keys.value = '';
    for (const character of text) {
      const code = character.codePointAt(0);
      if (code === 10) send(CONTROL_KEYS.Enter);
      else if (code > 0 && code < 256) send(code);
    }
  }

  keys.addEventListener('input', (event) => {
    if (!event.isComposing) takeTyped();
  });
  keys.addEventListener('compositionend', takeTyped);

  keys.addEventListener('focus', () => { hint.hidden = true; });
  keys.addEventListener('blur', () => { hint.hidden = ended; });
  again.addEventListener('click', () => window.location.reload());

  // --- start -------------------------------------------------------------------------------

  function sayOnTextScreen(text) {
    screen.classList.add('text');
    textScreen.textContent = text;
  }

  function start() {
    window.Module = {
      arguments: language === 'cs' ? [] : ['--lang', language],
      onRuntimeInitialized() {
        program = window.Module;
        requestAnimationFrame(repaint);
      },
      onAbort(what) {
        ended = true;
        sayOnTextScreen(`Program spadl: ${what}`);
      },
    };
    const script = document.createElement('script');
    script.src = 'zubro.js';
    document.body.appendChild(script);
  }

  fit();
  window.addEventListener('resize', fit);
  keys.focus();
  // Without cross-origin isolation the service worker is on its way and reloads the page once
  // it is ready. A page it controls, or comes to control, that came without isolation anyway
  // (seen after a reload from outside the page) is reloaded again once the worker is active, a
  // few times at most. Where the worker cannot be (no secure context, a file, no service workers) or does not
  // help, the page says what it needs.
  const NEEDS = 'Hra potrebuje sdilenou pamet: otevrete ji ze serveru pres https:// nebo ' +
                'z localhost, v prohlizeci, ktery povoluje service workery, a pripadne ' +
                'stranku nactete znovu.';
  const SERVICE_WORKER_WAIT_MS = 5000;
  const RELOADS = 'zubro-reloads-for-isolation';
  const MOST_RELOADS = 3;
  const RELOAD_DELAY_MS = 300; // a reload asked for at once, while the worker takes over, is lost

  // Counts a reload in this tab; false once there have been enough.
  function mayReload() {
    try {
      const done = Number(window.sessionStorage.getItem(RELOADS) || 0);
      window.sessionStorage.setItem(RELOADS, String(done + 1));
      return done < MOST_RELOADS;
    } catch {
      return false; // no storage to count in: no reload that could loop
    }
  }

  function forgetReloads() {
    try {
      window.sessionStorage.removeItem(RELOADS);
    } catch { /* nothing counted */ }
  }

  if (window.crossOriginIsolated) {
    forgetReloads();
    start();
  } else if (!window.isSecureContext || window.location.protocol === 'file:' ||
             !('serviceWorker' in navigator)) {
    sayOnTextScreen(NEEDS);
  } else {
    // Loaded anew as a navigation, not a reload: a reload can inherit the bypass of the
    // service worker from the one before.
    const reload = () => setTimeout(() => {
      if (mayReload()) window.location.replace(window.location.href);
    }, RELOAD_DELAY_MS);
    navigator.serviceWorker.ready.then(reload);
    navigator.serviceWorker.addEventListener('controllerchange', reload);
    setTimeout(() => sayOnTextScreen(NEEDS), SERVICE_WORKER_WAIT_MS);
  }
})();
