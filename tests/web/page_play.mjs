// Whole games in the page, by the mouse and by the access keys: won and lost, the tones of the
// refused clicks (one each, the late one after the dialog), nothing behind an open dialog that
// acts, the pointers, the help window, and the ending with its way to start again.
//
//   node page_play.mjs <site folder> <pigmora_rules_trace>

import { execFileSync } from 'node:child_process';
import { check, coreOf, done, openGame, paletteMiddle, piecePoint } from './support.mjs';

const [site, native] = process.argv.slice(2);
const core = await coreOf(site);
const pieceNamed = (name) => core.data.pieces.findIndex((p) => p[0] === name);

// A trace of the native tool's words, played by the mouse; the tones the rules asked for are
// counted by the core under node along the way, up to an end-of-game dialog.
async function play(game, lines) {
  let beeps = 0;
  for (const line of lines) {
    const [command, a, b] = line.split(' ');
    if (command === 'board') {
      core.startBoard(Number(a), Number(b));
      await game.menu('Game', 'Board', a);
      continue;
    }
    const events = command === 'palette' ? core.clickPalette(Number(a)) : core.clickPiece(Number(a));
    await game.click(...(command === 'palette' ? paletteMiddle(core, Number(a)) : piecePoint(core, Number(a))));
    const end = events.findIndex(([kind]) => kind === 'win' || kind === 'lose');
    beeps += events.slice(0, end < 0 ? events.length : end).filter(([kind]) => kind === 'beep').length;
    if (end >= 0) return { beeps, after: events.slice(end + 1).filter(([k]) => k === 'beep').length, end: events[end] };
  }
  return { beeps };
}

const state = (game) => game.page.evaluate(() => ({
  title: !document.getElementById('pctTitle').hidden,
  board: !document.getElementById('pctFColor').hidden,
  score: document.getElementById('lblScore').getAttribute('aria-valuenow'),
  checked: [...document.querySelectorAll('#menubar [aria-checked="true"]')].map((e) => e.textContent.trim()),
  ended: !document.getElementById('ended').hidden,
  help: document.getElementById('frmHelp') && !document.getElementById('frmHelp').hidden,
}));

// A losing trace: random play under node until a click loses, ending on one of the given pieces
// when asked.
function losingTrace(endOn) {
  for (let seed = 1; seed < 5000; seed++) {
    let s = seed >>> 0;
    const r = (n) => {
      s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
      return Math.floor((s / 4294967296) * n);
    };
    core.reset();
    const board = 1 + r(7);
    const lines = [`board ${board} 0`];
    core.startBoard(board, 0);
    for (let k = 0; k < 200; k++) {
      const white = core.data.pieces.map((_, p) => p).filter((p) => core.pieceColour(p) === 0);
      const colour = 1 + r(4);
      const piece = white[r(white.length)];
      core.clickPalette(colour);
      const events = core.clickPiece(piece);
      lines.push(`palette ${colour}`, `piece ${piece}`);
      if (events.some(([kind]) => kind === 'win')) break;
      if (events.some(([kind]) => kind === 'lose')) {
        if (!endOn || endOn.includes(piece)) { core.reset(); return lines; }
        break;
      }
    }
  }
  throw new Error('no losing trace found');
}

// ---- A game won by the mouse, then the accepting button ----
{
  const game = await openGame();
  core.reset();
  check((await state(game)).title, 'the page does not open in the title view');
  const trace = execFileSync(native, ['winning', '2', '0']).toString().trimEnd().split('\n');
  const { beeps, end } = await play(game, trace);
  const dialog = await game.dialog();
  check(end && end[0] === 'win' && dialog && dialog.id === 'frmWin', `the winning game showed ${JSON.stringify(dialog)}`);
  check(dialog && dialog.text.includes("Congratulations - You're A Winner!") && dialog.text.includes('Play Again?'), 'the win dialog lacks its texts');
  check(await game.tones() === beeps && beeps === 1, `a won game made ${await game.tones()} tones, not the one of the 55th point`);
  check((await state(game)).score === '55', 'the score behind the win dialog is not 55');
  check(await game.page.evaluate(() => document.activeElement.id) === 'frmWin-cmdYes', 'the accepting button has not the focus');
  await game.page.click('#frmWin-cmdYes');
  const after = await state(game);
  check(!(await game.dialog()) && after.title && after.score === '0' && after.checked.includes('2') && after.checked.includes('Normal'),
    `after "Yes Please!": ${JSON.stringify(after)}`);
  check(game.errors.length === 0, `errors: ${game.errors.join('; ')}`);
  await game.close();
}

// ---- A game lost on pct12a or pct12b: the beep comes after the dialog; nothing behind acts ----
{
  const game = await openGame();
  const trace = losingTrace([pieceNamed('pct12a'), pieceNamed('pct12b')]);
  const { beeps, after, end } = await play(game, trace);
  check(end && end[0] === 'lose' && after === 1, 'the losing trace is not one with a late beep');
  const dialog = await game.dialog();
  check(dialog && dialog.id === 'frmLose' && dialog.text.includes(end[1]) && dialog.text.includes(end[2]),
    `the lose dialog shows ${JSON.stringify(dialog)}, not ${end}`);
  check(await game.tones() === beeps, `${await game.tones()} tones before the dialog closed, not ${beeps}`);

  // Behind the modal dialog: a palette box, a piece, the menu bar's access key, Escape.
  const before = await state(game);
  await game.click(...paletteMiddle(core, 3));
  await game.click(...piecePoint(core, pieceNamed('pct1')));
  await game.page.mouse.click(20, 10);
  await game.page.keyboard.down('Alt');
  await game.page.keyboard.press('g');
  await game.page.keyboard.up('Alt');
  await game.page.keyboard.press('Escape');
  const during = await state(game);
  check(JSON.stringify(during) === JSON.stringify(before) && (await game.dialog())?.id === 'frmLose',
    'something behind the lose dialog acted, or it closed');
  check(await game.page.evaluate(() => !document.querySelector('#menubar .top.open')), 'a menu opened behind the dialog');
  check(await game.tones() === beeps, 'a click behind the dialog made a tone');

  // Alt+Y: the accepting button, then the late beep.
  await game.page.keyboard.down('Alt');
  await game.page.keyboard.press('y');
  await game.page.keyboard.up('Alt');
  const back = await state(game);
  check(!(await game.dialog()) && back.title && back.score === '0', `after Alt+Y: ${JSON.stringify(back)}`);
  check(await game.tones() === beeps + 1, 'no late beep after the lose dialog closed');
  check(game.errors.length === 0, `errors: ${game.errors.join('; ')}`);
  await game.close();
}

// ---- Tones, pointers, levels, help, access keys, and the ending ----
{
  const game = await openGame();
  const pointer = async (x, y) => {
    await game.page.mouse.move(game.left + x + 0.5, game.top + y + 0.5);
    const cursor = await game.page.$eval('#view', (c) => getComputedStyle(c).cursor);
    if (process.env.PIGMORA_SHOW_POINTERS) console.log(cursor);
    return cursor;
  };
  check(!/url/.test(await pointer(...paletteMiddle(core, 1))), 'the title view shows a brush over the hidden palette');

  // Access keys: Alt+G, then B and 3.
  await game.page.keyboard.down('Alt');
  await game.page.keyboard.press('g');
  await game.page.keyboard.up('Alt');
  await game.page.keyboard.press('b');
  await game.page.keyboard.press('3');
  let s = await state(game);
  check(s.board && s.checked.includes('3'), `Alt+G, B, 3 did not start board 3: ${JSON.stringify(s)}`);

  check(/brush-palette@1x\.png.* 4 5/.test(await pointer(...paletteMiddle(core, 2))), 'no palette brush over a palette box');
  const inner = [core.data.layout.board[0] + 2, core.data.layout.board[1] + 2];
  check(/brush-board@1x\.png.* 2 3/.test(await pointer(inner[0] + 10, inner[1] + 297)), 'no board brush between the pieces');
  check(!/url/.test(await pointer(...piecePoint(core, 5))), 'a brush over a piece');

  // One tone for a refused click: no colour chosen, then a fixed region.
  await game.click(...piecePoint(core, 0));
  check(await game.tones() === 1, `a refused click made ${await game.tones()} tones`);
  await game.click(...paletteMiddle(core, 2));
  await game.click(...piecePoint(core, pieceNamed('pctA')));
  check(await game.tones() === 2, 'a click on a fixed region made no single tone');

  // A level restarts the game in play; its check mark moves.
  await game.click(...piecePoint(core, 0));
  await game.menu('Game', 'Level', 'Advanced');
  s = await state(game);
  check(s.score === '0' && s.checked.includes('Advanced') && !s.checked.includes('Normal') && s.checked.includes('3'),
    `Game > Level > Advanced: ${JSON.stringify(s)}`);

  // The help window: beside the game, one of it, in front when asked again, modeless.
  await game.menu('Help', 'How to Play');
  await game.menu('Help', 'How to Play');
  const help = await game.page.evaluate(() => ({
    count: document.querySelectorAll('#frmHelp').length,
    text: document.getElementById('frmHelp').textContent,
    z: Number(document.getElementById('frmHelp').style.zIndex),
  }));
  check(help.count === 1 && help.text.includes('Playing "Pigmora"') && help.text.includes('1.  First Select a Game Board from the Game Menu.') &&
    help.text.includes('Good Luck!'), `the help window: ${JSON.stringify(help)}`);
  // A space to the right of the help window, as the rules under node take it.
  core.startBoard(3, 1);
  core.clickPalette(4);
  const right = pieceNamed('pct10');
  const expected = core.clickPiece(right).filter(([k]) => k === 'beep').length;
  const tones = await game.tones();
  await game.click(...paletteMiddle(core, 4));
  await game.click(...piecePoint(core, right));
  check((await state(game)).score === core.scoreText() && await game.tones() === tones + expected,
    'the game does not go on beside the help window');

  // Game > Exit: everything ends, the help window too; then the game starts again.
  await game.page.keyboard.down('Alt');
  await game.page.keyboard.press('g');
  await game.page.keyboard.up('Alt');
  await game.page.keyboard.press('x');
  s = await state(game);
  const shown = await game.page.evaluate(() => ({
    game: !document.getElementById('game').hidden,
    text: document.getElementById('ended').textContent,
    help: !!document.getElementById('frmHelp'),
  }));
  check(s.ended && !shown.game && !shown.help && /has ended/.test(shown.text), `after Game > Exit: ${JSON.stringify(shown)}`);
  await game.page.click('#again');
  s = await state(game);
  check(!s.ended && s.title && s.score === '0' && JSON.stringify(s.checked) === '["Normal"]', `after Start again: ${JSON.stringify(s)}`);

  // The refusing button ends the game as well.
  core.reset();
  const trace = losingTrace(null);
  await play(game, trace);
  await game.page.click('#frmLose-cmdNo');
  s = await state(game);
  check(s.ended && !(await game.dialog()), `after "No Way!": ${JSON.stringify(s)}`);
  check(game.requests.every((u) => u.startsWith(process.env.H_WEB_URL)), `a request to another host: ${game.requests.join(' ')}`);
  check(await game.page.evaluate(() => document.cookie === '' && localStorage.length === 0 && sessionStorage.length === 0),
    'the page stored something');
  check(game.errors.length === 0, `errors: ${game.errors.join('; ')}`);
  await game.close();
}
await done();
