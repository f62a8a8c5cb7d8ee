// Under node the program reads its .wasm from the folder it lies in; a browser fetches it.
if (typeof process == 'object' && typeof process.versions == 'object' &&
    typeof process.versions.node == 'string' && typeof __dirname == 'string' &&
    !Module['wasmBinary']) {
  Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'zubro.wasm'));
}
