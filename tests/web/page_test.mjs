// The site in headless Chromium, served by python's plain static server (no headers of its
// own), as a user would open it: the start screen, the keys and the replies, the panel of message
// lines against the native transcript, a stopped search, the end, and the screen's scaling.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  NATIVE, PORT_LINE_ROWS, asBrowser, clockAside, closeBrowser, forgetKeptGames, launchBrowser,
  openPage, panelText, readPng, run, scratchDir, servePlain, waitForFrames, waitForKeptGame,
  waitForOpenLine, waitForPanel,
} from './support.mjs';

const PROMPT = 'Zadej tah:';
const FAREWELL = '\n\n ZUBRO od Kravla\n\n';

let server;
let browser;

before(async () => {
  server = await servePlain();
  browser = await launchBrowser();
});

after(async () => {
  await closeBrowser(browser);
  server?.close();
});

// A new page with the game started: the start screen drawn and the first prompt waiting.
async function startGame(viewport) {
  const page = await openPage(browser, viewport);
  await forgetKeptGames(page, server.url);
  await page.goto(server.url);
  await waitForOpenLine(page, PROMPT);
  return page;
}

// Types an entry and waits for the next prompt after it.
async function enter(page, keys, { enter = false } = {}) {
  const prompts = (await panelText(page)).split(PROMPT).length - 1;
  await page.keyboard.type(keys);
  if (enter) await page.keyboard.press('Enter');
  await waitForPanel(page, PROMPT, { count: prompts + 1 });
  await waitForOpenLine(page, PROMPT);
}

function exitStatus(page) {
  return page.evaluate(() => window.Module._zubro_exit_status());
}

async function expectFarewell(page) {
  await page.waitForFunction(() => !document.getElementById('again').hidden, { timeout: 30000 });
  assert.equal(await exitStatus(page), 0);
  assert.equal(await page.$eval('#text-screen', (e) => e.textContent), FAREWELL);
  assert.ok(await page.$eval('#screen', (e) => e.classList.contains('text')), 'text screen shown');
}

test('the server sends no isolation headers; the service worker isolates the page', async () => {
  const headers = await new Promise((resolve, reject) => {
    http.get(server.url, (response) => {
      response.resume();
      resolve(response.headers);
    }).on('error', reject);
  });
  assert.equal(headers['cross-origin-opener-policy'], undefined);
  assert.equal(headers['cross-origin-embedder-policy'], undefined);
  const page = await startGame();
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), true);
  await page.close();
});

test('the start screen on the canvas is the native screenshot, pixel for pixel but the port line', async () => {
  const dir = scratchDir('start');
  const png = path.join(dir, 'start.png');
  assert.equal(run(NATIVE, ['--headless', '--screenshot', png], '').status, 0);
  const native = readPng(png);
  fs.rmSync(dir, { recursive: true });
  assert.deepEqual([native.width, native.height], [640, 480]);
  const page = await startGame();
  // The prompt is drawn by the time the panel shows it, and on the canvas a frame later.
  assert.equal(await differingPixels(page, native), 0,
               'pixels that differ from the native screenshot');
  await page.close();
});

test('typed keys get the reply, and the panel is the native transcript', async () => {
  const page = await startGame();
  await enter(page, 'e2e4');
  const reply = await panelText(page);
  assert.match(reply, / PROVEDEN TAH: pE2-E4 /);
  assert.match(reply, /Pocitac zahral: pC7-C5 /);
  await enter(page, 'ZL', { enter: true });
  await enter(page, 'd7d5'); // Black's pawn: refused
  await enter(page, 'BE', { enter: true });
  await page.keyboard.type('EN');
  await page.keyboard.press('Enter');
  await expectFarewell(page);
  const native = run(NATIVE, ['--headless'], 'e2e4ZL\nd7d5BE\nEN\n');
  assert.equal(clockAside(await panelText(page)), clockAside(asBrowser(native.out)));
  await page.close();
});

// The keys e 2 e 4 of a Czech keyboard and e 7 e 5 of a French one, without Shift: the number
// row's keys (by their codes) give the layout's characters, which the game does not read, and
// so their digits; the letters are the layout's.
test('the number row of a Czech or French layout gives its digits without Shift', async () => {
  const page = await startGame();
  await enter(page, 'MZ', { enter: true }); // two players: no search between the moves
  const moves = [
    [['KeyE', 'e'], ['Digit2', '\u011b'], ['KeyE', 'e'], ['Digit4', '\u010d']], // e ě e č
    [['KeyE', 'e'], ['Digit7', '\u00e8'], ['KeyE', 'e'], ['Digit5', '(']], // e è e (
  ];
  for (const keys of moves) {
    const prompts = (await panelText(page)).split(PROMPT).length - 1;
    for (const [code, text] of keys) await page.keyboard.press(code, { text });
    await waitForPanel(page, PROMPT, { count: prompts + 1 });
  }
  const panel = await panelText(page);
  for (const line of ['Zadej tah:e2e4', ' PROVEDEN TAH: pE2-E4 ', 'Zadej tah:e7e5',
                      ' PROVEDEN TAH: pE7-E5 ']) {
    assert.ok(panel.includes(line), `no "${line}" in\n${panel}`);
  }
  await page.close();
});

test('a key during a deep search stops it, and the page stays responsive meanwhile', async () => {
  const page = await startGame();
  await page.keyboard.type('TI');
  await page.keyboard.press('Enter');
  await enter(page, '10', { enter: true });
  await page.keyboard.type('e2e4');
  await waitForPanel(page, 'HLOUBKA=5');
  // The page's own thread is free: frames keep coming while the game computes.
  await waitForFrames(page, 3);
  assert.doesNotMatch(await panelText(page), /Pocitac zahral:/, 'the frames came during the search');
  await page.keyboard.type('x');
  await waitForPanel(page, 'Vypocet prerusen!');
  await waitForOpenLine(page, PROMPT);
  const text = await panelText(page);
  assert.equal(text.split('Pocitac zahral').length, 1, 'no move played after e2e4');
  await enter(page, 'BE', { enter: true }); // the game goes on
  assert.match(await panelText(page), /Oceneni pozice: /);
  await page.close();
});

// Keys typed together reach the game together, as natively: an Escape right after a move's last
// key stops that move's search, even one of depth 1, which ends long before the next key
// event could come.
test('an Escape typed right after a move stops even a short search of that move', async () => {
  const page = await startGame();
  await page.keyboard.type('TI');
  await page.keyboard.press('Enter');
  await enter(page, '1', { enter: true });
  for (let move = 0; move < 3; ++move) {
    await page.keyboard.type(['e2e4', 'd7d5', 'g1f3'][move]); // each side in turn
    await page.keyboard.press('Escape');
    await waitForPanel(page, 'Vypocet prerusen!', { count: move + 1 });
    await waitForOpenLine(page, PROMPT);
  }
  assert.equal((await panelText(page)).split('Pocitac zahral').length, 1, 'no reply played');
  const native = run(NATIVE, ['--headless'], 'TI\n1\ne2e4\x1bd7d5\x1bg1f3\x1bEN\n');
  assert.equal(native.out.split('Vypocet prerusen!').length, 4, 'natively each is stopped');
  await page.close();
});

// Ctrl-C on the screen is a break; after text of the panel has been selected (which takes the
// focus from the screen) it is left to the browser to copy.
test('Ctrl-C and Ctrl-Break end the game with the farewell, and it starts again', async () => {
  for (const key of ['c', 'Pause']) {
    const page = await startGame();
    if (key === 'c') {
      await page.click('#transcript', { clickCount: 3 });
      assert.notEqual(await page.evaluate(() => document.getSelection().toString()), '');
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
      await page.click('#screen');
      await enter(page, 'BE', { enter: true });
      assert.equal(await exitStatus(page), -1, 'Ctrl-C with panel text selected copies');
    }
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
    await expectFarewell(page);
    await page.click('#again');
    await waitForOpenLine(page, PROMPT);
    assert.equal(await exitStatus(page), -1, 'the game again after the reload');
    await page.close();
  }
});

// On a touch device the keys come from the on-screen keyboard, which shows when an editable
// element takes the focus from a tap: the screen is one. Its characters come as text input
// without key presses.
test('a tap on the screen takes the on-screen keyboard\'s characters', async () => {
  const page = await startGame({ width: 700, height: 600, hasTouch: true, isMobile: true });
  await page.evaluate(() => document.activeElement.blur());
  const box = await page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
  for (const character of 'e2e4') await page.keyboard.sendCharacter(character);
  await waitForPanel(page, 'Pocitac zahral');
  await page.close();
});

// The browser's own reload (its button, or F5 elsewhere than on the screen) once came back
// without isolation, the reload bypassing the service worker.
test('the browser\'s reload starts the game again', async () => {
  const page = await startGame();
  for (let i = 0; i < 3; ++i) {
    await page.reload();
    await waitForOpenLine(page, PROMPT, 10000);
    assert.equal(await exitStatus(page), -1);
  }
  await page.close();
});

// The screen is as large as the view allows beside or above the panel (120 px of it at least):
// in whole device pixels a pixel when that keeps 90 % of the size, else at the size itself.
test('the screen is as large as fits with the panel, and follows resizing', async () => {
  const page = await startGame({ width: 1940, height: 1040 });
  const size = () => page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    const screen = box('canvas');
    const column = [...document.getElementById('side').children]
      .filter((part) => part.id !== 'transcript')
      .reduce((height, part) => height + part.getBoundingClientRect().height, 0);
    return { width: screen.width, height: screen.height, column,
             panel: box('transcript').toJSON(), sideways: document.documentElement.scrollWidth >
                                                 document.documentElement.clientWidth };
  });
  const whole = [1280, 960]; // beside the panel, twice: 2 of the 2.17 that would fit
  let got = await size();
  assert.deepEqual([got.width, got.height], whole);
  assert.ok(got.panel.left >= got.width, `the panel beside the screen: ${JSON.stringify(got)}`);
  for (const [width, height] of [[1000, 800], [500, 400], [1940, 1040]]) {
    await page.setViewport({ width, height });
    await page.waitForFunction((w) => window.innerWidth === w, {}, width);
    await waitForFrames(page);
    // A view lower than the screen shows the board alone; the whole screen is a click away.
    if (await page.$eval('#screen', (e) => e.classList.contains('board'))) {
      await page.click('#view-switch');
      await waitForFrames(page);
    }
    got = await size();
    const what = `${width} x ${height}: ${JSON.stringify(got)}`;
    assert.equal(got.sideways, false, what);
    assert.ok(Math.abs(got.width * 3 - got.height * 4) < 1, what);
    if (width === 1940) {
      assert.deepEqual([got.width, got.height], whole, what);
      continue;
    }
    // Below: the screen, the controls and commands and 120 px of panel fill the height; no whole factor
    // comes within 90 % here.
    assert.ok(Math.abs(got.height + got.column + 120 - height) < 1, what);
    assert.ok(got.panel.top >= got.height && got.panel.bottom <= height + 0.5, what);
  }
  assert.equal(await page.$eval('#canvas', (c) => getComputedStyle(c).imageRendering),
               'pixelated');
  await page.close();
});

// The canvas's pixels that differ from a native screenshot's, once the page has drawn it, but for
// the banner's line that names the platform: there the canvas must have its own line drawn (the
// banner's dark grey, 0x555555), which counts as a difference until it is.
async function differingPixels(page, native) {
  let differing = -1;
  for (let attempt = 0; attempt < 300 && differing !== 0; ++attempt) {
    if (attempt > 0) await new Promise((resolve) => setTimeout(resolve, 100));
    differing = await page.evaluate((expected, rows) => {
      const canvas = document.getElementById('canvas');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0, portLine = false;
      for (let i = 0; i < expected.length; ++i) {
        const rgb = (pixels[4 * i] << 16) | (pixels[4 * i + 1] << 8) | pixels[4 * i + 2];
        const y = Math.floor(i / canvas.width);
        if (y >= rows.first && y < rows.end) portLine = portLine || rgb === 0x555555;
        else if (rgb !== expected[i] || pixels[4 * i + 3] !== 255) ++count;
      }
      return count + (portLine ? 0 : 1);
    }, Array.from(native.rgb), PORT_LINE_ROWS);
  }
  return differing;
}

function pressedLanguage(page) {
  return page.$eval('#language [aria-pressed="true"]', (button) => button.dataset.lang);
}

test('?lang=en and the language switch start the game in English, and the switch is kept', async () => {
  const PROMPT_EN = 'Your move:';
  const dir = scratchDir('english');
  const png = path.join(dir, 'en.png');
  assert.equal(run(NATIVE, ['--headless', '--lang', 'en', '--screenshot', png], '').status, 0);
  const native = readPng(png);
  fs.rmSync(dir, { recursive: true });
  const page = await openPage(browser);
  await forgetKeptGames(page, server.url);
  try {
    await page.goto(`${server.url}?lang=en`);
    await waitForOpenLine(page, PROMPT_EN);
    assert.equal(await differingPixels(page, native), 0, 'pixels unlike --lang en');
    assert.equal(await pressedLanguage(page), 'en');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    const pageTexts = () => page.evaluate(() => [
      document.getElementById('again').textContent,
      document.getElementById('keys').getAttribute('aria-label'),
      document.querySelector('#chooser [data-piece="knight"]').textContent,
    ]);
    assert.deepEqual(await pageTexts(), ['Play again', 'The game\'s keyboard', 'Knight']);
    await page.keyboard.type('e2e4');
    await waitForPanel(page, PROMPT_EN, { count: 2 });
    await waitForOpenLine(page, PROMPT_EN);
    const nativeReply = run(NATIVE, ['--headless', '--lang', 'en'], 'e2e4').out;
    assert.equal(clockAside(await panelText(page)).trimEnd(),
                 clockAside(asBrowser(nativeReply)).trimEnd());

    // The switch starts the game again in the other language, and the page keeps that choice.
    await Promise.all([page.waitForNavigation(), page.click('#language [data-lang="cs"]')]);
    await waitForOpenLine(page, PROMPT);
    assert.equal(new URL(page.url()).searchParams.get('lang'), null);
    assert.equal(await pressedLanguage(page), 'cs');
    assert.deepEqual(await pageTexts(), ['Hrat znovu', 'Klavesnice hry', 'Jezdec']);
    await Promise.all([page.waitForNavigation(), page.click('#language [data-lang="en"]')]);
    await waitForOpenLine(page, PROMPT_EN);
    await page.goto(server.url);
    await waitForOpenLine(page, PROMPT_EN);
    assert.equal(await pressedLanguage(page), 'en');
    // An address that names a language overrules the one kept.
    await page.goto(`${server.url}?lang=cs`);
    await waitForOpenLine(page, PROMPT);
  } finally {
    await page.evaluate(() => window.localStorage.removeItem('zubro-lang')).catch(() => {});
    await page.close();
  }
});

// The canvas as the page drew it, as a data URL: equal pictures, equal texts.
function canvasPicture(page) {
  return page.$eval('#canvas', (canvas) => canvas.toDataURL());
}

// The game in progress survives what used to throw it away: a reload, the language switch and
// the end of the program (Play again) come back to it, the same screen, the same lines in the
// panel and the same next search as the unbroken game; its record downloads with every move.
test('the game is kept: a reload, the language switch and Play again come back to it', async () => {
  const page = await startGame();
  try {
    await enter(page, 'e2e4');
    await waitForKeptGame(page);
    const picture = await canvasPicture(page);
    const panel = await panelText(page);
    await page.reload();
    await waitForOpenLine(page, PROMPT);
    assert.equal(await canvasPicture(page), picture, 'the screen after the reload');
    assert.ok(panel.endsWith(await panelText(page)), 'the lines shown again are the last ones');
    assert.match(await panelText(page), /Pocitac zahral: pC7-C5 /);
    assert.doesNotMatch(await panelText(page), /ZUBRO \(Kvintal\)/, 'no new game');

    // The record: the game played so far, as the PGN control downloads it.
    const dir = scratchDir('kept-record');
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
    await page.click('#save-record');
    const file = path.join(dir, 'zubro.pgn');
    for (let i = 0; i < 300 && !fs.existsSync(file); ++i)
      await new Promise((resolve) => setTimeout(resolve, 100));
    assert.match(fs.readFileSync(file, 'latin1'), /\n\n1\. e4 c5 \*\n/);
    fs.rmSync(dir, { recursive: true });

    // In English, the same game goes on: its next search is the unbroken game's.
    await Promise.all([page.waitForNavigation(), page.click('#language [data-lang="en"]')]);
    await waitForOpenLine(page, 'Your move:');
    assert.match(await panelText(page), /Pocitac zahral: pC7-C5 /);
    await page.keyboard.type('d2d4');
    await waitForPanel(page, 'Your move:', { count: 2 });
    await waitForOpenLine(page, 'Your move:');
    const unbroken = run(NATIVE, ['--headless', '--lang', 'en'], 'e2e4d2d4').out;
    const tail = (text) => clockAside(text.slice(text.indexOf('Your move:d2d4'))).trimEnd();
    assert.equal(tail(await panelText(page)), tail(unbroken));
    await waitForKeptGame(page);

    // The end, and Play again: the game once more, where it was left.
    await page.keyboard.type('EN');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('again').hidden, { timeout: 30000 });
    await page.click('#again');
    await waitForOpenLine(page, 'Your move:');
    assert.equal(await exitStatus(page), -1);
    assert.match(await panelText(page), /Computer played: pC5xD4 /);
  } finally {
    await page.evaluate(() => window.localStorage.removeItem('zubro-lang')).catch(() => {});
    await page.close();
  }
});

// Reloads at random moments between the moves: the panel after the last one, with the moves
// played since, is the end of the unbroken game's transcript, line for line.
test('a game broken off by reloads goes on as the unbroken game', async () => {
  const moves = ['e2e4', 'd2d4', 'd1d4', 'g1f3'];
  let seed = 28; // mulberry32: the same moments in every run
  const random = () => {
    seed = (seed + 0x6D2B79F5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const page = await startGame();
  try {
    let reloads = 0;
    for (const move of moves) {
      await enter(page, move);
      if (random() < 0.5) continue;
      await waitForKeptGame(page);
      await page.reload();
      await waitForOpenLine(page, PROMPT);
      ++reloads;
    }
    const unbroken = clockAside(asBrowser(run(NATIVE, ['--headless'], moves.join('')).out))
      .trimEnd();
    const panel = clockAside(await panelText(page)).trimEnd();
    assert.ok(reloads > 0);
    assert.ok(unbroken.endsWith(`\n${panel}`), `after ${reloads} reloads:\n${panel}`);
  } finally {
    await page.close();
  }
});

// A stored game the program refuses (another build's, a damaged one) does not lock the page
// out: the reason is said, the game is set aside in the storage unchanged, and Play again
// begins a new game.
test('a stored game the program refuses is set aside, and a new game begins', async () => {
  const page = await startGame();
  try {
    await enter(page, 'e2e4');
    await waitForKeptGame(page);
    const stored = (name) => page.evaluate((key) => new Promise((resolve) => {
      const request = window.indexedDB.open('zubro');
      request.onsuccess = () => {
        const get = request.result.transaction('files').objectStore('files').get(key);
        get.onsuccess = () => resolve(get.result ? Array.from(get.result) : null);
      };
    }), name);
    const damaged = await page.evaluate(() => new Promise((resolve) => {
      const request = window.indexedDB.open('zubro');
      request.onsuccess = () => {
        const transaction = request.result.transaction('files', 'readwrite');
        const store = transaction.objectStore('files');
        const get = store.get('/zubro.sav');
        get.onsuccess = () => {
          get.result[5000] ^= 1;
          store.put(get.result, '/zubro.sav');
          transaction.oncomplete = () => resolve(Array.from(get.result));
        };
      };
    }));
    await page.reload();
    await page.waitForFunction(() => !document.getElementById('again').hidden, { timeout: 30000 });
    assert.match(await page.$eval('#text-screen', (e) => e.textContent),
                 /^Ulozenou partii nelze nacist.*\n\(it is damaged \(its checksum does not match\)\)$/s);
    await page.click('#again');
    await waitForOpenLine(page, PROMPT);
    assert.match(await panelText(page), /^ZUBRO \(Kvintal\) SACHOVY PROGRAM/);
    assert.deepEqual(await stored('/zubro.sav.refused'), damaged);
  } finally {
    await page.close();
  }
});
