// What a screen reader finds in the page: Chromium's accessibility tree (through the DevTools
// protocol) has the title, and in the board view the 64 spaces by name with the rules' own
// descriptions, the palette as a radio group with the chosen colour checked, and the score; the
// clicks are told in a live region; the end-of-game dialogs are modal alert dialogs that take
// the focus, with nothing behind them in the tree. axe-core finds no violation in any of these.
//
//   node page_a11y.mjs <site folder> <pigmora_rules_trace>

import { execFileSync } from 'node:child_process';
import { axeSource, check, coreOf, done, openGame, paletteMiddle, piecePoint } from './support.mjs';

const [site, native] = process.argv.slice(2);
const core = await coreOf(site);
const game = await openGame();
const cdp = await game.page.createCDPSession();
// The page's own policy keeps axe's script out: it is given through the protocol instead.
await cdp.send('Runtime.evaluate', { expression: axeSource() });

async function tree() {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const value = (n, k) => n[k]?.value;
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: value(n, 'role'), name: value(n, 'name') ?? '', description: value(n, 'description') ?? '',
    checked: n.properties?.find((p) => p.name === 'checked')?.value?.value,
    modal: n.properties?.find((p) => p.name === 'modal')?.value?.value,
    focused: n.properties?.find((p) => p.name === 'focused')?.value?.value,
    value: value(n, 'value'),
  }));
}

async function axe(where) {
  const { result } = await cdp.send('Runtime.evaluate', {
    expression: 'axe.run(document, { resultTypes: ["violations"] }).then((r) => JSON.stringify(r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", "))))',
    awaitPromise: true,
  });
  const violations = JSON.parse(result.value ?? '["axe did not run"]');
  check(violations.length === 0, `axe in ${where}: ${violations.join('; ')}`);
}

const spacesIn = (nodes) => nodes.filter((n) => n.role === 'button' && /^(Space \d+|Region [A-H])$/.test(n.name));
const live = () => game.page.$eval('#live', (e) => [...e.children].map((p) => p.textContent));

// The title view: the title and the menu bar, and nothing of the hidden game strip.
let nodes = await tree();
check(nodes.some((n) => n.role === 'image' && n.name === 'Pigmora' && n.description === 'Select a game board from the Game menu'),
  'the title picture is not in the tree');
check(nodes.some((n) => n.role === 'menubar') && nodes.some((n) => n.role === 'menuitem' && n.name === 'Game'),
  'no menu bar with Game in the tree');
check(spacesIn(nodes).length === 0 && !nodes.some((n) => n.role === 'radiogroup'), 'the hidden board is in the tree');
await axe('the title view');

// The board view.
await game.menu('Game', 'Board', '1');
await game.click(...paletteMiddle(core, 1));
core.startBoard(1, 0);
core.clickPalette(1);
core.clickPiece(0);
await game.click(...piecePoint(core, 0));
nodes = await tree();
const spaces = spacesIn(nodes);
check(spaces.length === 64, `${spaces.length} spaces in the tree`);
const wanted = core.data.readingOrder.map((s) => ({ name: core.data.spaces[s][0], description: core.spaceDescription(s, false) }));
const wrong = wanted.filter((w, i) => spaces[i]?.name !== w.name || spaces[i]?.description !== w.description);
check(wrong.length === 0, `spaces named or described otherwise: ${JSON.stringify(wrong.slice(0, 2))} in ${JSON.stringify(spaces.slice(0, 2))}`);
check(spaces.length === 64 && spaces[0].description.startsWith('Red. Next to '), 'the coloured space is not told red');
const radios = nodes.filter((n) => n.role === 'radio');
check(nodes.some((n) => n.role === 'radiogroup') && radios.map((r) => r.name).join() === 'Red,Blue,Yellow,Green' &&
  radios.filter((r) => r.checked === 'true').map((r) => r.name).join() === 'Red', `the palette: ${JSON.stringify(radios)}`);
const score = nodes.find((n) => n.role === 'meter' && n.name === 'Score');
check(score && String(score.value) === '1', `the score: ${JSON.stringify(score)}`);
const said = await live();
check(said.includes('Board 1 shown') && said.includes('Red chosen') && said.includes('Space 1 red, score 1'), `told: ${said}`);
await axe('the board view');

// The palette and a space pressed through their accessible elements, as a screen reader does.
await game.page.$eval('#pctBlue', (b) => b.click());
core.clickPalette(2);
const takes = core.data.readingOrder.find((s) => {
  if (core.data.spaces[s][1] || core.pieceColour(core.data.spaces[s][2]) !== 0) return false;
  return core.clickPiece(core.data.spaces[s][2]).some(([k]) => k === 'space');
});
await game.page.$eval(`#space-${takes}`, (b) => b.click());
const pressed = await live();
check(pressed.includes('Blue chosen') && pressed.includes(`${core.data.spaces[takes][0]} blue, score 2`),
  `pressing Blue and ${core.data.spaces[takes][0]} told ${pressed}`);

// Each end-of-game dialog: an alert dialog with the focus and nothing behind it.
async function dialogTree(id, texts) {
  nodes = await tree();
  const dialog = nodes.find((n) => n.role === 'alertdialog');
  const told = (t) => t.replace(/\s+/g, ' ');
  check(dialog && dialog.modal === true && texts.every((t) => told(`${dialog.name} ${dialog.description}`).includes(told(t))),
    `the ${id} dialog in the tree: ${JSON.stringify(dialog)}`);
  check(spacesIn(nodes).length === 0 && !nodes.some((n) => n.role === 'menubar'), `the game is in the tree behind the ${id} dialog`);
  check(nodes.some((n) => n.role === 'button' && n.focused === true && /^Yes/.test(n.name)), `the accepting button of ${id} has not the focus`);
  await axe(`the ${id} dialog`);
}

const winning = execFileSync(native, ['winning', '1', '0']).toString().trimEnd().split('\n');
await game.menu('Game', 'Board', '1');
for (const line of winning.slice(1)) {
  const [command, a] = line.split(' ');
  if (command === 'palette') await game.click(...paletteMiddle(core, Number(a)));
  else await game.click(...piecePoint(core, Number(a)));
}
await dialogTree('win', ["Congratulations - You're A Winner!", 'Play Again?']);
await game.page.click('#frmWin-cmdYes');

// A loss: the space whose neighbours all differ, found under node.
core.reset();
core.startBoard(1, 0);
await game.menu('Game', 'Board', '1');
let lost = null;
for (let p = 0; p < core.data.pieces.length && !lost; p++) {
  for (let c = 1; c <= 4 && !lost; c++) {
    if (core.pieceColour(p) !== 0) break;
    core.clickPalette(c);
    const events = core.clickPiece(p);
    await game.click(...paletteMiddle(core, c));
    await game.click(...piecePoint(core, p));
    lost = events.find(([k]) => k === 'lose');
  }
}
check(lost, 'no loss by colouring the board in order');
if (lost) await dialogTree('lose', ['Sorry, You Lose!', 'Final Score  =', lost[1], lost[2], 'Try Again?']);
check(game.errors.length === 0, `errors: ${game.errors.join('; ')}`);
await game.close();
await done();
