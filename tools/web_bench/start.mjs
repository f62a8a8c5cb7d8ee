// How long the page takes from being opened to its start screen, in headless Chromium: from the
// plain static server the first visit (the service worker is installed and the page reloads
// once) and a later one, each in a fresh browser; a visit with service workers bypassed (the
// build without threads, after the one reload); and the offline file from disk. Several times;
// medians in milliseconds.
//   node tools/web_bench/start.mjs [RUNS]
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
process.env.ZUBRO_NATIVE ||= path.join(root, 'build/release/zubro');
process.env.ZUBRO_SITE ||= path.join(root, 'build/web');
process.env.ZUBRO_NODE_MODULES ||= path.join(root, 'build/wasm/npm/node_modules');
const { SITE, closeBrowser, launchBrowser, openPage, servePlain, waitForOpenLine } =
  await import('../../tests/web/support.mjs');

const runs = Number(process.argv[2] || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// From the request for the page to the first prompt drawn, in ms.
async function timeStart(browser, url, bypass = false) {
  const page = await openPage(browser);
  await page.setBypassServiceWorker(bypass);
  const start = Date.now();
  await page.goto(url);
  await waitForOpenLine(page, 'Zadej tah:');
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  const ms = Date.now() - start;
  await page.close();
  return ms;
}

const server = await servePlain();
const times = { 'first visit': [], 'later visit': [], 'no threads': [], 'offline file': [] };
try {
  for (let i = 0; i < runs; ++i) {
    const browser = await launchBrowser();
    times['first visit'].push(await timeStart(browser, server.url));
    times['later visit'].push(await timeStart(browser, server.url));
    await closeBrowser(browser);
    const fresh = await launchBrowser();
    times['no threads'].push(await timeStart(fresh, server.url, true));
    times['offline file'].push(await timeStart(fresh, `file://${path.join(SITE, 'zubro-offline.html')}`));
    await closeBrowser(fresh);
  }
} finally {
  server.close();
}
for (const [name, values] of Object.entries(times))
  console.log(`${name}: ${median(values)} ms (median of ${values.join(', ')})`);
