// The search's speed in headless Chromium against the native program: all run the program's own
// bench (--bench DEPTH) several times; the medians of Nodes/second and their ratio are printed.
// In Chromium three ways: the build with threads (zubro.js) on a page served with the isolation
// headers, the build without threads (zubro-single.js) on a page served without them, and the
// program inside the offline file, taken out of it onto a page opened from disk.
//   node tools/web_bench/bench.mjs [DEPTH] [RUNS]
// Uses build/release/zubro, build/web and build/wasm/npm/node_modules unless ZUBRO_NATIVE,
// ZUBRO_SITE and ZUBRO_NODE_MODULES say otherwise.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
process.env.ZUBRO_NATIVE ||= path.join(root, 'build/release/zubro');
process.env.ZUBRO_SITE ||= path.join(root, 'build/web');
process.env.ZUBRO_NODE_MODULES ||= path.join(root, 'build/wasm/npm/node_modules');
const { NATIVE, SITE, closeBrowser, launchBrowser, openPage, run, runNode, scratchDir,
        serveIsolated, servePlain } = await import('../../tests/web/support.mjs');

const depth = process.argv[2] || '6';
const runs = Number(process.argv[3] || 3);

const benchPage = (program) => `<!DOCTYPE html><meta charset="utf-8"><link rel="icon" href="data:,">
<script>
  window.output = '';
  var Module = { arguments: ['--bench', '${depth}'],
                 print: (line) => { window.output += line + '\\n'; },
                 onExit: (status) => { window.exitStatus = status; } };
  addEventListener('error', (e) => { window.output += e.message; window.exitStatus = -1; });
</script>${program}`;

// The offline file's own copy of the program: its last script.
const offline = fs.readFileSync(path.join(SITE, 'zubro-offline.html'), 'latin1');
const programAt = offline.lastIndexOf('<script>');
const offlineProgram = offline.slice(programAt, offline.indexOf('</script>', programAt) + 9);
const scratch = scratchDir('bench');
const offlineBench = path.join(scratch, 'bench.html');
fs.writeFileSync(offlineBench, benchPage(offlineProgram), 'latin1');
fs.writeFileSync(path.join(SITE, 'bench-single.html'), benchPage('<script src="zubro-single.js"></script>'));

function speed(output) {
  const found = /Nodes\/second\s*:\s*(\d+)/.exec(output);
  if (!found) throw new Error(`no speed in:\n${output}`);
  return Number(found[1]);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function pageSpeed(browser, url) {
  const page = await openPage(browser);
  await page.goto(url);
  // The build without threads keeps its runtime when main returns: no exit to wait for.
  await page.waitForFunction(() => window.exitStatus !== undefined ||
                                    /Nodes\/second/.test(window.output), { timeout: 600000 });
  const output = await page.evaluate(() => window.output);
  await page.close();
  return speed(output);
}

const isolated = await serveIsolated({ '/bench.html': benchPage('<script src="zubro.js"></script>') });
const plain = await servePlain();
const browser = await launchBrowser();
const figures = { native: [], node: [], threads: [], 'no threads': [], offline: [] };
try {
  for (let i = 0; i < runs; ++i) {
    figures.native.push(speed(run(NATIVE, ['--bench', depth]).out));
    figures.node.push(speed(runNode(['--bench', depth]).out));
    figures.threads.push(await pageSpeed(browser, `${isolated.url}bench.html`));
    figures['no threads'].push(await pageSpeed(browser, `${plain.url}bench-single.html`));
    figures.offline.push(await pageSpeed(browser, `file://${offlineBench}`));
  }
} finally {
  await closeBrowser(browser);
  isolated.close();
  plain.close();
  fs.rmSync(scratch, { recursive: true });
  fs.rmSync(path.join(SITE, 'bench-single.html'));
}
const native = median(figures.native);
for (const [name, values] of Object.entries(figures)) {
  const ratio = (median(values) / native).toFixed(2);
  console.log(`${name.padEnd(10)} ${String(median(values)).padStart(9)} nodes/s (median of ` +
              `${values.join(', ')}), ${ratio} of native`);
}
