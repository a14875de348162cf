// What the page's test and its measurements share: build/web served on
// 127.0.0.1 by a small static server, and Debian's Chromium driven by
// playwright-core on a fresh profile (no browser download, nothing fetched
// from elsewhere). close() ends both and removes the profile.
import { chromium } from 'playwright-core';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';

export const site = resolve(new URL('..', import.meta.url).pathname, 'build/web');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png' };

export async function openPage({ viewport } = {}) {
  const server = createServer((request, response) => {
    const path = join(site, decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html'));
    try {
      const body = readFileSync(path);
      response.writeHead(200, { 'content-type': types[extname(path)] || 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = mkdtempSync(join(tmpdir(), 'vexmoro-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    acceptDownloads: true,
    ...(viewport ? { viewport } : {}),
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const requests = [];
  context.on('request', (r) => requests.push(r.url()));
  const page = context.pages()[0] || await context.newPage();
  await page.goto(origin + '/');
  await page.waitForSelector('body[data-ready="true"]');
  const close = async () => {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { page, origin, requests, close };
}

// Chooses file in #picture and waits until the page has read it (or refused it).
export async function load(page, file, timeout = 30000) {
  const loads = await page.evaluate(() => Number(document.body.dataset.loads || 0));
  await page.setInputFiles('#picture', file);
  await page.waitForFunction((n) => Number(document.body.dataset.loads || 0) > n, loads, { timeout });
}
