// The page around the game: loads the program, shows its screen as large as the visible viewport
// allows beside or above the panel of message lines, hands it the keys as the window does, turns
// presses on the board into the keys of a move, and gives out the game record.
//
// Two builds of the program: with threads (zubro.js), where the page is cross-origin isolated
// and so has shared memory; without (zubro-single.js, everything in one file) everywhere else,
// also in the offline file, where it is part of the page itself. Either way this side only
// fetches what the game has drawn and written, once a frame.
'use strict';

(() => {
  const WIDTH = 640;
  const HEIGHT = 480;
  const EXTENDED = 0x100; // a key without a character: 0x100 | its PC scan code
  const TEXT_SIZE = 13;   // px of the text screen's font at scale 1: 80 columns fit
  const SQUARE = 20;      // a board square in the picture's pixels

  // The page's own words, Czech and English side by side; the page speaks the game's language.
  const TEXTS = {
    keys:        ['Klavesnice hry', 'The game\'s keyboard'],
    lines:       ['Radky zprav', 'Message lines'],
    hint:        ['Klepnete na obrazovku a piste.', 'Tap the screen and type.'],
    again:       ['Hrat znovu', 'Play again'],
    save_record: ['PGN', 'PGN'],
    copy_record: ['Kopirovat', 'Copy'],
    copied:      ['PGN zkopirovano', 'PGN copied'],
    offline:     ['Hrat offline', 'Play offline'],
    no_shared:   ['Bez sdilene pameti: hra bezi bez vlaken, pomaleji.',
                  'No shared memory: the game runs without threads, slower.'],
    crashed:     ['Program spadl', 'The program crashed'],
    keyboard:    ['Klavesnice', 'Keyboard'],
    queen:       ['Dama', 'Queen'],
    rook:        ['Vez', 'Rook'],
    bishop:      ['Strelec', 'Bishop'],
    knight:      ['Jezdec', 'Knight'],
  };

  function say(name) {
    const [czech, english] = TEXTS[name];
    return language === 'en' ? english : czech;
  }

  const CONTROL_KEYS = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };
  const SCAN_CODES = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77,
    Home: 71, End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68, F12: 134,
  }; // F11 is left to the browser (full screen), as the window keeps it for its own

  // The key bar: the ten commands (each with its Enter), the digits, the letters of moves and of
  // the position editor's entries and answers, and the editing keys.
  const COMMANDS = ['AN', 'EN', 'PB', 'SP', 'ZL', 'TI', 'MZ', 'ZU', 'BE', 'BD'];
  const BAR_KEYS = [...'1234567890', ...'ABCDEFGH.', ...'JKLNPQRSTVWY'];

  const page = document.getElementById('page');
  const screen = document.getElementById('screen');
  const canvas = document.getElementById('canvas');
  const mark = document.getElementById('mark');
  const chooser = document.getElementById('chooser');
  const textScreen = document.getElementById('text-screen');
  const keys = document.getElementById('keys');
  const again = document.getElementById('again');
  const hint = document.getElementById('hint');
  const side = document.getElementById('side');
  const controls = document.getElementById('controls');
  const note = document.getElementById('note');
  const transcript = document.getElementById('transcript');
  const openLine = document.getElementById('open-line');
  const keybar = document.getElementById('keybar');
  const context = canvas.getContext('2d');
  const image = context.createImageData(WIDTH, HEIGHT);
  const offline = document.documentElement.hasAttribute('data-offline');

  let program = null; // the Module, once its runtime is up
  let ended = false;
  let scale = 1;      // CSS px a pixel of the picture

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

  // The fifth key of a promotion move in each language: any key but the three others makes a
  // queen.
  const PROMOTION_KEYS = {
    cs: { queen: 'D', rook: 'T', bishop: 'L', knight: 'S' },
    en: { queen: 'Q', rook: 'R', bishop: 'B', knight: 'N' },
  };

  for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = say(element.dataset.text);
  for (const element of document.querySelectorAll('[data-label]'))
    element.setAttribute('aria-label', say(element.dataset.label));

  // --- the screen's size ---------------------------------------------------------------------
  // The visible viewport (not innerWidth, which a screen too wide widens). The screen goes beside
  // the column or above it, whichever lets it be larger, the column keeping PANEL_LEAST px of
  // message lines in view. Whole device pixels a pixel when that keeps 90 % of the largest size
  // that fits; otherwise that size, nearest-neighbour.

  const PANEL_LEAST = 120;  // CSS px of message lines always in view
  const SIDE_LEAST = 260;   // the narrowest column beside the screen
  const WHOLE_ENOUGH = 0.9;

  function viewport() {
    const root = document.documentElement;
    const visual = window.visualViewport;
    if (!visual) return { width: root.clientWidth, height: root.clientHeight };
    return { width: Math.min(root.clientWidth, visual.width * visual.scale),
             height: visual.height * visual.scale };
  }

  function largest(width, height) {
    return width > 0 && height > 0 ? Math.min(width / WIDTH, height / HEIGHT) : 0;
  }

  function sharp(fit) {
    const ratio = window.devicePixelRatio || 1;
    const whole = Math.floor(fit * ratio);
    return whole >= 1 && whole / ratio >= WHOLE_ENOUGH * fit ? whole / ratio : fit;
  }

  // Twice: where the column goes decides how its controls wrap, and so its height.
  function fit() {
    layOut();
    layOut();
  }

  function layOut() {
    const view = viewport();
    const column = controls.offsetHeight + (keybar.hidden ? 0 : keybar.offsetHeight);
    const below = largest(view.width, view.height - PANEL_LEAST - column);
    const beside = view.height - column >= PANEL_LEAST
      ? largest(view.width - SIDE_LEAST, view.height) : 0;
    const besideWins = beside > below;
    scale = sharp(Math.max(besideWins ? beside : below, 0.1));
    const screenWidth = WIDTH * scale;
    const screenHeight = HEIGHT * scale;
    page.classList.toggle('below', !besideWins);
    screen.style.width = `${screenWidth}px`;
    screen.style.height = `${screenHeight}px`;
    screen.style.setProperty('--text-size', `${TEXT_SIZE * scale}px`);
    side.style.width = `${besideWins ? view.width - screenWidth : view.width}px`;
    const panel = (besideWins ? view.height : view.height - screenHeight) - column;
    transcript.style.height = `${Math.max(PANEL_LEAST, Math.floor(panel))}px`;
    transcript.scrollTop = transcript.scrollHeight;
    placeMark(lastMark);
  }

  // --- what the program has drawn and written ----------------------------------------------

  // A text at an address of the program's memory: one byte a character code.
  function textAt(start, length) {
    const bytes = program.HEAPU8;
    let text = '';
    for (let i = 0; i < length; ++i) text += String.fromCharCode(bytes[start + i]);
    return text;
  }

  function handedOut(length) {
    return textAt(program._zubro_handed_out(), length);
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

  // The square marked for a move, and the chooser of a promotion piece beside the board.
  let lastMark = -1;

  function placeMark(at) {
    lastMark = at;
    mark.hidden = at < 0;
    if (at < 0) return;
    const x = at % WIDTH;
    const y = Math.floor(at / WIDTH);
    Object.assign(mark.style, { left: `${x * scale}px`, top: `${y * scale}px`,
                                width: `${SQUARE * scale}px`, height: `${SQUARE * scale}px` });
  }

  const AWAITING_PROMOTION = 2;

  function showBoardHelp() {
    const at = program._zubro_marked();
    if (at !== lastMark) placeMark(at);
    const promotion = program._zubro_awaiting() === AWAITING_PROMOTION;
    if (chooser.hidden === promotion) {
      chooser.hidden = !promotion;
      chooser.style.left = `${190 * scale}px`;
      chooser.style.top = `${110 * scale}px`;
    }
  }

  function showEnd() {
    ended = true;
    screen.classList.add('text');
    hint.hidden = true;
    keys.hidden = true;
    chooser.hidden = true;
    again.hidden = false;
    again.focus();
  }

  function repaint() {
    showFrame();
    showLines();
    showTextScreen();
    showBoardHelp();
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

  function sendText(text) {
    for (const character of text) send(character.charCodeAt(0));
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

  // Ctrl-Break anywhere on the page; and a key of a real keyboard hides the key bar.
  window.addEventListener('keydown', (event) => {
    if (event.key !== 'Unidentified' && event.key !== 'Process') keyboardSeen();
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

  // --- the board by mouse and touch --------------------------------------------------------
  // Presses and releases go to the program in the picture's pixels; it knows whether the game
  // waits for a move and which square is marked. A drag ends where the pointer is let go.

  function pictureAt(event) {
    const box = screen.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) / scale),
            Math.floor((event.clientY - box.top) / scale)];
  }

  keys.addEventListener('pointerdown', (event) => {
    if (program === null || ended || event.button !== 0) return;
    if (keys.setPointerCapture) keys.setPointerCapture(event.pointerId);
    program._zubro_pointer(1, ...pictureAt(event));
    showBoardHelp();
  });
  keys.addEventListener('pointerup', (event) => {
    if (program === null || ended || event.button !== 0) return;
    program._zubro_pointer(0, ...pictureAt(event));
    showBoardHelp();
  });

  for (const button of chooser.querySelectorAll('button')) {
    button.addEventListener('click', () => {
      sendText(PROMOTION_KEYS[language][button.dataset.piece]);
      chooser.hidden = true;
      keys.focus();
    });
  }

  // --- the key bar, on touch screens until a keyboard is used -------------------------------

  function barButton(label, press, wide = 1) {
    const button = document.createElement('button');
    button.textContent = label;
    button.title = label;
    if (wide > 1) button.style.gridColumn = `span ${wide}`;
    // Pressed without taking the focus, so that no on-screen keyboard comes up.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', press);
    keybar.appendChild(button);
  }

  for (const command of COMMANDS) barButton(command, () => { sendText(command); send(13); });
  for (const key of BAR_KEYS) barButton(key, () => sendText(key));
  barButton('Esc', () => send(CONTROL_KEYS.Escape));
  barButton('\u232b', () => send(CONTROL_KEYS.Backspace), 2);
  barButton('Enter', () => send(CONTROL_KEYS.Enter), 3);
  barButton('\u2328', () => { // the device's own keyboard after all
    keys.removeAttribute('inputmode');
    keys.blur();
    keys.focus();
  }, 3);
  keybar.lastChild.title = say('keyboard');

  const touchScreen = window.matchMedia('(pointer: coarse)').matches;
  let keyboardUsed = false;

  function showKeyBar(shown) {
    if (keybar.hidden === !shown) return;
    keybar.hidden = !shown;
    // With the bar, a tap on the screen is a press on the board, not a call for the keyboard.
    if (shown) keys.setAttribute('inputmode', 'none');
    else keys.removeAttribute('inputmode');
    fit();
  }

  function keyboardSeen() {
    if (keyboardUsed) return;
    keyboardUsed = true;
    showKeyBar(false);
  }

  // --- the game record ---------------------------------------------------------------------

  function recordText() {
    if (program === null) return '';
    const length = program._zubro_game_record();
    return textAt(program._zubro_record_text(), length);
  }

  document.getElementById('save-record').addEventListener('click', () => {
    const bytes = Uint8Array.from(recordText(), (c) => c.charCodeAt(0));
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/x-chess-pgn' }));
    link.download = 'zubro.pgn';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    keys.focus();
  });

  // The clipboard of the browser where it gives one; else the old way, through a selection.
  document.getElementById('copy-record').addEventListener('click', async () => {
    const text = recordText();
    let copied = false;
    try {
      await navigator.clipboard.writeText(text);
      copied = true;
    } catch {
      const area = document.createElement('textarea');
      area.value = text;
      document.body.appendChild(area);
      area.select();
      copied = document.execCommand('copy');
      area.remove();
    }
    if (copied) note.textContent = say('copied');
    keys.focus();
  });

  // --- start -------------------------------------------------------------------------------

  const RECORD_FILE = '/zubro.pgn'; // in the program's memory: the session's games

  function sayOnTextScreen(text) {
    screen.classList.add('text');
    textScreen.textContent = text;
  }

  let started = false;

  // Loads the program (the build given, or the one in the page itself when src is null).
  function start(src) {
    if (started) return;
    started = true;
    if (src !== 'zubro.js') note.textContent = say('no_shared');
    window.Module = {
      arguments: ['--pgn', RECORD_FILE, ...(language === 'cs' ? [] : ['--lang', language])],
      onRuntimeInitialized() {
        program = window.Module;
        requestAnimationFrame(repaint);
      },
      onAbort(what) {
        ended = true;
        sayOnTextScreen(`${say('crashed')}: ${what}`);
      },
    };
    if (src === null) return;
    const script = document.createElement('script');
    script.src = src;
    document.body.appendChild(script);
  }

  showKeyBar(touchScreen);
  fit();
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  keys.focus();

  if (offline) {
    document.getElementById('offline').hidden = true;
    start(null);
    return;
  }

  // Shared memory needs cross-origin isolation, which the service worker gives a page of a host
  // that does not send the headers itself. Once it is ready the page is loaded once more, now
  // through it; where it cannot be, does not answer soon or did not help after that one
  // reload, the game starts without threads.
  const RELOADED = 'zubro-reloaded-for-isolation';
  const SERVICE_WORKER_WAIT_MS = 4000;
  const RELOAD_DELAY_MS = 300; // a reload asked for at once, while the worker takes over, is lost

  function reloadedBefore() {
    try {
      if (window.sessionStorage.getItem(RELOADED) !== null) return true;
      window.sessionStorage.setItem(RELOADED, '1');
      return false;
    } catch {
      return true; // no storage to count in: no reload that could loop
    }
  }

  function forgetReload() {
    try {
      window.sessionStorage.removeItem(RELOADED);
    } catch { /* nothing counted */ }
  }

  const startUnthreaded = () => start('zubro-single.js');

  if (window.crossOriginIsolated) {
    forgetReload();
    start('zubro.js');
  } else if (!window.isSecureContext || !('serviceWorker' in navigator)) {
    startUnthreaded();
  } else {
    setTimeout(startUnthreaded, SERVICE_WORKER_WAIT_MS);
    navigator.serviceWorker.register('isolation_worker.js')
      .then(() => navigator.serviceWorker.ready)
      .then(() => {
        if (started || reloadedBefore()) {
          startUnthreaded();
          return;
        }
        // Loaded anew as a navigation, not a reload: a reload can inherit the bypass of the
        // service worker from the one before.
        setTimeout(() => window.location.replace(window.location.href), RELOAD_DELAY_MS);
      })
      .catch(startUnthreaded);
  }
})();
