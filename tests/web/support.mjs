// What the web page's tests share: the browser the harness started, a page on the server the
// harness started, the rules under node, and small checks.

import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { Core } from '../../web/page/core.js';

const modules = process.env.PIGMORA_NODE_MODULES;
const require = createRequire(path.join(path.resolve(modules ?? '.'), 'noop.js'));

export const puppeteer = () => require('puppeteer-core');
export const axeSource = () => fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let failures = 0;
export function check(ok, what) {
  if (!ok) {
    failures++;
    console.log(`FAIL: ${what}`);
  }
  return ok;
}
// The end of a test: the browser asked to close, so that it leaves its profile before the harness
// stops it.
export async function done() {
  if (process.env.H_CHROMIUM_WS) {
    const browser = await puppeteer().connect({ browserWSEndpoint: process.env.H_CHROMIUM_WS });
    await browser.close();
  }
  if (failures) {
    console.log(`${failures} failed`);
    process.exit(1);
  }
  console.log('passed');
  process.exit(0);
}

export async function coreOf(site) {
  return Core.fromBytes(fs.readFileSync(path.join(site, 'core.wasm')));
}

// A page of the game, every error it reports kept, every tone counted; in a fresh browser context
// of its own, or with onProfile in the profile's (the test's own), where Chromium would install it.
export async function openGame({ ratio = 1, width = 900, height = 700, onProfile = false } = {}) {
  const browser = await puppeteer().connect({ browserWSEndpoint: process.env.H_CHROMIUM_WS });
  const context = onProfile ? null : await browser.createBrowserContext();
  const page = await (context ?? browser).newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') errors.push(`console: ${m.text()}`); });
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  // Every tone the page starts, counted where Web Audio starts it.
  await page.evaluateOnNewDocument(() => {
    window.__tones = 0;
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
      window.__tones++;
      return start.apply(this, args);
    };
  });
  await page.setViewport({ width, height, deviceScaleFactor: ratio });
  await page.goto(process.env.H_WEB_URL, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 10000 });
  const game = new Game(page, browser, context, errors, requests);
  await game.init();
  return game;
}

export class Game {
  constructor(page, browser, context, errors, requests) {
    Object.assign(this, { page, browser, context, errors, requests });
  }

  async init() {
    const box = await this.page.$eval('#view', (c) => {
      const r = c.getBoundingClientRect();
      return [r.left, r.top];
    });
    [this.left, this.top] = box;
  }

  async close() {
    await (this.context ?? this.page).close();
    this.browser.disconnect();
  }

  // A click at a point of the client area.
  async click(x, y) {
    await this.page.mouse.click(this.left + x + 0.5, this.top + y + 0.5);
  }

  tones() { return this.page.evaluate(() => window.__tones); }

  async menu(...path) {
    // Through the menu bar by the mouse: each caption as shown, the access key's "&" left out.
    for (const caption of path) {
      const entry = await this.page.evaluateHandle((text) => {
        const shown = (e) => e.offsetParent !== null;
        return [...document.querySelectorAll('#menubar .top, #menubar .item')]
          .find((e) => shown(e) && e.querySelector(':scope > .label').textContent === text);
      }, caption);
      const element = entry.asElement();
      if (!element) throw new Error(`no menu entry "${caption}" in ${path.join(' > ')}`);
      await element.click();
    }
  }

  async dialog() {
    return this.page.evaluate(() => {
      const d = document.querySelector('dialog[open]');
      return d ? { id: d.id, text: d.textContent } : null;
    });
  }

  async screenshotClient(file) {
    const [w, h] = [644, 371];
    return this.page.screenshot({ path: file, clip: { x: this.left, y: this.top, width: w, height: h } });
  }
}

// A pixel of a piece's own, where it lies on top, as near its middle as can be: found by asking
// the rules which piece is at each pixel.
export function piecePoint(core, piece) {
  const L = core.data.layout;
  const [, , [x, y, w, h]] = core.data.pieces[piece];
  const inner = [L.board[0] + L.sunkenEdge, L.board[1] + L.sunkenEdge];
  let best = null;
  for (let py = y; py < y + h; py++) {
    for (let px = x; px < x + w; px++) {
      if (core.pieceAt(px, py) !== piece) continue;
      const d = Math.abs(px - (x + w / 2)) + Math.abs(py - (y + h / 2));
      if (best === null || d < best.d) best = { d, px, py };
    }
  }
  return best && [inner[0] + best.px, inner[1] + best.py];
}

export function paletteMiddle(core, colour) {
  const r = core.data.layout.palette[core.data.playingColours.indexOf(colour)];
  return [r[0] + Math.floor(r[2] / 2), r[1] + Math.floor(r[3] / 2)];
}
