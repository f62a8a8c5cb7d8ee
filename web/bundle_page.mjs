// Puts the page's modules into one classic script, for the offline file: a page opened from disk
// loads no module file beside it, and its program, a classic script after this one, must find
// window.Module already set up, so the page's code cannot be a module (those run after the whole
// page has been read).
//   node bundle_page.mjs MAIN OUT
// MAIN is the module the page loads; each module comes after the ones it imports, as a browser
// runs them. The modules keep to two forms that this step takes apart: `import { names } from
// './file.js';` and `export` before a declaration. Their code goes inside one block of strict
// code, where, as among modules, a name declared twice is an error: so the script is parsed
// here, and two modules that declare the same name stop the build.
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

const IMPORT = /^import \{([^}]*)\}\s*from '(\.\/[\w.]+\.js)';\n/gm;
const EXPORT = /^export (?=(?:const|let|function|async function|class) )/gm;
const DECLARED = /^export (?:const|let|function|async function|class) ([\w$]+)/gm;

const [main, out] = process.argv.slice(2);
if (!main || !out) fail('usage: node bundle_page.mjs MAIN OUT');

function fail(message) {
  console.error(`bundle_page: ${message}`);
  process.exit(1);
}

const exports = new Map(); // a module taken → the names it exports
const bodies = [];

function take(file, importers) {
  const name = path.basename(file);
  if (importers.includes(file)) {
    fail(`modules that import each other: ${[...importers, file].map((f) => path.basename(f))
      .join(' -> ')}`);
  }
  if (exports.has(file)) return exports.get(file);
  const text = fs.readFileSync(file, 'utf8');
  for (const [, names, from] of text.matchAll(IMPORT)) {
    const exported = take(path.join(path.dirname(file), from), [...importers, file]);
    for (const imported of names.split(',').map((n) => n.trim()).filter((n) => n !== '')) {
      if (!exported.has(imported)) fail(`${name} imports ${imported}, which ${from} does not export`);
    }
  }
  const body = text.replace(IMPORT, '').replace(EXPORT, '');
  const other = body.match(/^(?:import|export)\b.*$/m);
  if (other) fail(`${name}: "${other[0]}" is not a form this step takes apart`);
  const exported = new Set([...text.matchAll(DECLARED)].map((match) => match[1]));
  exports.set(file, exported);
  bodies.push(`// From ${name}:\n${body}`);
  return exported;
}

take(path.resolve(main), []);
const script = `// The page's modules, each after those it imports (made by bundle_page.mjs).\n'use strict';\n` +
               `{\n${bodies.join('\n')}}\n`;
try {
  new vm.Script(script, { filename: out });
} catch (error) {
  fail(`${error.message}\n${error.stack.split('\n').slice(0, 3).join('\n')}`);
}
fs.writeFileSync(out, script);
