// The measuring half of bench/web_page.sh, on the Chromium and the server it started.

import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(path.join(path.resolve(process.env.PIGMORA_NODE_MODULES), 'noop.js'));
const puppeteer = require('puppeteer-core');
const browser = await puppeteer.connect({ browserWSEndpoint: process.env.H_CHROMIUM_WS });
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.setViewport({ width: 900, height: 700, deviceScaleFactor: 1 });
const cdp = await page.createCDPSession();
await cdp.send('Network.enable');
await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
// The network's loads first, past the service worker; then the worker's own.
await cdp.send('Network.setBypassServiceWorker', { bypass: true });
const sizes = new Map();
cdp.on('Network.responseReceived', (e) => sizes.set(e.requestId, { url: e.response.url, encoded: 0, decoded: 0 }));
cdp.on('Network.dataReceived', (e) => { const s = sizes.get(e.requestId); if (s) s.decoded += e.dataLength; });
cdp.on('Network.loadingFinished', (e) => { const s = sizes.get(e.requestId); if (s) s.encoded = e.encodedDataLength; });

const loads = [];
for (let run = 0; run < 5; run++) {
  sizes.clear();
  await page.goto(process.env.H_WEB_URL, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  // The paint entries come with the frame after the page has drawn.
  loads.push(await page.evaluate(() => new Promise((resolve) => {
    const read = () => {
      const paint = performance.getEntriesByName('first-paint')[0];
      if (!paint) { requestAnimationFrame(read); return; }
      resolve({ paint: paint.startTime, ready: performance.getEntriesByName('pigmora-ready')[0].startTime });
    };
    read();
  })));
}
const loaded = [...sizes.values()];  // the last load's
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const worst = (xs) => Math.max(...xs);

// Offline play: what the worker keeps, and the loads it serves from that.
const kept = await page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  let bytes = 0;
  let files = 0;
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      bytes += (await (await cache.match(request)).arrayBuffer()).byteLength;
      files++;
    }
  }
  return { bytes, files };
});
await cdp.send('Network.setBypassServiceWorker', { bypass: false });
const keptLoads = [];
for (let run = 0; run < 5; run++) {
  await page.goto(process.env.H_WEB_URL, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  keptLoads.push(await page.evaluate(() => performance.getEntriesByName('pigmora-ready')[0].startTime));
}

// One click to the board repainted: the page's own handlers, from the press to the canvas drawn,
// timed in the page, each click then waiting for the frame that shows it.
const times = await page.evaluate(async () => {
  const open = (caption) => [...document.querySelectorAll('#menubar .top, #menubar .item')]
    .find((e) => e.offsetParent !== null && e.querySelector(':scope > .label').textContent === caption);
  const board = () => {
    for (const c of ['Game', 'Board', '1']) {
      const e = open(c);
      e.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
      e.click();
    }
  };
  board();
  const canvas = document.getElementById('view');
  const r = canvas.getBoundingClientRect();
  const fire = (type, x, y) => canvas.dispatchEvent(new PointerEvent(type, { bubbles: true, button: 0, clientX: r.left + x, clientY: r.top + y }));
  const out = [];
  for (let i = 0; i < 100; i++) {
    // Alternately a palette box and a piece of the board (pct1, then others across the board).
    const [x, y] = i % 2 === 0 ? [192 + 72 * ((i / 2) % 4), 32] : [30 + ((i * 37) % 540), 80 + ((i * 53) % 270)];
    const start = performance.now();
    fire('pointerdown', x, y);
    fire('pointerup', x, y);
    out.push(performance.now() - start);
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    // A lost game: its dialog accepted and a fresh board, outside the timing.
    const dialog = document.querySelector('dialog[open]');
    if (dialog) {
      dialog.querySelector('[id$="cmdYes"]').click();
      board();
    }
  }
  return out;
});
const all = loaded;
const sum = (k) => all.reduce((n, s) => n + s[k], 0);
const ms = (x) => `${x.toFixed(2)} ms`;
console.log(`navigation to first paint   median ${ms(median(loads.map((l) => l.paint)))}   worst ${ms(worst(loads.map((l) => l.paint)))}   (${loads.length} loads, cache off)`);
console.log(`navigation to ready         median ${ms(median(loads.map((l) => l.ready)))}   worst ${ms(worst(loads.map((l) => l.ready)))}`);
console.log(`ready from the worker's cache median ${ms(median(keptLoads))}   worst ${ms(worst(keptLoads))}   (${kept.files} files kept, ${kept.bytes} bytes, every ratio)`);
console.log(`click to board repainted    median ${ms(median(times))}   worst ${ms(worst(times))}   (100 clicks, palette and board)`);
console.log(`bytes transferred           ${sum('encoded')} compressed, ${sum('decoded')} uncompressed, ${all.length} files at ratio 1`);
for (const s of all.sort((a, b) => b.decoded - a.decoded)) {
  console.log(`  ${path.basename(new URL(s.url).pathname) || 'index.html'}: ${s.encoded} / ${s.decoded}`);
}
await context.close();
browser.disconnect();
