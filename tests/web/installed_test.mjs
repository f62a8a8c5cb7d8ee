// The site as an installed app: its manifest and icons (the program's own icon, magnified by
// whole factors), the site opened and played with the network gone after one visit, and a new
// build on the host taking the place of the kept one whole.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import {
  SITE, closeBrowser, launchBrowser, openPage, readPng, scratchDir, servePlain, waitForOpenLine,
  waitForPanel,
} from './support.mjs';

const PROMPT = 'Zadej tah:';
const WEB_SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../web');
const NATIVE_ICON = process.env.ZUBRO_ICON; // the desktop's icon, as the native build draws it

let browser;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await closeBrowser(browser);
});

// A copy of the site in a folder of its own, to be changed as a new build would change it.
function siteCopy() {
  const dir = scratchDir('site');
  fs.cpSync(SITE, dir, { recursive: true });
  return dir;
}

async function startGame(url) {
  const page = await openPage(browser);
  await page.goto(url);
  await waitForOpenLine(page, PROMPT);
  return page;
}

async function playE2e4(page) {
  await page.keyboard.type('e2e4');
  await waitForPanel(page, 'Pocitac zahral:');
  await waitForOpenLine(page, PROMPT);
}

// The names of the caches the page's origin holds.
const cacheNames = (page) => page.evaluate(() => caches.keys());

test('the site installs: a manifest, the game\'s icon magnified, a favicon', async () => {
  const server = await servePlain();
  const page = await startGame(server.url);
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'Chromium finds the site installable');
  const manifest = JSON.parse(fs.readFileSync(path.join(SITE, 'manifest.webmanifest'), 'utf8'));
  assert.deepEqual(
    [manifest.name, manifest.short_name, manifest.start_url, manifest.display],
    ['ZUBRO 0.5', 'ZUBRO', './', 'standalone']);
  assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
  assert.equal(await page.$eval('link[rel="icon"]', (link) => link.href),
               `${server.url}icons/zubro-64.png`);

  const native = readPng(NATIVE_ICON);
  const favicon = readPng(path.join(SITE, 'icons/zubro-64.png'));
  assert.deepEqual(favicon.rgb, native.rgb.map((argb) => argb & 0xFFFFFF),
                   'the favicon is the icon');
  for (const icon of manifest.icons) {
    const png = readPng(path.join(SITE, icon.src));
    const factor = png.width / native.width;
    assert.equal(`${png.width}x${png.height}`, icon.sizes);
    const magnified = png.rgb.map((_, i) =>
      favicon.rgb[Math.floor(Math.floor(i / png.width) / factor) * native.width +
                  Math.floor((i % png.width) / factor)]);
    assert.deepEqual(png.rgb, magnified, `${icon.src}: the icon ${factor} times`);
  }
  await page.close();
  server.close();
});

test('after one visit the site opens and plays with the network gone', async () => {
  const dir = siteCopy();
  const server = await servePlain(dir);
  const first = await startGame(server.url);
  await first.close();
  server.close();
  fs.rmSync(dir, { recursive: true }); // and the files gone from the disk as well

  const page = await startGame(server.url);
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), true, 'with threads');
  await playE2e4(page);
  const kept = await page.evaluate(async () => Promise.all(
    ['manifest.webmanifest', 'icons/zubro-512.png', 'zubro-offline.html']
      .map(async (name) => (await fetch(name)).status)));
  assert.deepEqual(kept, [200, 200, 200], 'the manifest, the icons, the offline file');
  await page.close();
});

// A new build: the page's title changed, and the worker written anew by the build's own step.
function newBuild(dir) {
  const index = path.join(dir, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>ZUBRO 0.5</title>',
                                                                 '<title>ZUBRO next</title>'));
  const names = fs.readFileSync(path.join(dir, 'isolation_worker.js'), 'utf8')
    .match(/const SITE_FILES = \{([^}]*)\}/)[1].match(/'[^']+'(?=:)/g).map((n) => n.slice(1, -1));
  const made = spawnSync('cmake', [`-DSITE=${dir}`, `-DFILES=${names.join(',')}`,
                                   `-DTEMPLATE=${path.join(WEB_SOURCE, 'isolation_worker.js')}`,
                                   `-DOUT=${path.join(dir, 'isolation_worker.js')}`,
                                   '-P', path.join(WEB_SOURCE, 'site_worker.cmake')]);
  assert.equal(made.status, 0, made.stderr.toString());
  // Written later than the build before, as the host's times tell (in whole seconds): else the
  // server would answer the browser's check for a new worker "not modified".
  const later = Date.now() / 1000 + 5;
  for (const name of ['index.html', 'isolation_worker.js'])
    fs.utimesSync(path.join(dir, name), later, later);
}

test('a new build on the host replaces the kept one whole, once its pages are closed',
     async () => {
  const dir = siteCopy();
  const server = await servePlain(dir);
  const first = await startGame(server.url);
  const [oldCache] = await cacheNames(first);
  await first.close();
  newBuild(dir);

  // The visit that finds the new build is still the old one's, every file of it; the new
  // build is fetched meanwhile and waits.
  const page = await startGame(server.url);
  assert.equal(await page.title(), 'ZUBRO 0.5');
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())
    .waiting !== null, { timeout: 60000, polling: 100 });
  assert.equal(await page.title(), 'ZUBRO 0.5');
  await page.close();

  // The next visit is the new build's, and only its files are kept.
  let next;
  const deadline = Date.now() + 60000;
  do {
    await next?.close();
    next = await startGame(server.url);
  } while (await next.title() !== 'ZUBRO next' && Date.now() < deadline);
  assert.equal(await next.title(), 'ZUBRO next');
  assert.equal(await next.evaluate(() => window.crossOriginIsolated), true);
  await next.waitForFunction(async () => (await caches.keys()).length === 1,
                             { timeout: 30000, polling: 100 });
  const [newCache] = await cacheNames(next);
  assert.notEqual(newCache, oldCache);
  await playE2e4(next);
  await next.close();
  server.close();
  fs.rmSync(dir, { recursive: true });
});
