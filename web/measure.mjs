// Not a test: measures the page in Debian's Chromium and takes screenshots.
//   node web/measure.mjs PHOTO GIF SHOTS_DIR   (after scripts/web)
// Prints the time from choosing PHOTO to its first art (three runs), and
// saves SHOTS_DIR/photo.png, SHOTS_DIR/gif.png (the GIF playing, in colour) and
// the photo on a phone's screen (phone-ascii.png, phone-blocks.png); counts the
// characters that differ from build/test/bin/vexmoro-convert's for the photo.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { load, openPage, site } from './browser_session.mjs';

const [photo, gif, shots] = process.argv.slice(2);
const { page, close } = await openPage({ viewport: { width: 1100, height: 900 } });

async function timedLoad(file) {
  const start = Date.now();
  await load(page, file, 120000);
  return Date.now() - start;
}

mkdirSync(shots, { recursive: true });
for (let run = 1; run <= 3; ++run)
  console.log(`first art of ${photo}, run ${run}: ${await timedLoad(photo)} ms`);
console.log(await page.locator('#message').textContent());
// The art alone, from the picture already in the core: options changed.
console.log('art of the held photo again: ' + await page.evaluate(() => {
  const columns = document.getElementById('columns');
  columns.value = '101';
  const start = performance.now();
  columns.dispatchEvent(new Event('change'));
  return Math.round(performance.now() - start);
}) + ' ms');
// How many characters the browser's JPEG decoder changes against libjpeg-turbo's.
const convert = join(site, '../test/bin/vexmoro-convert');
for (const columns of [100, 1000]) {
  await page.fill('#columns', String(columns));
  await page.dispatchEvent('#columns', 'change');
  const shown = await page.locator('#art').evaluate((e) => e.textContent);
  const expected = execFileSync(convert, ['export', photo, '--columns', String(columns)], { maxBuffer: 1 << 28 })
    .toString('latin1').replace(/\r\n/g, '\n');
  let differing = 0;
  for (let i = 0; i < expected.length; ++i) differing += shown[i] !== expected[i];
  console.log(`${columns} columns: ${differing} of ${expected.length} characters differ from the converter's`);
}
await page.fill('#columns', '100');
await page.dispatchEvent('#columns', 'change');
await page.screenshot({ path: join(shots, 'photo.png') });
await page.fill('#columns', '80');
await page.dispatchEvent('#columns', 'change');
await page.setChecked('#color', true);
await load(page, gif);
await page.waitForTimeout(700);
await page.screenshot({ path: join(shots, 'gif.png') });
// On a phone's screen, the photo in ascii glyphs, and in blocks with colour pairs.
await page.setViewportSize({ width: 390, height: 844 });
await page.setChecked('#color', false);
await page.selectOption('#symbols', 'ascii');
await load(page, photo);
await page.screenshot({ path: join(shots, 'phone-ascii.png') });
await page.setChecked('#color', true);
await page.selectOption('#symbols', 'blocks');
await page.screenshot({ path: join(shots, 'phone-blocks.png') });
await close();
