// Makes the site's icons from the program's own icon, the one the window and the desktop show:
// the icon printed by the build's icon tool (tools/icon/print_icon.cpp, run here under node),
// magnified by whole factors so that its pixels stay sharp squares. The favicon is the icon as
// it is, the web app manifest's icons are 3 and 8 times as large.
//   node site_icons.mjs PRINT_ICON_JS FOLDER DATA_URL_FILE
// writes FOLDER/zubro-64.png, zubro-192.png and zubro-512.png, and the favicon as a data: URL
// into DATA_URL_FILE, for the offline file, which loads nothing beside itself.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const FACTORS = [1, 3, 8];

const [printIcon, folder, dataUrlFile] = process.argv.slice(2);
if (!printIcon || !folder || !dataUrlFile) {
  console.error('usage: node site_icons.mjs PRINT_ICON_JS FOLDER DATA_URL_FILE');
  process.exit(2);
}

// The icon's pixels, rows of 0xRRGGBB, as the tool printed them.
function readIcon() {
  const rows = execFileSync(process.execPath, [printIcon], { encoding: 'latin1' }).trim()
    .split('\n');
  const size = rows.length;
  if (!rows.every((row) => row.length === 6 * size && /^[0-9a-f]+$/.test(row)))
    throw new Error(`print_icon printed no square of pixels:\n${rows.join('\n')}`);
  return rows.map((row) => Array.from({ length: size },
                                      (_, x) => parseInt(row.slice(6 * x, 6 * x + 6), 16)));
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

function chunk(kind, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(kind, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])));
  return Buffer.concat([head, body, crc]);
}

// An 8-bit RGB PNG of the icon, each pixel a factor x factor square.
function png(icon, factor) {
  const size = icon.length * factor;
  const raw = Buffer.alloc((3 * size + 1) * size); // each row: filter 0 (none), then its pixels
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const rgb = icon[Math.floor(y / factor)][Math.floor(x / factor)];
      raw.writeUIntBE(rgb, y * (3 * size + 1) + 1 + 3 * x, 3);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB, deflate, no filter method, no interlace
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
                        chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw, { level: 9 })),
                        chunk('IEND', Buffer.alloc(0))]);
}

const icon = readIcon();
fs.mkdirSync(folder, { recursive: true });
for (const factor of FACTORS) {
  const size = icon.length * factor;
  const file = png(icon, factor);
  fs.writeFileSync(path.join(folder, `zubro-${size}.png`), file);
  if (factor === 1)
    fs.writeFileSync(dataUrlFile, `data:image/png;base64,${file.toString('base64')}`);
}
