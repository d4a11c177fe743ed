// The same rules in the browser as on the desktop: click traces played through the WebAssembly
// core under node and through the native rules (pigmora_rules_trace) give the same colours,
// scores, beeps, wins and losses at every step, and the completability check the same answers on
// the solver bench's positions.
//
//   node rules_differential.mjs <site folder> <pigmora_rules_trace>

import { execFileSync } from 'node:child_process';
import { check, coreOf, done } from './support.mjs';

const [site, native] = process.argv.slice(2);
const core = await coreOf(site);
const PIECES = core.data.pieces.length;

// What the core did for one command, in the native tool's words.
function step(line) {
  const [command, a, b] = line.split(' ');
  let events;
  if (command === 'board') events = core.startBoard(Number(a), Number(b));
  else if (command === 'palette') events = core.clickPalette(Number(a));
  else events = core.clickPiece(Number(a));
  const effects = [];
  let ended = false;
  for (const [kind, x, y] of events) {
    if (kind === 'beep') effects.push('beep');
    if (kind === 'win') effects.push('win');
    if (kind === 'lose') effects.push(`lose:${x}:${y}`);
    ended ||= kind === 'win' || kind === 'lose';
  }
  // The accepting button, as the native side's dialog takes it; what the rules did after the
  // dialog is in the events already.
  if (ended) core.returnToTitle();
  let colours = '';
  for (let p = 0; p < PIECES; p++) colours += String(core.pieceColour(p));
  return { text: `${line} | ${effects.join(' ')} | ${core.scoreText()} | ${colours}`, ended };
}

function compare(name, lines) {
  core.reset();
  const ours = lines.map((line) => step(line).text);
  const theirs = execFileSync(native, ['play'], { input: `${lines.join('\n')}\n`, maxBuffer: 1 << 26 })
    .toString().trimEnd().split('\n');
  const at = ours.findIndex((line, i) => line !== theirs[i]);
  check(ours.length === theirs.length && at < 0,
    `${name}: differs at step ${at + 1}:\n  wasm:   ${ours[at]}\n  native: ${theirs[at]}`);
  return ours;
}

// A seeded generator, so that a failure can be played again.
function random(seed) {
  let s = seed >>> 0;
  return (n) => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (((t ^ (t >>> 14)) >>> 0) / 4294967296 * n) | 0;
  };
}

// Random play that mostly chooses a colour and clicks a white piece, so that games go far and are
// lost: each trace is built as it is played, and then played again natively.
let wins = 0;
let losses = 0;
let late = 0;
for (let seed = 1; seed <= 60; seed++) {
  const r = random(seed);
  core.reset();
  const lines = [];
  const add = (line) => {
    lines.push(line);
    const { text, ended } = step(line);
    const effects = text.split(' | ')[1];
    if (effects.includes('lose:')) losses++;
    if (/\bwin\b/.test(effects)) wins++;
    // The beep after the lose dialog: pct12a and pct12b.
    if (/lose:.* beep$/.test(effects)) late++;
    return ended;
  };
  add(`board ${1 + r(7)} ${r(3)}`);
  for (let k = 0; k < 600; k++) {
    const what = r(100);
    let ended = false;
    if (what < 12) ended = add(`palette ${1 + r(4)}`);
    else if (what < 14) ended = add(`board ${1 + r(7)} ${r(3)}`);
    else if (what < 18) ended = add(`piece ${r(PIECES)}`);
    else {
      const white = [];
      for (let p = 0; p < PIECES; p++) if (core.pieceColour(p) === 0) white.push(p);
      const piece = white.length ? white[r(white.length)] : r(PIECES);
      ended = add(`palette ${1 + r(4)}`) || add(`piece ${piece}`);
    }
    if (ended) add(`board ${1 + r(7)} ${r(3)}`);
  }
  compare(`random trace ${seed}`, lines);
}
check(losses > 0, 'the random traces lost no game');
check(late > 0, 'no random trace lost on a piece whose beep comes after the dialog');

// Winning traces of every board at every level: won the same way on both sides.
for (let board = 1; board <= 7; board++) {
  for (let level = 0; level < 3; level++) {
    const trace = execFileSync(native, ['winning', String(board), String(level)]).toString().trimEnd().split('\n');
    const ours = compare(`winning trace, board ${board}, level ${level}`, trace);
    const won = ours.filter((line) => /\bwin\b/.test(line.split(' | ')[1])).length;
    if (check(won === 1, `board ${board} at level ${level} was won ${won} times`)) wins++;
  }
}
check(wins >= 21, 'fewer wins than winning traces');

// The completability check on the solver bench's positions, and on positions that are no
// colouring at all.
const positions = execFileSync(native, ['positions', '150'], { maxBuffer: 1 << 26 }).toString().trimEnd().split('\n');
let disagree = 0;
for (const line of positions) {
  const [rule, colours, answer] = line.split(' ');
  const ours = core.canComplete([...colours].map(Number), rule === '1');
  if (ours !== (answer === '1')) disagree++;
}
check(positions.length === 2 * 7 * 150 && disagree === 0, `${disagree} of ${positions.length} positions answered otherwise`);
check(core.canComplete(new Array(64).fill(9), false) === null, 'a byte that is no colour was taken for one');

console.log(`${positions.length} positions, ${wins} wins, ${losses} losses, ${late} late beeps`);
await done();
