// The page's client area is the desktop's, pixel for pixel, at ratios 1, 2 and 3: the title view,
// board 1, and board 1 with red chosen and the first space coloured; the labels' text aside,
// which each draws with its own engine (in the same font, size and place). At ratios 2 and 3 the
// page draws with the pictures rendered at that ratio.
//
//   node page_view.mjs <site folder> <pigmora_desktop_export>

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { check, coreOf, done, openGame, paletteMiddle, piecePoint } from './support.mjs';

const [site, exporter] = process.argv.slice(2);
const core = await coreOf(site);
const shots = path.join(process.env.H_TMP, 'desktop');
const L = core.data.layout;
// The labels' text: "Score" and the score, each on its line.
const textRects = [
  [L.scoreCaption[0], L.scoreCaption[1], 32, L.labelLine],
  [L.score[0], L.score[1], 20, L.labelLine],
];

// The desktop's client area, grabbed offscreen at the ratio.
function grabDesktop(ratio) {
  const folder = path.join(shots, `${ratio}x`);
  fs.mkdirSync(folder, { recursive: true });
  execFileSync(exporter, ['grab', folder], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', QT_SCALE_FACTOR: String(ratio) },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  return folder;
}

// RGBA pixels of a PNG, decoded by the browser on a blank page of its own.
async function decode(game, file) {
  const page = await game.context.newPage();
  const data = fs.readFileSync(file).toString('base64');
  const pixels = await page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const c = canvas.getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const d = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode(...d.subarray(i, i + 8192));
    return { w: bitmap.width, h: bitmap.height, b64: btoa(s) };
  }, data);
  await page.close();
  return { w: pixels.w, h: pixels.h, data: Buffer.from(pixels.b64, 'base64') };
}

async function canvasPixels(game) {
  const pixels = await game.page.evaluate(() => {
    const canvas = document.getElementById('view');
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode(...d.subarray(i, i + 8192));
    return { w: canvas.width, h: canvas.height, b64: btoa(s) };
  });
  return { w: pixels.w, h: pixels.h, data: Buffer.from(pixels.b64, 'base64') };
}

function compare(name, ours, theirs, ratio) {
  if (!check(ours.w === theirs.w && ours.h === theirs.h,
    `${name}: the page is ${ours.w} x ${ours.h}, the desktop ${theirs.w} x ${theirs.h}`)) return;
  const masked = (x, y) => textRects.some(([rx, ry, rw, rh]) =>
    x >= rx * ratio && x < (rx + rw) * ratio && y >= ry * ratio && y < (ry + rh) * ratio);
  let differ = 0;
  let first = null;
  for (let y = 0; y < ours.h; y++) {
    for (let x = 0; x < ours.w; x++) {
      const i = (y * ours.w + x) * 4;
      if (ours.data[i] === theirs.data[i] && ours.data[i + 1] === theirs.data[i + 1] &&
          ours.data[i + 2] === theirs.data[i + 2]) continue;
      if (masked(x, y)) continue;
      differ++;
      first ??= `(${x}, ${y}): page ${[...ours.data.subarray(i, i + 3)]}, desktop ${[...theirs.data.subarray(i, i + 3)]}`;
    }
  }
  check(differ === 0, `${name} at ratio ${ratio}: ${differ} pixels differ, the first at ${first}`);
}

for (const ratio of [1, 2, 3]) {
  const desktop = grabDesktop(ratio);
  const game = await openGame({ ratio });
  compare('the title view', await canvasPixels(game), await decode(game, path.join(desktop, 'title.png')), ratio);
  await game.menu('Game', 'Board', '1');
  compare('board 1', await canvasPixels(game), await decode(game, path.join(desktop, 'board1.png')), ratio);
  await game.click(...paletteMiddle(core, 1));
  await game.click(...piecePoint(core, 0));
  compare('board 1 played', await canvasPixels(game), await decode(game, path.join(desktop, 'played.png')), ratio);
  await game.screenshotClient(path.join(shots, `page-${ratio}x.png`));
  const titles = game.requests.filter((u) => u.includes('/pictures/title@'));
  check(titles.length === 1 && titles[0].endsWith(`title@${ratio}x.png`),
    `at ratio ${ratio} the page loaded ${titles.join(', ') || 'no title picture'}`);
  check(game.errors.length === 0, `errors: ${game.errors.join('; ')}`);
  await game.close();
}
if (process.env.PIGMORA_KEEP_SHOTS) fs.cpSync(shots, process.env.PIGMORA_KEEP_SHOTS, { recursive: true });
await done();
