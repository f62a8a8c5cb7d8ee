// The page around the screen, in headless Chromium: the commands as buttons, what a screen
// reader finds (the panel as a live log, the computer's move said, the position as text, a name
// for every control), the game by keyboard alone, the moves listed with the last one framed, the
// end of a game, and the board alone, enlarged, on a phone.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import {
  NATIVE, SITE, forgetKeptGames, openPage, panelText, readPng, run, scratchDir, siteAndBrowser,
  waitForFrames, waitForOpenLine, waitForPanel,
} from './support.mjs';

const PROMPT = 'Zadej tah:';
const BOARD_SIZE = 181; // the board with its frame and coordinates, from the picture's corner
const OFFLINE = `file://${path.join(SITE, 'zubro-offline.html')}`;

const shared = siteAndBrowser();

async function startGame(viewport, query = '', prompt = PROMPT) {
  const page = await openPage(shared.browser, viewport);
  await forgetKeptGames(page, shared.server.url);
  await page.goto(`${shared.server.url}${query}`);
  await waitForOpenLine(page, prompt);
  return page;
}

// Waits for the next prompt after whatever was just sent.
async function nextPrompt(page, prompts, prompt = PROMPT) {
  await waitForPanel(page, prompt, { count: prompts + 1 });
  await waitForOpenLine(page, prompt);
}

const promptsSoFar = async (page) => (await panelText(page)).split(PROMPT).length - 1;

// The accessibility tree as Chromium gives it to screen readers: each node's role, name, live
// setting and the text of everything under it.
async function accessibilityTree(page) {
  const session = await page.createCDPSession();
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const textUnder = (node) => (node.role?.value === 'StaticText' ? node.name?.value ?? '' : '') +
    (node.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).map(textUnder).join('');
  return nodes.filter((node) => !node.ignored).map((node) => ({
    role: node.role?.value,
    name: node.name?.value ?? '',
    live: node.properties?.find((p) => p.name === 'live')?.value.value,
    text: textUnder(node),
  }));
}

// On a touch screen the key bar has the commands among its keys, and stands in for this bar
// until a real keyboard is used.
test('the command bar types each command with its Enter, on a desktop and a touch screen',
     async () => {
  for (const viewport of [{ width: 1366, height: 768 },
                          { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true,
                            isMobile: true }]) {
    const page = await startGame(viewport);
    const barsShown = () => page.evaluate(() => ['commands', 'keybar']
      .map((id) => !document.getElementById(id).hidden));
    if (viewport.hasTouch) {
      assert.deepEqual(await barsShown(), [false, true]);
      await page.keyboard.press('Shift');
    }
    assert.deepEqual(await barsShown(), [true, false]);
    const labels = await page.$$eval('#commands button', (all) => all.map((b) => b.textContent));
    assert.deepEqual(labels, ['AN nova partie', 'SP pocitac hraj', 'ZU vratit tah', 'TI hloubka',
                              'MZ 2 hraci', 'ZL mozne tahy', 'BE oceneni']);
    const press = async (command) => {
      const prompts = await promptsSoFar(page);
      const button = await page.$(`#commands button[data-command="${command}"]`);
      if (viewport.hasTouch) await button.tap();
      else await button.click();
      await nextPrompt(page, prompts);
    };
    await press('BE');
    await press('SP'); // the computer plays White's move
    await press('ZU');
    await press('MZ');
    const text = await panelText(page);
    for (const line of ['Zadej tah:BE\nOceneni pozice: ', 'Zadej tah:SP\n', 'Pocitac zahral: ',
                        'Zadej tah:ZU\n', 'Zadej tah:MZ\nHRAC - HRAC aktivovano\n']) {
      assert.ok(text.includes(line), `${JSON.stringify(line)} in the panel`);
    }
    assert.doesNotMatch(text, /Nemohu nic vratit|Chybny tah/);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys',
                 'the screen keeps the focus');
    await page.close();
  }
});

test('a screen reader finds a live log that gains the reply, hears the move, reads the position',
     async () => {
  const page = await startGame();
  const logOf = async () => (await accessibilityTree(page)).find((node) => node.role === 'log');
  const before = await logOf();
  assert.equal(before.live, 'polite');
  assert.equal(before.name, 'Radky zprav');
  assert.doesNotMatch(before.text, /Pocitac zahral/);
  await page.keyboard.type('e2e4');
  await waitForPanel(page, 'Pocitac zahral');
  await waitForOpenLine(page, PROMPT);
  await page.waitForFunction(() => document.getElementById('said').textContent !== '');
  const tree = await accessibilityTree(page);
  const log = tree.find((node) => node.role === 'log');
  assert.match(log.text, /Zadej tah:e2e4\s+PROVEDEN TAH: pE2-E4 /);
  assert.match(log.text, /Pocitac zahral: pC7-C5 /);
  const spoken = tree.find((node) => node.live === 'polite' && node.role !== 'log' &&
                                     /Pocitac zahral/.test(node.text));
  assert.equal(spoken?.text, 'Pocitac zahral: pesec c7 na c5');
  const position = tree.find((node) => node.name === 'Pozice' && node.role !== 'heading');
  assert.ok(position, 'the position, named');
  assert.match(position.text, /Bily: kral e1, dama d1, vez a1, vez h1, strelec c1, strelec f1, /);
  assert.match(position.text, /pesec d2, pesec e4, pesec f2/);
  assert.match(position.text, /Cerny: kral e8, .*pesec b7, pesec c5, pesec d7/);
  assert.match(position.text, /Na tahu: bily/);
  // Every control has a name; the screen is a picture with one.
  const unnamed = tree.filter((node) => ['button', 'link', 'textbox', 'image', 'group']
    .includes(node.role) && node.name.trim() === '');
  assert.deepEqual(unnamed, []);
  assert.ok(tree.some((node) => node.role === 'image' && node.name === 'Obrazovka hry'));
  await page.close();
});

// In English the words are English; a take-back and the computer's move once more is said
// again, and a capture, check and castling are said as such.
test('the computer\'s move is said in the page\'s language, each time it moves', async () => {
  const page = await startGame({}, '?lang=en', 'Your move:');
  const saidNow = () => page.$eval('#said', (e) => e.textContent);
  const enter = async (keys, { enter = false } = {}) => {
    const prompts = (await panelText(page)).split('Your move:').length - 1;
    await page.keyboard.type(keys);
    if (enter) await page.keyboard.press('Enter');
    await nextPrompt(page, prompts, 'Your move:');
  };
  await enter('e2e4');
  await page.waitForFunction(() => document.getElementById('said').textContent !== '');
  assert.equal(await saidNow(), 'Computer played: pawn c7 to c5');
  await enter('ZU', { enter: true });
  await enter('SP', { enter: true });
  await page.waitForFunction(() => document.getElementById('said').textContent.endsWith('\u00a0'));
  assert.equal((await saidNow()).trim(), 'Computer played: pawn c7 to c5');
  assert.match(await page.$eval('#position-list', (e) => e.textContent), /To move: White/);
  await page.close();
});

// The keys reach every control and the game: Tab goes from the screen to the page's buttons, a
// command pressed from the keyboard hands the focus back to the screen.
test('the game plays by keyboard alone', async () => {
  const page = await startGame();
  const focused = () => page.evaluate(() => document.activeElement.id ||
                                            document.activeElement.dataset.command || '');
  assert.equal(await focused(), 'keys');
  const seen = [];
  for (let i = 0; i < 20 && !seen.includes('BE'); ++i) {
    await page.keyboard.press('Tab');
    seen.push(await focused());
  }
  assert.ok(seen.includes('save-record') && seen.includes('AN'), seen.join());
  const prompts = await promptsSoFar(page);
  await page.keyboard.press('Enter');
  await nextPrompt(page, prompts);
  assert.match(await panelText(page), /Zadej tah:BE\nOceneni pozice: 0\n/);
  assert.equal(await focused(), 'keys');
  await page.keyboard.type('e2e4');
  await waitForPanel(page, 'Pocitac zahral');
  await page.close();
});

// The centre of a square ("e2") on the page, and the side of a square, in CSS px: the screen's
// box is the whole picture or, with the board alone, its top left corner.
async function squareOnPage(page, square) {
  const { box, boardOnly } = await page.$eval('#screen', (e) => ({
    box: e.getBoundingClientRect().toJSON(), boardOnly: e.classList.contains('board') }));
  const scale = box.width / (boardOnly ? BOARD_SIZE : 640);
  const column = square.charCodeAt(0) - 'a'.charCodeAt(0);
  const row = 8 - Number(square[1]);
  return { x: box.x + (20 + 20 * column) * scale, y: box.y + (20 + 20 * row) * scale,
           side: 20 * scale };
}

// Where the last move's frames are: the square under each one's centre, or null when hidden.
async function lastMoveFramed(page) {
  const frames = await page.$$eval('.last-move', (all) => all.map((e) => (e.hidden ? null
    : e.getBoundingClientRect().toJSON())));
  const squares = [];
  for (const frame of frames) {
    if (frame === null) {
      squares.push(null);
      continue;
    }
    let found = null;
    for (const file of 'abcdefgh') {
      for (const rank of '12345678') {
        const centre = await squareOnPage(page, `${file}${rank}`);
        if (Math.abs(frame.x + frame.width / 2 - centre.x) < 1 &&
            Math.abs(frame.y + frame.height / 2 - centre.y) < 1 &&
            Math.abs(frame.width - centre.side) < 1) found = `${file}${rank}`;
      }
    }
    squares.push(found);
  }
  return squares;
}

// The list of moves as shown, its rows one after the other.
const movesShown = (page) => page.$eval('#moves', (list) => (list.hidden ? ''
  : [...list.children].map((row) => row.textContent).join(' ')));

test('the moves are listed in SAN and the last one is framed; a take-back follows', async () => {
  const page = await startGame();
  assert.equal(await movesShown(page), '');
  assert.deepEqual(await lastMoveFramed(page), [null, null]);
  // The board's pixels on the canvas, as 0xRRGGBB.
  const boardPixels = () => page.$eval('#canvas', (canvas, size) => {
    const data = canvas.getContext('2d').getImageData(0, 0, size, size).data;
    const rgb = [];
    for (let i = 0; i < data.length; i += 4) rgb.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return rgb;
  }, BOARD_SIZE);
  await page.keyboard.type('e2e4');
  await waitForPanel(page, 'Pocitac zahral');
  await waitForOpenLine(page, PROMPT);
  await page.waitForFunction(() => document.getElementById('moves').innerText.includes('c5'));
  assert.equal(await movesShown(page), '1. e4 c5');
  assert.deepEqual(await lastMoveFramed(page), ['c7', 'c5']);
  let prompts = await promptsSoFar(page);
  await page.keyboard.type('ZU');
  await page.keyboard.press('Enter');
  await nextPrompt(page, prompts);
  await page.waitForFunction(() => !document.getElementById('moves').innerText.includes('c5'));
  assert.equal(await movesShown(page), '1. e4');
  assert.deepEqual(await lastMoveFramed(page), ['e2', 'e4']);
  prompts = await promptsSoFar(page);
  await page.keyboard.type('SP');
  await page.keyboard.press('Enter');
  await nextPrompt(page, prompts);
  await page.waitForFunction(() => document.getElementById('moves').innerText.includes('c5'));
  assert.deepEqual(await lastMoveFramed(page), ['c7', 'c5']);
  // The board as the native program draws it after e2e4 and its reply: the frames are not in it.
  const dir = scratchDir('board');
  const png = path.join(dir, 'board.png');
  assert.equal(run(NATIVE, ['--headless', '--screenshot', png], 'e2e4').status, 0);
  const native = readPng(png);
  fs.rmSync(dir, { recursive: true });
  const expected = [];
  for (let y = 0; y < BOARD_SIZE; ++y) {
    for (let x = 0; x < BOARD_SIZE; ++x) expected.push(native.rgb[y * native.width + x]);
  }
  await waitForFrames(page);
  assert.deepEqual(await boardPixels(page), expected, 'the board\'s pixels are the program\'s');
  await page.close();
});

// Fool's mate in two-player mode: the notice of the end, the record with its result, and a new
// game from the notice.
test('after a mate the page says the game is over and offers a new game and the record',
     async () => {
  const dir = scratchDir('mate');
  const session = await shared.browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  const page = await startGame();
  for (const entry of ['MZ', 'f2f3', 'e7e5', 'g2g4', 'd8h4']) {
    const prompts = await promptsSoFar(page);
    await page.keyboard.type(entry);
    if (entry.length < 4) await page.keyboard.press('Enter');
    await nextPrompt(page, prompts);
    if (entry !== 'd8h4') {
      assert.equal(await page.$eval('#game-over', (e) => e.hidden), true, `after ${entry}`);
    }
  }
  await page.waitForFunction(() => !document.getElementById('game-over').hidden);
  assert.equal(await page.$eval('#game-result', (e) => e.textContent),
               'Konec partie: mat, vyhral cerny (0-1).');
  assert.equal(await movesShown(page), '1. f3 e5 2. g4 Qh4#');
  const notice = (await accessibilityTree(page)).find((node) => node.role === 'status');
  assert.match(notice?.text ?? '', /Konec partie: mat/);

  await page.click('#download-record');
  const file = path.join(dir, 'zubro.pgn');
  for (let i = 0; i < 300 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
  assert.match(fs.readFileSync(file, 'latin1'), /\[Result "0-1"\][^]*1\. f3 e5 2\. g4 Qh4# 0-1\n/);
  fs.rmSync(dir, { recursive: true });

  const prompts = await promptsSoFar(page);
  await page.click('#new-game');
  await nextPrompt(page, prompts);
  assert.match(await panelText(page), /Zadej tah:AN\n/);
  await page.waitForFunction(() => document.getElementById('game-over').hidden);
  assert.equal(await movesShown(page), '');
  assert.deepEqual(await lastMoveFramed(page), [null, null]);
  await page.close();
});

// A phone held either way shows the board alone, enlarged: taps on its squares play the move.
// Held on its side it opens the offline file, where the build without threads plays.
test('on a phone the enlarged board takes taps as moves, its squares 40 CSS px at least',
     async () => {
  for (const [width, height, address] of [[390, 844, ''], [844, 390, OFFLINE]]) {
    const viewport = { width, height, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
    const page = await openPage(shared.browser, viewport);
    await forgetKeptGames(page, address || shared.server.url);
    await page.goto(address || shared.server.url);
    await waitForOpenLine(page, PROMPT);
    const what = `${width} x ${height} ${address}`;
    assert.equal(await page.$eval('#screen', (e) => e.classList.contains('board')), true, what);
    const e2 = await squareOnPage(page, 'e2');
    const e4 = await squareOnPage(page, 'e4');
    assert.ok(e2.side >= 40, `${what}: squares of ${e2.side} px`);
    await page.touchscreen.tap(e2.x, e2.y);
    await page.touchscreen.tap(e4.x, e4.y);
    await waitForPanel(page, 'Zadej tah:e2e4');
    await waitForPanel(page, 'Pocitac zahral: pC7-C5');
    await waitForOpenLine(page, PROMPT);
    await page.waitForFunction(() => document.getElementById('moves').innerText.includes('c5'));
    assert.equal(await movesShown(page), '1. e4 c5', what);
    assert.deepEqual(await lastMoveFramed(page), ['c7', 'c5'], what);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <=
                                           document.documentElement.clientWidth), true,
                 `${what}: nothing scrolls sideways`);
    await page.close();
  }
});
