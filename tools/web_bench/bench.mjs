// The search's speed in headless Chromium against the native program: both run the program's
// own bench (--bench DEPTH) several times; the medians of Nodes/second and their ratio are
// printed. The page that runs it is served with the isolation headers (the program needs shared
// memory) and loads zubro.js with the bench's arguments.
//   node tools/web_bench/bench.mjs [DEPTH] [RUNS]
// Uses build/release/zubro, build/web and build/wasm/npm/node_modules unless ZUBRO_NATIVE,
// ZUBRO_SITE and ZUBRO_NODE_MODULES say otherwise.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
process.env.ZUBRO_NATIVE ||= path.join(root, 'build/release/zubro');
process.env.ZUBRO_SITE ||= path.join(root, 'build/web');
process.env.ZUBRO_NODE_MODULES ||= path.join(root, 'build/wasm/npm/node_modules');
const { NATIVE, closeBrowser, launchBrowser, openPage, run, runNode, serveIsolated } =
  await import('../../tests/web/support.mjs');

const depth = process.argv[2] || '6';
const runs = Number(process.argv[3] || 3);

const BENCH_PAGE = `<!DOCTYPE html><meta charset="utf-8"><link rel="icon" href="data:,"><script>
  window.output = '';
  var Module = { arguments: ['--bench', '${depth}'],
                 print: (line) => { window.output += line + '\\n'; },
                 onExit: (status) => { window.exitStatus = status; } };
</script><script src="zubro.js"></script>`;

function speed(output) {
  const found = /Nodes\/second\s*:\s*(\d+)/.exec(output);
  if (!found) throw new Error(`no speed in:\n${output}`);
  return Number(found[1]);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serveIsolated({ '/bench.html': BENCH_PAGE });
const browser = await launchBrowser();
const figures = { native: [], node: [], chromium: [] };
try {
  for (let i = 0; i < runs; ++i) {
    figures.native.push(speed(run(NATIVE, ['--bench', depth]).out));
    figures.node.push(speed(runNode(['--bench', depth]).out));
    const page = await openPage(browser);
    await page.goto(`${server.url}bench.html`);
    await page.waitForFunction(() => window.exitStatus !== undefined, { timeout: 600000 });
    figures.chromium.push(speed(await page.evaluate(() => window.output)));
    await page.close();
  }
} finally {
  await closeBrowser(browser);
  server.close();
}
const native = median(figures.native);
for (const [name, values] of Object.entries(figures)) {
  const ratio = (median(values) / native).toFixed(2);
  console.log(`${name.padEnd(9)} ${String(median(values)).padStart(9)} nodes/s (median of ` +
              `${values.join(', ')}), ${ratio} of native`);
}
