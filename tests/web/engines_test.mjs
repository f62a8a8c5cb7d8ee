// The site and the offline file in the three browser engines, each as Debian packages it:
// Chromium (puppeteer over the DevTools protocol), Firefox ESR (puppeteer over WebDriver BiDi)
// and WebKitGTK, the engine of Safari (its WebDriver, WebKitWebDriver, driving MiniBrowser under
// a virtual X display). In each the game starts, e2e4 typed gets the computer's reply, and the
// page runs the build it can: with threads where it has shared memory, else without.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  SITE, closeBrowser, launchBrowser, openPage, scratchDir, servePlain, waitForOpenLine,
  waitForPanel,
} from './support.mjs';

const PROMPT = 'Zadej tah:';
const REPLY = 'Pocitac zahral:';
const OFFLINE = `file://${path.join(SITE, 'zubro-offline.html')}`;
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.MINIBROWSER ||
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const WAIT_MS = 120000; // for a start or a reply: generous, a loaded machine is slow

let server;

before(async () => {
  server = await servePlain();
});

after(() => server?.close());

// What the page runs: the build it started and whether it has shared memory.
const BUILD_STATE = `return {
  threads: [...document.scripts].some((s) => s.getAttribute('src') === 'zubro.js'),
  shared: typeof SharedArrayBuffer !== 'undefined' && window.crossOriginIsolated,
  offline: document.documentElement.hasAttribute('data-offline') };`;

// --- Chromium and Firefox through puppeteer ---------------------------------------------

async function playInPuppeteer(browser, url) {
  const page = await openPage(browser);
  await page.goto(url);
  await waitForOpenLine(page, PROMPT, WAIT_MS);
  await page.focus('#keys');
  await page.keyboard.type('e2e4');
  await waitForPanel(page, `${PROMPT}e2e4`, { timeout: WAIT_MS });
  await waitForPanel(page, REPLY, { timeout: WAIT_MS });
  await waitForOpenLine(page, PROMPT, WAIT_MS);
  const state = await page.evaluate(new Function(BUILD_STATE));
  await page.close();
  return state;
}

const PUPPETEER_ENGINES = [
  ['Chromium', {}],
  ['Firefox ESR', { browser: 'firefox', executablePath: FIREFOX }],
];

for (const [name, options] of PUPPETEER_ENGINES) {
  test(`${name} plays e2e4 on the site, with threads, and in the offline file`, async () => {
    const browser = await launchBrowser(options);
    try {
      assert.deepEqual(await playInPuppeteer(browser, server.url),
                       { threads: true, shared: true, offline: false });
      assert.deepEqual(await playInPuppeteer(browser, OFFLINE),
                       { threads: false, shared: false, offline: true });
    } finally {
      await closeBrowser(browser);
    }
  });
}

// --- WebKitGTK through its WebDriver ----------------------------------------------------

// A virtual X display of a free number; resolves to { display, stop }.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten',
                                'tcp'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let said = '';
    xvfb.stderr.on('data', (chunk) => { said += chunk; });
    xvfb.stdio[3].on('data', (chunk) => resolve({ display: `:${String(chunk).trim()}`,
                                                  stop: () => xvfb.kill() }));
    xvfb.on('error', reject);
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${said}`)));
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The few WebDriver commands the test needs, over HTTP (the W3C protocol).
class WebDriver {
  constructor(base) {
    this.base = base;
  }

  async call(method, where, body) {
    const response = await fetch(`${this.base}${where}`, {
      method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${where}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }

  // Waits until the driver answers (it has just been started).
  async ready(deadline) {
    for (;;) {
      try {
        if ((await this.call('GET', '/status')).ready) return;
      } catch (error) {
        if (Date.now() > deadline) throw error;
      }
      await sleep(100);
    }
  }

  async open(capabilities) {
    const { sessionId } = await this.call('POST', '/session',
                                          { capabilities: { alwaysMatch: capabilities } });
    this.session = `/session/${sessionId}`;
  }

  close() {
    return this.call('DELETE', this.session);
  }

  go(url) {
    return this.call('POST', `${this.session}/url`, { url });
  }

  run(script, ...args) {
    return this.call('POST', `${this.session}/execute/sync`, { script, args });
  }

  async type(selector, text) {
    const element = await this.call('POST', `${this.session}/element`,
                                    { using: 'css selector', value: selector });
    const id = Object.values(element)[0];
    await this.call('POST', `${this.session}/element/${id}/value`, { text });
  }

  // Waits until the script returns true; polls, for the page's state, never for a time.
  async waitFor(script, what, timeout = WAIT_MS) {
    const deadline = Date.now() + timeout;
    while (!(await this.run(script).catch(() => false))) {
      if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${what}`);
      await sleep(100);
    }
  }
}

const OPEN_LINE_IS_PROMPT = `return document.getElementById('open-line')?.textContent ===
                                   ${JSON.stringify(PROMPT)};`;
const PANEL_HAS_REPLY = `return document.getElementById('transcript').textContent
                               .includes(${JSON.stringify(REPLY)});`;

async function playInWebKit(driver, url) {
  await driver.go(url);
  await driver.waitFor(OPEN_LINE_IS_PROMPT, `the prompt on ${url}`);
  await driver.type('#keys', 'e2e4');
  await driver.waitFor(PANEL_HAS_REPLY, `the reply on ${url}`);
  await driver.waitFor(OPEN_LINE_IS_PROMPT, `the next prompt on ${url}`);
  return driver.run(BUILD_STATE);
}

// Ends the process group and waits until none of it is left: the browser's processes go on
// writing to its cache folder (the shader cache) for a while after the session has closed.
async function endProcessGroup(group) {
  const signal = (name) => { // false once no process of the group is left
    try {
      process.kill(-group, name);
      return true;
    } catch {
      return false;
    }
  };
  if (!signal('SIGTERM')) return;
  const deadline = Date.now() + WAIT_MS;
  while (signal(0)) {
    if (Date.now() > deadline) signal('SIGKILL');
    await sleep(100);
  }
}

test('WebKitGTK plays e2e4 on the site and in the offline file', async () => {
  const x = await startXvfb();
  const port = await freePort();
  const home = scratchDir('webkit'); // the browser's data and cache, nothing of the user's
  // A process group of its own: the driver, the browser it starts and the browser's processes.
  const driverProcess = spawn(WEBKIT_DRIVER, [`--port=${port}`], {
    detached: true,
    stdio: ['ignore', 'ignore', 'inherit'],
    env: { ...process.env, DISPLAY: x.display, HOME: home, XDG_CACHE_HOME: path.join(home, 'cache'),
           XDG_DATA_HOME: path.join(home, 'data'), XDG_CONFIG_HOME: path.join(home, 'config') } });
  const driver = new WebDriver(`http://127.0.0.1:${port}`);
  try {
    await driver.ready(Date.now() + WAIT_MS);
    await driver.open({ 'webkitgtk:browserOptions': { binary: MINIBROWSER,
                                                      args: ['--automation'] } });
    try {
      const site = await playInWebKit(driver, server.url);
      // Threads exactly where shared memory is there (this engine may have none).
      assert.deepEqual(site, { threads: site.shared, shared: site.shared, offline: false });
      assert.deepEqual(await playInWebKit(driver, OFFLINE),
                       { threads: false, shared: false, offline: true });
    } finally {
      await driver.close();
    }
  } finally {
    await endProcessGroup(driverProcess.pid);
    x.stop();
    fs.rmSync(home, { recursive: true, force: true });
  }
});
