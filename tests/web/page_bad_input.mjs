// Input a player should not give, and a page that changes under the game: clicks outside the
// board, on the edges between pieces and on the title, very fast double clicks, right clicks, keys
// that are no access keys, a resized and a zoomed page. Nothing breaks, nothing shows an error,
// and the game still plays as the rules under node say.
//
//   node page_bad_input.mjs <site folder>

import { check, coreOf, done, openGame, paletteMiddle, piecePoint } from './support.mjs';

const [site] = process.argv.slice(2);
const core = await coreOf(site);
const game = await openGame();
const L = core.data.layout;
const score = () => game.page.$eval('#lblScore', (e) => e.getAttribute('aria-valuenow'));

// The title view takes no clicks, also where the palette lies beneath it.
for (const [x, y] of [paletteMiddle(core, 1), [5, 5], [600, 200], [L.title[0] + 300, L.title[1] + 200]]) await game.click(x, y);
check(await game.tones() === 0 && await game.page.$eval('#pctTitle', (e) => !e.hidden), 'a click on the title view acted');

await game.menu('Game', 'Board', '4');
core.startBoard(4, 0);
// Outside the board, between the boxes, on the board's edge, on the score: nothing, no tone.
const nothing = [[2, 2], [640, 368], [L.board[0], L.board[1]], [L.board[0] + L.board[2] - 1, L.board[1] + 100],
  [L.scoreFrame[0] + 3, L.scoreFrame[1] + 3], [150, 30], [L.board[0] + 2 + 10, L.board[1] + 2 + 297], [-5, -5], [700, 50]];
for (const [x, y] of nothing) await game.click(x, y);
check(await game.tones() === 0, `clicks on no piece made ${await game.tones()} tones`);

// Pressed on one piece and released on another: no click, as on the desktop.
const a = piecePoint(core, 0);
const b = piecePoint(core, 1);
await game.page.mouse.move(game.left + a[0], game.top + a[1]);
await game.page.mouse.down();
await game.page.mouse.move(game.left + b[0], game.top + b[1]);
await game.page.mouse.up();
check(await game.tones() === 0, 'a press and a release on two pieces counted as a click');

// On the line where two pieces meet, each pixel belongs to one of them: each click is the rules'.
await game.click(...paletteMiddle(core, 3));
core.clickPalette(3);
let beeps = 0;
for (let x = L.board[0] + 2; x < L.board[0] + 2 + 558; x += 37) {
  const y = L.board[1] + 2 + 100;
  const piece = core.pieceAt(x - L.board[0] - 2, 100);
  if (piece >= 0) beeps += core.clickPiece(piece).filter(([k]) => k === 'beep').length;
  await game.click(x, y);
}
check(await game.tones() === beeps && await score() === core.scoreText(), `along a row: ${await game.tones()} tones, not ${beeps}`);

// Very fast double clicks and right clicks on a white space: the first click colours it, the
// second beeps once; a right click does nothing.
const whitePiece = () => core.data.pieces.map((_, p) => p)
  .find((p) => core.pieceColour(p) === 0 && core.data.spaces[core.data.pieces[p][1]][1] === 0);
const white = whitePiece();
core.clickPalette(2);
await game.click(...paletteMiddle(core, 2));
const events = [...core.clickPiece(white), ...core.clickPiece(white)];
const before = await game.tones();
const [wx, wy] = piecePoint(core, white);
await game.page.mouse.click(game.left + wx, game.top + wy, { count: 2, delay: 0 });
await game.page.mouse.click(game.left + wx, game.top + wy, { button: 'right' });
check(await game.tones() - before === events.filter(([k]) => k === 'beep').length && await score() === core.scoreText(),
  `a double click: ${await game.tones() - before} tones, score ${await score()} not ${core.scoreText()}`);

// Keys that are no access keys, and access keys that name nothing.
for (const key of ['a', 'Enter', ' ', 'Escape', 'Tab', 'F1', 'F10', 'ArrowDown', '1', 'Delete', 'Backspace']) {
  await game.page.keyboard.press(key);
}
await game.page.keyboard.down('Alt');
for (const key of ['q', 'z', '1', 'x']) await game.page.keyboard.press(key);
await game.page.keyboard.up('Alt');
await game.page.keyboard.down('Control');
await game.page.keyboard.press('g');
await game.page.keyboard.up('Control');
const still = await game.page.evaluate(() => ({
  board: !document.getElementById('pctFColor').hidden,
  menus: document.querySelectorAll('#menubar .top.open').length,
  ended: !document.getElementById('ended').hidden,
}));
check(still.board && !still.ended && still.menus === 0, `stray keys changed the page: ${JSON.stringify(still)}`);
check(await score() === core.scoreText(), 'stray keys changed the score');

// Resized and zoomed: the game keeps its place and plays on.
await game.page.setViewport({ width: 320, height: 240, deviceScaleFactor: 1 });
await game.page.setViewport({ width: 1500, height: 1000, deviceScaleFactor: 1.5 });
await game.page.waitForFunction(() => document.getElementById('view').width === 966, { timeout: 3000 }).catch(() => {});
const zoomed = await game.page.$eval('#view', (c) => [c.width, c.height, c.getBoundingClientRect().width]);
check(zoomed[2] === 644 && zoomed[0] === 966, `zoomed to 1.5 the canvas is ${zoomed}`);
await game.init();
const next = whitePiece();
const expected = core.clickPiece(next);
await game.click(...piecePoint(core, next));
check(await score() === core.scoreText(), `after the zoom a click gave score ${await score()}, not ${core.scoreText()} (${JSON.stringify(expected)})`);
check(game.errors.length === 0, `errors: ${game.errors.join('; ')}`);
await game.close();
await done();
