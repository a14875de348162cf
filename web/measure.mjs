// Not a test: measures the page in Debian's Chromium and takes screenshots.
//   node web/measure.mjs PHOTO GIF SHOTS_DIR   (after scripts/web)
// Prints the time from choosing PHOTO to its first art (three runs), and
// saves SHOTS_DIR/photo.png and SHOTS_DIR/gif.png (the GIF playing, in colour).
import { chromium } from 'playwright-core';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';

const [photo, gif, shots] = process.argv.slice(2);
const site = resolve(new URL('..', import.meta.url).pathname, 'build/web');
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png' };
const server = createServer((request, response) => {
  const path = join(site, new URL(request.url, 'http://x').pathname.replace(/\/$/, '/index.html'));
  try {
    const body = readFileSync(path);
    response.writeHead(200, { 'content-type': types[extname(path)] || 'application/octet-stream' }).end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const profile = mkdtempSync(join(tmpdir(), 'vexmoro-measure-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium', headless: true, viewport: { width: 1100, height: 900 },
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const page = context.pages()[0] || await context.newPage();
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForSelector('body[data-ready="true"]');

async function load(file) {
  const loads = await page.evaluate(() => Number(document.body.dataset.loads || 0));
  const start = Date.now();
  await page.setInputFiles('#picture', file);
  await page.waitForFunction((n) => Number(document.body.dataset.loads || 0) > n, loads, { timeout: 120000 });
  return Date.now() - start;
}

mkdirSync(shots, { recursive: true });
for (let run = 1; run <= 3; ++run)
  console.log(`first art of ${photo}, run ${run}: ${await load(photo)} ms`);
console.log(await page.locator('#message').textContent());
await page.screenshot({ path: join(shots, 'photo.png') });
await page.fill('#columns', '80');
await page.dispatchEvent('#columns', 'change');
await page.setChecked('#color', true);
await load(gif);
await page.waitForTimeout(700);
await page.screenshot({ path: join(shots, 'gif.png') });
await context.close();
server.close();
rmSync(profile, { recursive: true, force: true });
