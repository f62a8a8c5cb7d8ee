// The WebAssembly program under node counts and plays exactly as the native one: perft, the
// bench's node counts, and the headless transcript of a key script.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import { NATIVE, asBrowser, clockAside, run, runNode, scratchDir } from './support.mjs';

// The bench's lines but the two that depend on the clock.
function benchCounts(output) {
  return output.split('\n').filter((line) => !/^(Total time|Nodes\/second)/.test(line)).join('\n');
}

test('perft 5 gives the native counts, move by move', () => {
  const web = runNode(['--perft', '5']);
  assert.equal(web.status, 0, web.err);
  assert.match(web.out, /Nodes searched: 4865609/);
  assert.equal(web.out, run(NATIVE, ['--perft', '5']).out);
});

test('bench 5 gives the native nodes, values and best moves', () => {
  const web = runNode(['--bench', '5']);
  assert.equal(web.status, 0, web.err);
  assert.match(web.out, /Nodes searched {2}: \d+/);
  assert.equal(benchCounts(web.out), benchCounts(run(NATIVE, ['--bench', '5']).out));
});

// A reply, a command, a deeper search, a search stopped by an Escape typed ahead, a take-back
// and the end: the same transcript and text screen as natively.
test('a headless key script gives the native transcript', () => {
  const keys = 'e2e4ZL\nBE\nTI\n5\ng1f3d2d4\x1bZU\nxx\nEN';
  const web = runNode(['--headless'], keys);
  const native = run(NATIVE, ['--headless'], keys);
  assert.equal(web.status, 0, web.err);
  assert.match(web.out, /Vypocet prerusen!/);
  assert.match(web.out, /Zadej tah:EN\n$/);
  assert.equal(clockAside(web.out), clockAside(asBrowser(native.out)));
  assert.equal(web.err, native.err);
});

// Every byte of 0x80 and above is one key, echoed as that byte, as natively (the runtime's own
// terminal would take them as UTF-8).
test('bytes 0x80 to 0xFF are keys of their own, in and out', () => {
  const high = Buffer.from(Array.from({ length: 128 }, (_, i) => 0x80 + i));
  const keys = Buffer.concat([Buffer.from('MZ\n'), high, Buffer.from('\xe9ab\nEN\n', 'latin1')]);
  const web = runNode(['--headless'], keys);
  const native = run(NATIVE, ['--headless'], keys);
  assert.equal(web.status, 0, web.err);
  assert.match(web.out, /Zadej tah:\x80\x81\x82\x83\n/);
  assert.match(web.out, /Zadej tah:\xe9ab\n/);
  assert.equal(web.out, asBrowser(native.out));
  assert.equal(web.err, native.err);
});

// The build's files would live in its own memory and be gone at its end: a game record or a
// transcript file asked for is refused before the game, with the reason; the transcript on
// standard output is what it always was.
test('--pgn and --transcript to a file are refused, no file is pretended', () => {
  const dir = scratchDir('files');
  for (const option of ['--pgn', '--transcript']) {
    const file = path.join(dir, 'asked-for');
    const web = runNode(['--headless', option, file], 'MZ\ne2e4EN');
    assert.equal(web.status, 2, option);
    assert.match(web.err, new RegExp(`^zubro: ${option}: this build writes no files`), option);
    assert.equal(web.out, '', option);
    assert.equal(fs.existsSync(file), false, option);
  }
  const keys = 'MZ\ne2e4EN';
  fs.rmSync(dir, { recursive: true });
  const web = runNode(['--headless', '--transcript', '-'], keys);
  assert.equal(web.status, 0, web.err);
  assert.equal(web.out, asBrowser(run(NATIVE, ['--headless'], keys).out));
});
