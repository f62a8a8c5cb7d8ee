// What the tests of the WebAssembly build share: the native program as the reference, the site
// served over HTTP, headless Chromium driven by puppeteer-core, and the PNG the native program
// writes, decoded. Everything comes from the environment CTest sets:
//   ZUBRO_NATIVE        the native program
//   ZUBRO_SITE          the site folder (build/web)
//   ZUBRO_NODE_MODULES  the npm packages installed from web/package-lock.json
//   CHROMIUM            the browser (else the first chromium found on PATH)
import { spawn, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import zlib from 'node:zlib';

export const NATIVE = required('ZUBRO_NATIVE');
export const SITE = required('ZUBRO_SITE');
const NODE_MODULES = required('ZUBRO_NODE_MODULES');

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}

// No intro program on the way, as in the native tests.
const PLAIN_ENV = { ...process.env, PATH: '/usr/bin:/bin' };

// Runs a program to its end with the text on its standard input.
export function run(program, args, input = '') {
  const result = spawnSync(program, args, { input, env: PLAIN_ENV, maxBuffer: 64 << 20 });
  if (result.error) throw result.error;
  return { status: result.status, out: result.stdout.toString('latin1'),
           err: result.stderr.toString('latin1') };
}

export function runNode(args, input = '') {
  return run(process.execPath, [path.join(SITE, 'zubro.js'), ...args], input);
}

// The figures of a transcript that depend on the clock.
export function clockAside(transcript) {
  return transcript.replace(/Cas=\d+sek,Pozic\/sek=\d+/g, 'Cas=?sek,Pozic/sek=?')
    .replace(/Time=\d+s,Nodes\/s=\d+/g, 'Time=?s,Nodes/s=?');
}

// The native transcript as the WebAssembly build writes it: the banner's second line names the
// browser, in either language.
export function asBrowser(transcript) {
  return transcript.replace(/^Port pro Linux: okno SDL2, /m, 'Port pro prohlizec: WebAssembly, ')
    .replace(/^Port for Linux: SDL2 window, /m, 'Port for the browser: WebAssembly, ');
}

// The rows of the screen the banner's second line is drawn on (y 210 to 219): where a native
// screenshot and the page's screen rightly differ, since the line names the platform.
export const PORT_LINE_ROWS = { first: 210, end: 220 };

export function scratchDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `zubro-web-${name}-`));
}

// --- the PNGs the native program writes: 8-bit colour type 3 (palette), 2 (RGB) or 6 (RGBA,
// the alpha left out) -------------------------------------------------------------------------

export function readPng(file) {
  const data = fs.readFileSync(file);
  let offset = 8;
  let width = 0, height = 0, type = 0, palette = null;
  const compressed = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const kind = data.toString('latin1', offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8) throw new Error(`${file}: bit depth ${body[8]}`);
      type = body[9];
    } else if (kind === 'PLTE') {
      palette = body;
    } else if (kind === 'IDAT') {
      compressed.push(body);
    }
    offset += 12 + length;
  }
  const channels = { 3: 1, 2: 3, 6: 4 }[type] ?? 0;
  if (channels === 0) throw new Error(`${file}: colour type ${type}`);
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const rows = unfilter(raw, width, height, channels);
  const rgb = new Uint32Array(width * height);
  for (let i = 0; i < width * height; ++i) {
    const p = i * channels;
    rgb[i] = channels === 1
      ? (palette[rows[p] * 3] << 16) | (palette[rows[p] * 3 + 1] << 8) | palette[rows[p] * 3 + 2]
      : (rows[p] << 16) | (rows[p + 1] << 8) | rows[p + 2];
  }
  return { width, height, rgb };
}

function unfilter(raw, width, height, bpp) {
  const stride = width * bpp;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? out[y * stride + x - bpp] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? out[(y - 1) * stride + x - bpp] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = (line[x] + predicted) & 0xFF;
    }
  }
  return out;
}

// --- the site over HTTP -------------------------------------------------------------------

// The plain static server the README names: python's, with no headers of its own. Resolves to
// { url, close } once it listens on a free port of 127.0.0.1.
export function servePlain(dir = SITE) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                     '--directory', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) resolve({ url: `http://127.0.0.1:${port[1]}/`, close: () => server.kill() });
    });
    // Its log of every request, read as it comes (the last lines kept, for a failure): a pipe
    // left unread fills after some hundreds of requests, and the server then stops answering.
    let logged = '';
    server.stderr.on('data', (chunk) => { logged = (logged + chunk).slice(-2000); });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${said}${logged}`)));
  });
}

// A server of our own that sends the cross-origin isolation headers itself and serves extra
// pages from memory, for pages that load the program with arguments (the bench).
export function serveIsolated(extraPages = {}, dir = SITE) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.css': 'text/css' };
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname;
    const headers = { 'Cross-Origin-Opener-Policy': 'same-origin',
                      'Cross-Origin-Embedder-Policy': 'require-corp' };
    if (name in extraPages) {
      response.writeHead(200, { ...headers, 'Content-Type': 'text/html' });
      response.end(extraPages[name]);
      return;
    }
    const file = path.join(dir, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const type = types[path.extname(file)] || 'application/octet-stream';
    response.writeHead(200, { ...headers, 'Content-Type': type });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => server.close(),
    }));
  });
}

// --- headless Chromium --------------------------------------------------------------------

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir || '.', name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// A fresh browser with a profile of its own (so no service worker of an earlier run): Chromium,
// or Firefox ({ browser: 'firefox', executablePath }), which puppeteer drives over WebDriver
// BiDi. Chromium's flags: nothing that reaches for the network; no sandbox only where Chromium
// refuses to start with one, as root.
export async function launchBrowser({ browser: kind = 'chrome', executablePath } = {}) {
  const require = createRequire(path.join(NODE_MODULES, 'index.js'));
  const puppeteer = require('puppeteer-core');
  const profile = scratchDir('profile');
  let options;
  if (kind === 'firefox') {
    options = { browser: kind, executablePath, headless: true, userDataDir: profile };
  } else {
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update',
                  '--disable-sync'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    options = { executablePath: findChromium(), headless: true, args, userDataDir: profile };
  }
  const browser = await puppeteer.launch(options);
  profiles.set(browser, profile);
  return browser;
}

const profiles = new Map(); // browser -> its profile folder

// Closes the browser and removes its profile.
export async function closeBrowser(browser) {
  if (!browser) return;
  await browser.close();
  fs.rmSync(profiles.get(browser), { recursive: true, force: true, maxRetries: 10 });
  profiles.delete(browser);
}

// The site served by the plain server and a browser, shared by a file's tests: set up before the
// first and closed after the last. Their fields are there from the first test on.
export function siteAndBrowser() {
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await servePlain();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await closeBrowser(shared.browser);
    shared.server?.close();
  });
  return shared;
}

// A page of the browser with the viewport given; what the page logs goes to our standard error
// so a failure can be read.
export async function openPage(browser, { width = 1300, height = 1000, ...more } = {}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => process.stderr.write(`page error: ${error.message}\n`));
  page.on('console', (message) => {
    if (message.type() === 'error') process.stderr.write(`page console: ${message.text()}\n`);
  });
  await page.setViewport({ width, height, ...more });
  return page;
}

// The text of the panel of message lines.
export function panelText(page) {
  return page.$eval('#transcript', (panel) => panel.textContent);
}

// Waits until the panel holds the text (count times at least).
export function waitForPanel(page, text, { count = 1, timeout = 30000 } = {}) {
  return page.waitForFunction((wanted, times) => {
    const panel = document.getElementById('transcript').textContent;
    return panel.split(wanted).length - 1 >= times;
  }, { timeout, polling: 50 }, text, count);
}

// Waits until the open line of the panel (the line being typed) is exactly this.
export function waitForOpenLine(page, text, timeout = 30000) {
  return page.waitForFunction(
    (wanted) => document.getElementById('open-line').textContent === wanted,
    { timeout, polling: 50 }, text);
}

// Waits until the page has drawn `count` more frames (its animation frames ran): its own thread
// is free and it keeps drawing, however slowly the machine runs. No rate is asked for.
export function waitForFrames(page, count = 2, timeout = 30000) {
  return page.evaluate((wanted, limit) => new Promise((resolve, reject) => {
    let seen = 0;
    const timer = setTimeout(() => reject(new Error(`${seen} of ${wanted} frames in ${limit} ms`)),
                             limit);
    const step = () => {
      if (++seen < wanted) return requestAnimationFrame(step);
      clearTimeout(timer);
      return resolve(seen);
    };
    requestAnimationFrame(step);
  }), count, timeout);
}

// The game the page keeps in its origin's storage, forgotten before a test opens the page there,
// so that the test starts with a new game whatever an earlier one left.
export async function forgetKeptGames(page, url) {
  const session = await page.createCDPSession();
  try {
    await session.send('Storage.clearDataForOrigin',
                       { origin: new URL(url).origin, storageTypes: 'indexeddb' });
  } catch { /* an origin with no storage of its own (file://) keeps nothing to forget */ }
  await session.detach();
}

// Waits until the storage holds the saved game the program last wrote, byte for byte.
export function waitForKeptGame(page, timeout = 30000) {
  return page.waitForFunction(() => new Promise((resolve) => {
    const request = window.indexedDB.open('zubro');
    request.onerror = () => resolve(false);
    request.onsuccess = () => {
      const get = request.result.transaction('files').objectStore('files').get('/zubro.sav');
      get.onerror = () => resolve(false);
      get.onsuccess = () => {
        let written;
        try {
          written = window.Module.FS.readFile('/zubro.sav');
        } catch {
          resolve(false);
          return;
        }
        const stored = get.result;
        resolve(stored instanceof Uint8Array && stored.length === written.length &&
                stored.every((byte, i) => byte === written[i]));
      };
    };
  }), { timeout, polling: 100 });
}
