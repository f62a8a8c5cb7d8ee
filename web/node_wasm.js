// Under node the program reads its .wasm from the folder it lies in; a browser fetches it.
// And its standard input and output are bytes, as natively: one byte read is one key, and what
// the program writes goes out as it wrote it, a byte of 0x80 or more included (the runtime's own
// terminal would decode the input as UTF-8 and re-encode the output, and hold output back until
// a line feed).
if (typeof process == 'object' && typeof process.versions == 'object' &&
    typeof process.versions.node == 'string' && typeof __dirname == 'string') {
  if (!Module['wasmBinary'])
    Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'zubro.wasm'));
  Module['preRun'] = [].concat(Module['preRun'] || [], () => {
    const fs = require('fs');
    const pause = new Int32Array(new SharedArrayBuffer(4));
    const WAIT_MS = 5; // a pipe that has nothing yet is asked again after this
    // Retries what a descriptor opened without blocking refuses for the moment.
    const blocking = (call) => {
      for (;;) {
        try {
          return call();
        } catch (e) {
          if (e.code !== 'EAGAIN') throw e;
          Atomics.wait(pause, 0, 0, WAIT_MS);
        }
      }
    };
    const bytes = (heap, offset, length) => Buffer.from(heap.buffer, heap.byteOffset + offset, length);
    // From a terminal the headless mode takes no keys: its input ends at once.
    TTY.stream_ops.read = (stream, heap, offset, length) => {
      if (require('tty').isatty(0)) return 0;
      try {
        return blocking(() => fs.readSync(0, bytes(heap, offset, length), 0, length, null));
      } catch (e) {
        if (e.code === 'EOF') return 0;
        throw new FS.ErrnoError(29 /* EIO */);
      }
    };
    TTY.stream_ops.write = (stream, heap, offset, length) => {
      const fd = stream.tty.ops === TTY.default_tty1_ops ? 2 : 1;
      const out = bytes(heap, offset, length);
      let done = 0;
      while (done < length) done += blocking(() => fs.writeSync(fd, out, done, length - done));
      return length;
    };
  });
}
