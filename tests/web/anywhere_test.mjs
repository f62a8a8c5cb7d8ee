// The game anywhere: the offline file opened from disk, the site where no service worker can
// help, moves by mouse, touch and drag with the promotion chooser, the game record out of the
// page, the service worker kept to the game's folder, and the screen's size on a phone held
// either way and on a laptop.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  SITE, closeBrowser, forgetKeptGames, launchBrowser, openPage, panelText, scratchDir,
  serveIsolated, servePlain, waitForFrames, waitForKeptGame, waitForOpenLine, waitForPanel,
} from './support.mjs';

const PROMPT = 'Zadej tah:';
const OFFLINE = path.join(SITE, 'zubro-offline.html');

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

async function startGame(url, viewport, prepare = async () => {}) {
  const page = await openPage(browser, viewport);
  await prepare(page);
  await forgetKeptGames(page, url);
  await page.goto(url);
  await waitForOpenLine(page, PROMPT);
  return page;
}

// The centre of a square ("e2") on the page, in CSS px: on the whole screen, or on the board
// shown alone, enlarged, whose box is the picture's top left corner.
async function squareCentre(page, square) {
  const box = await page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
  const boardOnly = await page.$eval('#screen', (e) => e.classList.contains('board'));
  const scale = box.width / (boardOnly ? 181 : 640);
  const column = square.charCodeAt(0) - 'a'.charCodeAt(0);
  const row = '8'.charCodeAt(0) - square.charCodeAt(1);
  return [box.x + (20 + 20 * column) * scale, box.y + (20 + 20 * row) * scale];
}

async function clickSquare(page, square) {
  const [x, y] = await squareCentre(page, square);
  await page.mouse.click(x, y);
}

async function dragSquares(page, from, to) {
  const [x0, y0] = await squareCentre(page, from);
  const [x1, y1] = await squareCentre(page, to);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move((x0 + x1) / 2, (y0 + y1) / 2);
  await page.mouse.move(x1, y1);
  await page.mouse.up();
}

function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return Array.from(canvas.getContext('2d').getImageData(0, 0, 640, 480).data);
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function expectComputerReply(page, move) {
  await waitForPanel(page, `Zadej tah:${move}`);
  await waitForPanel(page, 'Pocitac zahral:');
  await waitForOpenLine(page, PROMPT);
}

// The page's Content-Security-Policy allows exactly what the game needs: the site with threads
// (isolated by the service worker) and without (workers bypassed), and the offline file, each
// play a move and the reply with no violation of it; and it is in force: a script put into the
// page does not run.
test('the site with and without threads and the offline file play under their security policy',
     async () => {
  const ways = [
    { what: 'with threads', url: server.url, threads: true },
    { what: 'without threads', url: server.url, threads: false,
      prepare: (p) => p.setBypassServiceWorker(true) },
    { what: 'the offline file', url: `file://${OFFLINE}`, threads: false },
  ];
  for (const way of ways) {
    const page = await startGame(way.url, {}, async (p) => {
      await way.prepare?.(p);
      await p.evaluateOnNewDocument(() => {
        window.policyViolations = [];
        document.addEventListener('securitypolicyviolation',
          (e) => window.policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
      });
    });
    assert.equal(await page.evaluate(() => typeof SharedArrayBuffer !== 'undefined' &&
                                     window.crossOriginIsolated), way.threads, way.what);
    await page.keyboard.type('e2e4');
    await expectComputerReply(page, 'e2e4');
    assert.deepEqual(await page.evaluate(() => window.policyViolations), [], way.what);
    const ran = await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.foreignScriptRan = true;';
      document.head.append(script);
      return window.foreignScriptRan === true;
    });
    assert.equal(ran, false, `${way.what}: a script put into the page runs`);
    await page.close();
  }
});

test('the offline file plays from disk with no network, by keys and by drag', async () => {
  const requests = [];
  const page = await startGame(`file://${OFFLINE}`, {}, async (p) => {
    p.on('request', (request) => requests.push(request.url()));
  });
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), false);
  await page.keyboard.type('e2e4');
  await expectComputerReply(page, 'e2e4');
  await dragSquares(page, 'd2', 'd4');
  await waitForPanel(page, 'Zadej tah:d2d4');
  await waitForPanel(page, 'Pocitac zahral:', { count: 2 });
  const elsewhere = requests.filter((url) => !/^(file|data|blob):/.test(url));
  assert.deepEqual(elsewhere, [], 'requests beyond the file');
  assert.equal(await page.$eval('#offline', (e) => e.hidden), true, 'no link to itself');
  await page.close();
});

// Without threads the search gives the page its turns: frames go on, a key stops it, and a
// break ends the game with the farewell.
test('without threads a deep search leaves the page responsive, a key stops it, a break ends',
     async () => {
  const page = await startGame(`file://${OFFLINE}`);
  await page.keyboard.type('TI');
  await page.keyboard.press('Enter');
  await waitForOpenLine(page, 'Nova hloubka vypoctu: ');
  await page.keyboard.type('10');
  await page.keyboard.press('Enter');
  await waitForOpenLine(page, PROMPT);
  await page.keyboard.type('e2e4');
  await waitForPanel(page, 'HLOUBKA=5');
  // Frames come while the search goes on: the page keeps drawing, at whatever rate.
  await waitForFrames(page, 3);
  assert.doesNotMatch(await panelText(page), /Pocitac zahral:/, 'the frames came during the search');
  await page.keyboard.type('x');
  await waitForPanel(page, 'Vypocet prerusen!');
  await waitForOpenLine(page, PROMPT);
  await page.keyboard.down('Control');
  await page.keyboard.press('Pause');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => !document.getElementById('again').hidden, { timeout: 30000 });
  assert.equal(await page.$eval('#text-screen', (e) => e.textContent), '\n\n ZUBRO od Kravla\n\n');
  await page.close();
});

test('with service workers bypassed the site plays without threads, after one reload at most',
     async () => {
  let navigations = 0;
  const page = await startGame(server.url, {}, async (p) => {
    await p.setBypassServiceWorker(true);
    p.on('framenavigated', (frame) => { if (frame === p.mainFrame()) ++navigations; });
  });
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), false);
  assert.ok(navigations <= 2, `${navigations} loads`);
  await page.keyboard.type('e2e4');
  await expectComputerReply(page, 'e2e4');
  // The build without threads keeps the game as the other does.
  await waitForKeptGame(page);
  await page.reload();
  await waitForOpenLine(page, PROMPT);
  assert.match(await panelText(page), /Pocitac zahral: pC7-C5 /);
  await page.close();
});

// WebKitGTK reports the page cross-origin isolated and has no SharedArrayBuffer: the build with
// threads cannot start there, and the page must not pick it on isolation alone.
test('an isolated page without shared memory plays without threads', async () => {
  const host = await serveIsolated();
  const page = await startGame(host.url, {}, async (p) => {
    await p.evaluateOnNewDocument(() => { delete window.SharedArrayBuffer; });
  });
  const started = await page.evaluate(() => ({
    isolated: window.crossOriginIsolated, shared: typeof SharedArrayBuffer,
    scripts: [...document.scripts].map((s) => s.getAttribute('src')).filter(Boolean),
    note: document.getElementById('note').textContent }));
  assert.deepEqual(started, { isolated: true, shared: 'undefined',
                              scripts: ['page/main.js', 'zubro-single.js'],
                              note: 'Bez sdilene pameti: hra bezi bez vlaken, pomaleji.' });
  await page.keyboard.type('e2e4');
  await expectComputerReply(page, 'e2e4');
  await page.close();
  host.close();
});

test('two clicks play e2e4; the mark is over the picture, never in it', async () => {
  const page = await startGame(server.url);
  const before = await canvasPixels(page);
  await clickSquare(page, 'e2');
  await page.waitForFunction(() => !document.getElementById('mark').hidden);
  const mark = await page.$eval('#mark', (e) => e.getBoundingClientRect().toJSON());
  const [x, y] = await squareCentre(page, 'e2');
  assert.ok(Math.abs(mark.x + mark.width / 2 - x) < 1 && Math.abs(mark.y + mark.height / 2 - y) < 1,
            'the mark is on e2');
  await waitForFrames(page);
  assert.deepEqual(await canvasPixels(page), before, 'the picture is as it was');
  await clickSquare(page, 'e4');
  await expectComputerReply(page, 'e2e4');
  assert.match(await panelText(page), / PROVEDEN TAH: pE2-E4 /);
  assert.equal(await page.$eval('#mark', (e) => e.hidden), true);
  await page.close();
});

// The keys of the clicks and the typed ones go to the game in the order given: an entry typed
// after the clicks that reads as typed shows that they gave none.
test('a click does nothing at another prompt, during a search, or off the board', async () => {
  const page = await startGame(server.url);
  await clickSquare(page, 'e2');
  await page.mouse.click(600, 400); // off the board: the mark goes, no key
  await clickSquare(page, 'e4');
  await page.keyboard.type('TI');
  await page.keyboard.press('Enter');
  await waitForOpenLine(page, 'Nova hloubka vypoctu: ');
  assert.match(await panelText(page), /\nZadej tah:TI\n/);
  await clickSquare(page, 'e2');
  await clickSquare(page, 'e4');
  await page.keyboard.type('10');
  await page.keyboard.press('Enter');
  await waitForOpenLine(page, PROMPT);
  assert.match(await panelText(page), /\nNova hloubka vypoctu: 10\n/);
  await page.keyboard.type('e2e4');
  await waitForPanel(page, 'HLOUBKA=4');
  await clickSquare(page, 'e7');
  await clickSquare(page, 'e5');
  // A key would have stopped the search before its next depth.
  const depth = Math.max(...[...(await panelText(page)).matchAll(/HLOUBKA=(\d+),/g)]
    .map((m) => Number(m[1])));
  await waitForPanel(page, `HLOUBKA=${depth + 1},`, { timeout: 120000 });
  assert.doesNotMatch(await panelText(page), /Vypocet prerusen!/, 'the search goes on');
  await page.keyboard.type('x');
  await waitForPanel(page, 'Vypocet prerusen!');
  await page.close();
});

// A white pawn on a7, two players, and the pawn clicked to a8: the chooser is open.
async function openChooser(page) {
  for (const entry of ['PB', 'A', 'Ke1', 'pa7', '', 'Kh8', '', 'B', 'N', 'MZ']) {
    await page.keyboard.type(entry);
    await page.keyboard.press('Enter');
  }
  await waitForPanel(page, 'HRAC - HRAC aktivovano');
  await waitForOpenLine(page, PROMPT);
  await clickSquare(page, 'a7');
  await clickSquare(page, 'a8');
  await page.waitForFunction(() => !document.getElementById('chooser').hidden);
}

test('a promotion by clicks asks for the piece in the chooser', async () => {
  const page = await startGame(server.url);
  await openChooser(page);
  await page.click('#chooser button[data-piece="knight"]');
  await waitForPanel(page, ' PROVEDEN TAH: pA7-A8J ');
  assert.match(await panelText(page), /Zadej tah:a7a8S\n/);
  assert.equal(await page.$eval('#chooser', (e) => e.hidden), true);
  await page.close();
});

// The chooser's boxes, and the colours of its buttons and of what parts them.
function chooserBoxes(page) {
  return page.evaluate(() => {
    const chooser = document.getElementById('chooser');
    const buttons = [...chooser.querySelectorAll('button')];
    return {
      screen: document.getElementById('screen').getBoundingClientRect().toJSON(),
      chooser: chooser.getBoundingClientRect().toJSON(),
      buttons: buttons.map((b) => b.getBoundingClientRect().toJSON()),
      parting: getComputedStyle(chooser).backgroundColor,
      button: getComputedStyle(buttons[0]).backgroundColor,
    };
  });
}

// Over the board alone the chooser is one framed box: its buttons are the grey of the light
// squares, so a frame and partings of its own make its outline, not the squares under it; and it
// is whole on the board, on a phone as narrow as 320 px too. Switched to the whole screen while
// open, it moves to its place there, or as near it as it is whole.
test('the promotion chooser is whole and framed over the board on a phone', async () => {
  const CHOOSER_AT = [190, 110]; // its corner over the whole screen, in the picture's pixels
  for (const [width, height] of [[390, 844], [320, 568]]) {
    const page = await startGame(server.url, { width, height, deviceScaleFactor: 3,
                                               hasTouch: true, isMobile: true });
    await openChooser(page);
    for (const shown of ['board', 'whole screen']) {
      if (shown !== 'board') await page.tap('#view-switch');
      await waitForFrames(page);
      const got = await chooserBoxes(page);
      const what = `${width} px, ${shown}: ${JSON.stringify(got)}`;
      const within = (inner, outer, margin) =>
        inner.left >= outer.left + margin - 0.01 && inner.right <= outer.right - margin + 0.01 &&
        inner.top >= outer.top + margin - 0.01 && inner.bottom <= outer.bottom - margin + 0.01;
      assert.ok(within(got.chooser, got.screen, 0), `${what}: the chooser within the screen`);
      assert.notEqual(got.parting, got.button, what);
      assert.notEqual(got.parting, 'rgba(0, 0, 0, 0)', what);
      for (const [i, button] of got.buttons.entries()) {
        assert.ok(within(button, got.chooser, 1), `${what}: button ${i} inside the frame`);
        if (i > 0) assert.ok(button.left >= got.buttons[i - 1].right + 1, `${what}: parted`);
      }
      if (shown !== 'board') {
        const scale = got.screen.width / 640;
        const left = Math.min(CHOOSER_AT[0] * scale, got.screen.width - got.chooser.width);
        assert.ok(Math.abs(got.chooser.left - got.screen.left - left) < 0.5 &&
                  Math.abs(got.chooser.top - got.screen.top - CHOOSER_AT[1] * scale) < 0.5, what);
      }
    }
    await page.close();
  }
});

test('the record downloads as PGN and copies to the clipboard', async () => {
  const dir = scratchDir('download');
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  const origin = new URL(server.url).origin;
  await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read',
                                                                     'clipboard-sanitized-write']);
  const page = await startGame(server.url);
  await page.keyboard.type('e2e4');
  await expectComputerReply(page, 'e2e4');
  await page.click('#save-record');
  const file = path.join(dir, 'zubro.pgn');
  for (let i = 0; i < 300 && !fs.existsSync(file); ++i) await sleep(100);
  const record = fs.readFileSync(file, 'latin1');
  assert.match(record, /^\[Event "Casual game"\]\n/);
  assert.match(record, /\[White "Hrac"\]\n\[Black "ZUBRO 0.5"\]\n\[Result "\*"\]\n\n1\. e4 c5 \*\n/);
  await page.click('#copy-record');
  await page.waitForFunction(() => document.getElementById('note').textContent !== '');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), record);
  fs.rmSync(dir, { recursive: true });
  await page.close();
});

// The worker answers only in the game's folder, and stamps the headers only on its files: a
// page beside the game's folder stays as the host sends it. Once the game is gone, so is it.
test('the service worker keeps to the game\'s folder and files', async (t) => {
  const root = scratchDir('host');
  fs.symlinkSync(SITE, path.join(root, 'game'));
  fs.mkdirSync(path.join(root, 'other'));
  fs.writeFileSync(path.join(root, 'other', 'index.html'), '<!DOCTYPE html><p>other</p>');
  const host = await servePlain(root);
  t.after(() => { // also after a failure: a server left running would keep the run from ending
    host.close();
    fs.rmSync(root, { recursive: true, force: true });
  });
  let page = await startGame(`${host.url}game/`);
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), true);
  const missing = await page.evaluate(async () => {
    const response = await fetch('no-such-file.txt');
    return [response.status, response.headers.get('cross-origin-embedder-policy')];
  });
  assert.deepEqual(missing, [404, null], 'a 404 of the folder without the headers');
  // The page's modules, whatever they are, are among the game's files.
  const modules = fs.readdirSync(path.join(SITE, 'page'));
  const stamped = await page.evaluate(async (names) => Object.fromEntries(await Promise.all(
    names.map(async (name) => [name, (await fetch(`page/${name}`)).headers
      .get('cross-origin-embedder-policy')]))), modules);
  assert.deepEqual(stamped, Object.fromEntries(modules.map((name) => [name, 'require-corp'])));
  await page.goto(`${host.url}other/`);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), false);
  assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations())
    .map((r) => new URL(r.scope).pathname).join()), '/game/');
  // Another page in the game's place, answered with 200: the worker goes, and the page shown
  // is the host's, without the headers.
  fs.unlinkSync(path.join(root, 'game'));
  fs.mkdirSync(path.join(root, 'game'));
  fs.writeFileSync(path.join(root, 'game', 'index.html'), '<!DOCTYPE html><p>replaced</p>');
  await page.goto(`${host.url}game/`);
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistrations())
    .length === 0, { timeout: 30000 });
  await page.waitForFunction(() => document.body?.textContent === 'replaced', { timeout: 10000 });
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), false);
  await page.close();
  // The game in another folder, and then taken off the host: its page is a 404, and the worker
  // goes.
  fs.symlinkSync(SITE, path.join(root, 'again'));
  page = await startGame(`${host.url}again/`);
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), true);
  fs.unlinkSync(path.join(root, 'again'));
  await page.goto(`${host.url}again/`);
  await page.goto(`${host.url}other/`);
  // The worker goes once it has loaded the folder's pages again, after waiting for the one
  // being opened for up to 5 s: slow on a busy machine.
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistrations())
    .length === 0, { timeout: 30000 });
  await page.close();
});

// What a view of each size shows: the screen's box, the panel's, whether the page is wider
// than the view, the key bar, and where the newest line is.
function layout(page) {
  return page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    const open = document.getElementById('open-line').getBoundingClientRect();
    const panel = box('transcript');
    return {
      screen: box('screen'), panel,
      sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
      keybar: !document.getElementById('keybar').hidden,
      newestInView: open.bottom <= panel.bottom + 1 && open.top >= panel.top - 1,
      view: [window.innerWidth, window.innerHeight],
    };
  });
}

const SHOTS = process.env.ZUBRO_WEB_SHOTS; // a folder to keep the screenshots in, when given

// A phone, held either way, shows the board alone, enlarged (squares of 40 CSS px), and the
// whole screen after a tap on the switch; a laptop the whole screen.
test('the screen fits a phone held upright and on its side, and a laptop with its panel',
     async () => {
  const views = [
    { name: 'phone upright', width: 390, height: 844, deviceScaleFactor: 3, touch: true,
      shows: [{ screen: [362, 362], beside: false }, { screen: [390, 292.5], beside: false }] },
    { name: 'phone on its side', width: 844, height: 390, deviceScaleFactor: 3, touch: true,
      shows: [{ screen: [362, 362], beside: true }, { screen: [520, 390], beside: true }] },
    { name: 'laptop', width: 1366, height: 768, deviceScaleFactor: 2, touch: false,
      shows: [{ screen: [960, 720], beside: true }] },
  ];
  for (const view of views) {
    const page = await startGame(server.url, {
      width: view.width, height: view.height, deviceScaleFactor: view.deviceScaleFactor,
      hasTouch: view.touch, isMobile: view.touch });
    // Enough lines to fill the panel, and the newest at its bottom.
    for (let i = 0; i < 3; ++i) {
      await page.evaluate(() => { for (const c of 'ZL') window.Module._zubro_key(c.charCodeAt(0));
                                  window.Module._zubro_key(13); });
      await waitForPanel(page, 'moznych tahu', { count: i + 1 });
    }
    await waitForOpenLine(page, PROMPT);
    for (const [index, shown] of view.shows.entries()) {
      if (index > 0) await page.tap('#view-switch');
      await waitForFrames(page);
      const got = await layout(page);
      const what = `${view.name} (${index}): ${JSON.stringify(got)}`;
      assert.ok(Math.abs(got.screen.width - shown.screen[0]) < 0.5 &&
                Math.abs(got.screen.height - shown.screen[1]) < 0.5, what);
      assert.equal(got.sideways, false, what);
      assert.equal(got.keybar, view.touch, what);
      assert.ok(got.screen.bottom <= view.height + 0.5 && got.screen.right <= view.width + 0.5,
                what);
      assert.ok(got.panel.height >= 120 && got.panel.bottom <= view.height + 0.5, what);
      assert.equal(shown.beside ? got.panel.left >= got.screen.right - 0.5
                                : got.panel.top >= got.screen.bottom - 0.5, true, what);
      assert.equal(got.newestInView, true, what);
      if (view.touch) {
        const bar = await page.$eval('#keybar', (e) => e.getBoundingClientRect().toJSON());
        assert.ok(bar.bottom <= view.height + 0.5, `${what}: the key bar in view`);
      }
      assert.equal(await page.$eval('#canvas', (c) => getComputedStyle(c).imageRendering),
                   'pixelated');
      if (SHOTS) {
        await page.screenshot({ path: path.join(SHOTS, `${view.width}x${view.height}-${index}.png`) });
      }
    }
    await page.close();
  }
});

test('on a touch screen the key bar plays a move and a command without the keyboard', async () => {
  const page = await startGame(server.url, { width: 390, height: 844, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  const tap = async (label) => {
    const button = await page.evaluateHandle((text) => [...document.querySelectorAll('#keybar button')]
      .find((b) => b.textContent === text), label);
    await button.tap();
  };
  for (const label of ['E', '2', 'E', '4']) await tap(label);
  await expectComputerReply(page, 'E2E4');
  await tap('BE');
  await waitForPanel(page, 'Oceneni pozice: ');
  // Taps on the board make a move too, and the screen asks for no on-screen keyboard.
  assert.equal(await page.$eval('#keys', (e) => e.getAttribute('inputmode')), 'none');
  const [x0, y0] = await squareCentre(page, 'd2');
  const [x1, y1] = await squareCentre(page, 'd4');
  await page.touchscreen.tap(x0, y0);
  await page.touchscreen.tap(x1, y1);
  await expectComputerReply(page, 'd2d4');
  await page.close();
});
