// The page in Debian's Chromium against the converter: a table of pictures x
// options whose #art must equal `vexmoro-convert export FILE --columns N`, a
// GIF whose art moves on at its delays, the .txt download's bytes, bad input
// that keeps the art, and every request going to 127.0.0.1 alone.
// usage: node web/page_test.mjs   (after scripts/web; VEXMORO_CONVERT names the converter)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import zlib from 'node:zlib';
import { load, openPage } from './browser_session.mjs';

const root = resolve(new URL('..', import.meta.url).pathname);
const convert = process.env.VEXMORO_CONVERT || join(root, 'build/test/bin/vexmoro-convert');
const work = mkdtempSync(join(tmpdir(), 'vexmoro-web-'));

// Small pictures made here: partial transparency, an animation, a photo-like JPEG.
// An 8-bit PNG (PNG32:), the depth of nearly every PNG; a 16-bit one's
// reduction to 8 bits is the browser's own.
function magick(name, ...args) {
  const [format, file] = name.includes(':') ? name.split(':') : ['', name];
  execFileSync('convert', [...args, (format ? format + ':' : '') + join(work, file)]);
  return join(work, file);
}
const png = magick('PNG32:alpha.png', '-size', '41x30', 'gradient:red-blue', '-alpha', 'set', '-channel', 'A',
  '-fx', 'i/w', '+channel', '-fill', 'rgba(0,160,0,0.4)', '-draw', 'circle 20,15 20,3');
const jpeg = magick('photo.jpg', '-size', '64x48', 'gradient:yellow-navy', '-fill', 'red', '-draw',
  'circle 30,20 30,5', '-quality', '90');
// Frame 1 stays 1.5 s, long enough to read it before the second comes.
const gif = magick('anim.gif', '-delay', '150', '-size', '32x24', 'xc:white', '-fill', 'black', '-draw',
  'rectangle 2,2 14,20', '-delay', '150', '-size', '32x24', 'xc:white', '-fill', 'black', '-draw',
  'circle 22,12 22,2', '-loop', '0');
// A grey PNG with a side past 32767, too wide for ImageMagick's own limits.
function greyPng(name, width, height) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type), data]);
    const length = Buffer.alloc(4), crc = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    crc.writeUInt32BE(zlib.crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth; colour type 0 (grey), no interlace
  const rows = Buffer.alloc((width + 1) * height, 128);
  for (let y = 0; y < height; ++y) rows[y * (width + 1)] = 0; // filter: none
  writeFileSync(join(work, name), Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]));
  return join(work, name);
}
const wide = greyPng('wide.png', 32768, 1);
const junk = join(work, 'notes.png');
writeFileSync(junk, 'not a picture at all\n');
// A 20000 x 20000 image whose data stops after one pixel: the control's
// surfaces for it are past its memory budget.
const huge = join(work, 'huge.gif');
writeFileSync(huge, Buffer.from([
  ...Buffer.from('GIF89a'), 0x20, 0x4E, 0x20, 0x4E, // logical screen 20000 x 20000
  0x80, 0, 0, // a global colour table of 2 entries
  0, 0, 0, 255, 255, 255,
  0x2C, 0, 0, 0, 0, 0x20, 0x4E, 0x20, 0x4E, 0, // image descriptor: 20000 x 20000 at 0, 0
  2, 2, 0x44, 0x01, 0, // LZW minimum code size 2; codes clear, 0, end
  0x3B,
]));

function converted(file, ...options) {
  return execFileSync(convert, ['export', file, ...options], { maxBuffer: 1 << 26 }).toString('latin1');
}
const lf = (text) => text.replace(/\r\n/g, '\n');

const { page, origin, requests, close } = await openPage();

let failures = 0;
async function check(name, body) {
  try {
    await body();
    console.log(`ok    ${name}`);
  } catch (e) {
    ++failures;
    console.log(`FAIL  ${name}\n${e.message}`);
  }
}

const artText = () => page.locator('#art').evaluate((e) => e.textContent);

async function show(file, { columns, invert = false, colour = false }) {
  await page.fill('#columns', String(columns));
  await page.dispatchEvent('#columns', 'change');
  await page.setChecked('#invert', invert);
  await page.setChecked('#color', colour);
  await load(page, file);
}

const exact = [
  { name: 'PNG with partial transparency', file: png, columns: 41 },
  { name: 'PNG shrunk, inverted', file: png, columns: 17, invert: true },
  { name: 'PNG enlarged, in colour', file: png, columns: 60, colour: true },
  { name: 'GIF first frame', file: gif, columns: 23 },
];
for (const c of exact) {
  await check(`${c.name}: #art is the converter's text`, async () => {
    await show(c.file, c);
    const expected = lf(converted(c.file, '--columns', String(c.columns), ...(c.invert ? ['--invert'] : [])));
    assert.equal(await artText(), expected);
  });
}

await check('GIF moves on to frame 2 at its delay, as the control draws it', async () => {
  await show(gif, { columns: 23 });
  const first = await artText();
  await page.waitForFunction((f) => document.querySelector('#art').textContent !== f, first, { timeout: 5000 });
  assert.equal(await artText(), lf(converted(gif, '--columns', '23', '--frame', '2')));
});

await check('JPEG differs from libjpeg-turbo\'s art in few characters', async () => {
  await show(jpeg, { columns: 64 });
  const page_ = await artText(), expected = lf(converted(jpeg, '--columns', '64'));
  assert.equal(page_.length, expected.length);
  let differing = 0;
  for (let i = 0; i < expected.length; ++i) differing += page_[i] !== expected[i];
  console.log(`      JPEG: ${differing} of ${expected.length} characters differ`);
  assert.ok(differing <= expected.length / 20, `${differing} characters differ`);
});

await check('the .txt download is the converter\'s bytes (CR LF)', async () => {
  await show(png, { columns: 33 });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-txt')]);
  const saved = readFileSync(await download.path()).toString('latin1');
  assert.equal(saved, converted(png, '--columns', '33'));
});

for (const [what, file, says] of [['not a picture', junk, '无法读取'],
  ['a picture past the converter\'s size limit', wide, '图片太大'],
  ['a GIF past the control\'s memory budget', huge, 'GIF 太大']]) {
  await check(`${what}: a message, the art kept, the page still works`, async () => {
    await show(png, { columns: 20 });
    const kept = await artText();
    await show(file, { columns: 20 });
    assert.equal(await page.locator('#message.error').count(), 1);
    assert.match(await page.locator('#message').textContent(), new RegExp(says));
    assert.equal(await artText(), kept);
    await page.selectOption('#symbols', 'blocks');
    assert.notEqual(await artText(), kept);
    await page.selectOption('#symbols', 'design');
    assert.equal(await artText(), kept);
  });
}

await check('every request goes to 127.0.0.1', async () => {
  const elsewhere = requests.filter((u) => !u.startsWith(origin + '/') && !u.startsWith('blob:' + origin + '/'));
  assert.deepEqual(elsewhere, []);
});

await close();
rmSync(work, { recursive: true, force: true });
console.log(failures ? `${failures} failed` : 'all passed');
process.exit(failures ? 1 : 0);
