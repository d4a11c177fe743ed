// The page: the main window (menu bar and client area), the end-of-game dialogs and the help
// window, over the rules in WebAssembly. The rules call back through events (core.js); apply()
// plays them back here in the order the rules made them.

import { Core } from './core.js';
import { View } from './view.js';
import desktop from './desktop.js';

const $ = (id) => document.getElementById(id);
const RATIOS = [1, 2, 3];
const LEVELS = ['Normal', 'Advanced', 'Cheat'];

// ---- Pictures: each at every ratio, the one for the screen's density picked when drawn ----

function picture(name, ratio) {
  return `pictures/${name}@${ratio}x.png`;
}

function srcset(name) {
  return RATIOS.map((r) => `${picture(name, r)} ${r}x`).join(', ');
}

async function loadTitle() {
  const images = new Map();
  const load = (ratio) => {
    if (!images.has(ratio)) {
      const image = new Image();
      image.src = picture('title', ratio);
      images.set(ratio, image.decode().then(() => image));
    }
    return images.get(ratio);
  };
  const ready = new Map();
  const first = Math.min(3, Math.max(1, Math.ceil(window.devicePixelRatio - 0.01)));
  ready.set(first, await load(first));
  return {
    // The title at a ratio, or the one at hand while it loads (a density change).
    title(ratio) {
      if (!ready.has(ratio)) {
        load(ratio).then((image) => { ready.set(ratio, image); redraw(); });
        return ready.values().next().value;
      }
      return ready.get(ratio);
    },
  };
}

// ---- The beep: one short tone through Web Audio, the context made on the first click ----

let audio = null;
function wakeAudio() {
  if (audio === null && typeof AudioContext === 'function') audio = new AudioContext();
  if (audio && audio.state === 'suspended') audio.resume();
}
function beep() {
  if (audio === null) return;
  const tone = audio.createOscillator();
  const gain = audio.createGain();
  tone.type = 'square';
  tone.frequency.value = 880;
  gain.gain.value = 0.08;
  tone.connect(gain).connect(audio.destination);
  const now = audio.currentTime;
  tone.start(now);
  tone.stop(now + 0.08);
}

// ---- State ----

let core;
let view;
const ui = {
  title: true,
  board: false,
  highlights: [false, false, false, false],
  score: '0',
  checkedBoard: 0,
  checkedLevel: 0,
  diagonals: false,
  colourOf: (piece) => core.pieceColour(piece),
};
let dialog = null; // the open end-of-game dialog: { element, deferred }
let ended = false;

function redraw() {
  if (view) view.draw(ui);
}

// The rules' events, in their order. Everything the player sees of one click is applied before
// the next event is taken, as the desktop shows it.
function apply(events) {
  const said = [];
  let coloured = null;
  let everything = false;
  for (let i = 0; i < events.length; i++) {
    const [kind, a, b] = events[i];
    switch (kind) {
      case 'beep': beep(); break;
      case 'highlight': ui.highlights[core.data.playingColours.indexOf(a)] = b === 1; break;
      case 'board': ui.board = a === 1; break;
      case 'title': ui.title = a === 1; break;
      case 'checked':
        if (b === 1) { ui.checkedBoard = a; said.push(`Board ${a} shown`); }
        else if (ui.checkedBoard === a) ui.checkedBoard = 0;
        break;
      case 'busy': document.body.classList.toggle('busy', a === 1); break;
      case 'level': ui.diagonals = a === 1; break;
      case 'space': coloured = a; break;
      case 'score': ui.score = a; break;
      case 'all': everything = true; break;
      case 'win':
      case 'lose':
        // THE place where the page differs from the desktop's nested loop: a page cannot wait
        // for a dialog inside the click. The rules have already returned; what they did after
        // opening it (the late beep of pct12a and pct12b) is held back here and played once the
        // dialog has closed, so the player meets it in the same order.
        showTold(said, coloured, everything);
        openDialog(kind, a, b, events.slice(i + 1));
        return;
      default: break;
    }
  }
  showTold(said, coloured, everything);
}

// Draws, then brings the accessible copy up to date and says what the click did.
function showTold(said, coloured, everything) {
  redraw();
  updateAccessible(everything ? 'all' : coloured);
  if (coloured !== null) {
    const colour = core.data.colourNames[core.pieceColour(core.data.spaces[coloured][2])];
    said.push(`${core.data.spaces[coloured][0]} ${colour.toLowerCase()}, score ${ui.score}`);
  }
  for (const sentence of said) announce(sentence);
}

function announce(sentence) {
  const line = document.createElement('p');
  line.textContent = sentence;
  const live = $('live');
  live.append(line);
  while (live.childElementCount > 4) live.firstElementChild.remove();
}

// ---- The canvas: clicks, pressed and released on the same element, and the pointers ----

function clientPoint(event) {
  const r = view.canvas.getBoundingClientRect();
  const [w, h] = core.data.layout.client;
  return [((event.clientX - r.left) * w) / r.width, ((event.clientY - r.top) * h) / r.height];
}

function hitAt(event) {
  const [x, y] = clientPoint(event);
  return view.hit(ui, x, y, (px, py) => core.pieceAt(px, py));
}

const sameHit = (a, b) =>
  a !== null && b !== null &&
  ((a.palette !== undefined && a.palette === b.palette) || (a.piece !== undefined && a.piece === b.piece));

let pressed = null;
function onPointerDown(event) {
  wakeAudio();
  if (event.button !== 0 || dialog || ended) return;
  pressed = hitAt(event);
}

function onPointerUp(event) {
  if (event.button !== 0 || dialog || ended) return;
  const released = hitAt(event);
  const click = sameHit(pressed, released);
  pressed = null;
  if (!click) return;
  if (released.palette !== undefined) clickPalette(released.palette);
  else clickPiece(released.piece);
}

function clickPalette(slot) {
  const colour = core.data.playingColours[slot];
  apply(core.clickPalette(colour));
  announce(`${core.data.colourNames[colour]} chosen`);
}

function clickPiece(piece) {
  apply(core.clickPiece(piece));
}

function onPointerMove(event) {
  const hit = hitAt(event);
  let cursor = '';
  if (hit && hit.palette !== undefined) cursor = 'brush-palette';
  else if (hit && hit.board) cursor = 'brush-board';
  view.canvas.dataset.pointer = cursor;
}

// The brushes as CSS cursors, each at every ratio, with the desktop's hot spots.
function brushCursors() {
  const rule = (name, [x, y]) => {
    const set = RATIOS.map((r) => `url("${picture(name, r)}") ${r}x`).join(', ');
    return `#view[data-pointer="${name}"] { cursor: url("${picture(name, 1)}") ${x} ${y}, default;` +
      ` cursor: image-set(${set}) ${x} ${y}, default; }`;
  };
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(`${rule('brush-palette', desktop.cursors.palette)}\n${rule('brush-board', desktop.cursors.board)}`);
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
}

// ---- Menus: a real menu bar, with the desktop's captions and access keys ----

function caption(element, text) {
  // "&" marks the access key, shown underlined.
  const at = text.indexOf('&');
  element.textContent = '';
  if (at < 0) { element.textContent = text; return null; }
  const key = document.createElement('span');
  key.className = 'key';
  key.textContent = text[at + 1];
  element.append(text.slice(0, at), key, text.slice(at + 2));
  return text[at + 1].toLowerCase();
}

const menuCommands = new Map(); // menu item element -> function

function buildMenu(items, path) {
  const list = document.createElement('div');
  list.className = 'menu';
  list.setAttribute('role', 'menu');
  list.hidden = true;
  items.forEach((item, index) => {
    if (item.separator) {
      const line = document.createElement('div');
      line.className = 'separator';
      line.setAttribute('role', 'separator');
      list.append(line);
      return;
    }
    const entry = document.createElement('div');
    entry.className = 'item';
    entry.tabIndex = -1;
    const label = document.createElement('span');
    label.className = 'label';
    entry.dataset.key = caption(label, item.text) ?? '';
    const mark = document.createElement('span');
    mark.className = 'mark';
    mark.setAttribute('aria-hidden', 'true');
    entry.append(mark, label);
    const here = [...path, index];
    if (item.items) {
      entry.setAttribute('role', 'menuitem');
      entry.setAttribute('aria-haspopup', 'menu');
      entry.setAttribute('aria-expanded', 'false');
      const arrow = document.createElement('span');
      arrow.className = 'arrow';
      arrow.setAttribute('aria-hidden', 'true');
      entry.append(arrow);
      const sub = buildMenu(item.items, here);
      sub.classList.add('submenu');
      entry.append(sub);
    } else {
      entry.setAttribute('role', item.checked !== undefined ? 'menuitemcheckbox' : 'menuitem');
      if (item.checked !== undefined) entry.setAttribute('aria-checked', String(item.checked));
    }
    entry.id = `menu-${here.join('-')}`;
    if (item.name) entry.dataset.name = item.name;
    list.append(entry);
  });
  return list;
}

function buildMenuBar() {
  const bar = $('menubar');
  bar.setAttribute('aria-label', desktop.caption);
  desktop.menus.forEach((menu, index) => {
    const top = document.createElement('div');
    top.className = 'top';
    top.setAttribute('role', 'menuitem');
    top.setAttribute('aria-haspopup', 'menu');
    top.setAttribute('aria-expanded', 'false');
    top.tabIndex = index === 0 ? 0 : -1;
    const label = document.createElement('span');
    label.className = 'label';
    top.dataset.key = caption(label, menu.text) ?? '';
    top.append(label, buildMenu(menu.items, [index]));
    bar.append(top);
  });
  // What each entry does, by the desktop's names and captions.
  const boards = [...bar.querySelectorAll('[data-name^="mnuGame"]')].filter((e) => /^mnuGame\d$/.test(e.dataset.name));
  boards.forEach((entry) => menuCommands.set(entry, () => startBoard(Number(entry.dataset.name.slice(7)))));
  const game = bar.children[0].querySelector('.menu');
  const level = game.children[1].querySelector('.menu');
  [...level.children].forEach((entry, n) => menuCommands.set(entry, () => chooseLevel(n)));
  menuCommands.set(game.lastElementChild, endProgram);
  const help = bar.children[1].querySelector('.menu');
  menuCommands.set(help.firstElementChild, showHelp);

  bar.addEventListener('pointerdown', (event) => {
    wakeAudio();
    const top = event.target.closest('.top');
    const entry = event.target.closest('.item');
    if (entry) { event.preventDefault(); return; }
    if (!top) return;
    event.preventDefault();
    if (openTop() === top) closeMenus(); else openMenu(top, false);
  });
  bar.addEventListener('click', (event) => {
    const entry = event.target.closest('.item');
    if (entry) choose(entry);
  });
  bar.addEventListener('pointerover', (event) => {
    const top = event.target.closest('.top');
    const entry = event.target.closest('.item');
    if (entry) { hoverEntry(entry); return; }
    if (top && openTop() && openTop() !== top) openMenu(top, false);
  });
  document.addEventListener('pointerdown', (event) => {
    if (!event.target.closest('#menubar')) closeMenus();
  });
}

function openTop() {
  return document.querySelector('#menubar .top.open');
}

function menuOf(element) {
  return element.querySelector(':scope > .menu');
}

function openMenu(top, focusFirst) {
  closeMenus();
  top.classList.add('open');
  top.setAttribute('aria-expanded', 'true');
  menuOf(top).hidden = false;
  top.focus();
  if (focusFirst) focusEntry(menuOf(top), 0);
}

function openSubmenu(entry, focusFirst) {
  const sub = menuOf(entry);
  if (!sub) return;
  for (const sibling of entry.parentElement.children) if (sibling !== entry) closeSubmenu(sibling);
  entry.classList.add('open');
  entry.setAttribute('aria-expanded', 'true');
  sub.hidden = false;
  if (focusFirst) focusEntry(sub, 0);
}

function closeSubmenu(entry) {
  const sub = menuOf(entry);
  if (!sub) return;
  entry.classList.remove('open');
  entry.setAttribute('aria-expanded', 'false');
  sub.hidden = true;
  for (const child of sub.children) closeSubmenu(child);
}

function closeMenus() {
  for (const top of document.querySelectorAll('#menubar .top')) {
    top.classList.remove('open');
    top.setAttribute('aria-expanded', 'false');
    const menu = menuOf(top);
    menu.hidden = true;
    for (const entry of menu.children) closeSubmenu(entry);
  }
}

function entries(menu) {
  return [...menu.children].filter((e) => e.classList.contains('item'));
}

function focusEntry(menu, index) {
  const list = entries(menu);
  if (list.length === 0) return;
  list[(index + list.length) % list.length].focus();
}

function hoverEntry(entry) {
  entry.focus();
  for (const sibling of entry.parentElement.children) if (sibling !== entry) closeSubmenu(sibling);
  if (menuOf(entry)) openSubmenu(entry, false);
}

function choose(entry) {
  if (menuOf(entry)) { openSubmenu(entry, true); return; }
  closeMenus();
  const command = menuCommands.get(entry);
  if (command) command();
}

function updateMenus() {
  for (const entry of document.querySelectorAll('#menubar [data-name^="mnuGame"]')) {
    const n = Number(entry.dataset.name.slice(7));
    if (n >= 1) entry.setAttribute('aria-checked', String(n === ui.checkedBoard));
  }
  const level = menuOf($('menubar').children[0]).children[1];
  entries(menuOf(level)).forEach((entry, n) => entry.setAttribute('aria-checked', String(n === ui.checkedLevel)));
}

// ---- Keys: the access keys alone ----

function onKeyDown(event) {
  wakeAudio();
  if (ended) return;
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  if (dialog) {
    dialogKey(event, key);
    return;
  }
  const open = openTop();
  if (event.altKey && !event.ctrlKey && !event.metaKey && key.length === 1) {
    const top = [...document.querySelectorAll('#menubar .top')].find((t) => t.dataset.key === key);
    if (top) { event.preventDefault(); openMenu(top, true); }
    return;
  }
  if (!open) return;
  const focused = document.activeElement;
  const menu = focused && focused.classList.contains('item') ? focused.parentElement : menuOf(open);
  const list = entries(menu);
  const at = list.indexOf(focused);
  if (key === 'Escape') {
    event.preventDefault();
    const parentEntry = menu.parentElement.closest('.item');
    if (parentEntry) { closeSubmenu(parentEntry); parentEntry.focus(); } else closeMenus();
  } else if (key === 'ArrowDown' || key === 'ArrowUp') {
    event.preventDefault();
    focusEntry(menu, at + (key === 'ArrowDown' ? 1 : -1) + (at < 0 && key === 'ArrowUp' ? 1 : 0));
  } else if (key === 'ArrowRight' && focused && menuOf(focused) && focused.classList.contains('item')) {
    event.preventDefault();
    openSubmenu(focused, true);
  } else if (key === 'ArrowLeft' && menu.parentElement.closest('.item')) {
    event.preventDefault();
    const parentEntry = menu.parentElement.closest('.item');
    closeSubmenu(parentEntry);
    parentEntry.focus();
  } else if ((key === 'Enter' || key === ' ') && at >= 0) {
    event.preventDefault();
    choose(list[at]);
  } else if (key.length === 1 && !event.ctrlKey && !event.metaKey) {
    const entry = list.find((e) => e.dataset.key === key);
    if (entry) { event.preventDefault(); choose(entry); }
  }
}

// ---- Commands ----

function startBoard(n) {
  apply(core.startBoard(n, ui.checkedLevel));
  updateMenus();
}

// A new level restarts the game in play on the same board; in the title view it waits for the
// next board.
function chooseLevel(level) {
  if (level === ui.checkedLevel) return;
  ui.checkedLevel = level;
  updateMenus();
  if (ui.board && ui.checkedBoard) startBoard(ui.checkedBoard);
}

// ---- The end-of-game dialogs: modal, over the board, the accepting button focused ----

function windowElement(form, values) {
  const client = document.createElement('div');
  client.className = 'client';
  client.style.width = `${form.size[0]}px`;
  client.style.height = `${form.size[1]}px`;
  client.style.background = `rgb(${form.background.join(',')})`;
  const buttons = {};
  for (const e of form.elements) {
    let node;
    if (e.kind === 'face') {
      node = document.createElement('img');
      node.src = picture(faceName(e.accessibleName), 1);
      node.srcset = srcset(faceName(e.accessibleName));
      node.alt = e.accessibleName;
      node.width = e.rect[2];
      node.height = e.rect[3];
    } else if (e.kind === 'button') {
      node = document.createElement('button');
      node.type = 'button';
      node.dataset.key = caption(node, e.text);
      buttons[e.name] = node;
    } else {
      node = document.createElement('div');
      node.textContent = values[e.name] ?? e.text;
      node.className = e.wordWrap ? 'label wrap' : 'label';
      if (e.opaque) node.classList.add('opaque');
    }
    node.id = `${form.id}-${e.name}`;
    node.classList.add('element');
    node.style.left = `${e.rect[0]}px`;
    node.style.top = `${e.rect[1]}px`;
    if (e.kind !== 'face') {
      node.style.font = `${e.font.bold ? 'bold ' : ''}${e.font.pixelSize}px "${e.font.family}", sans-serif`;
      if (e.kind === 'button' || e.wordWrap) node.style.width = `${e.rect[2]}px`;
      if (e.kind === 'button' || (e.wordWrap && form.id !== 'frmHelp')) node.style.height = `${e.rect[3]}px`;
    }
    client.append(node);
  }
  return { client, buttons };
}

function faceName(accessibleName) {
  return { 'Grinning face': 'grin', 'Straight face': 'straight', 'Smiling face': 'smile' }[accessibleName];
}

function captionBar(text, id) {
  const bar = document.createElement('div');
  bar.className = 'caption';
  const title = document.createElement('span');
  title.id = id;
  title.textContent = text;
  bar.append(title);
  return bar;
}

// Where a window of the desktop's layout stands: its place against the main window's client area.
function placeOver(element, rect) {
  const client = view.canvas.getBoundingClientRect();
  const [ox, oy] = core.data.layout.clientOrigin;
  const bar = element.querySelector('.caption');
  element.style.left = `${client.left + window.scrollX + rect[0] - ox}px`;
  element.style.top = `${client.top + window.scrollY + rect[1] - oy - (bar ? bar.offsetHeight : 0)}px`;
}

function openDialog(kind, finalScore, comment, deferred) {
  const form = { ...(kind === 'win' ? desktop.frmWin : desktop.frmLose), id: kind === 'win' ? 'frmWin' : 'frmLose' };
  const element = document.createElement('dialog');
  element.id = form.id;
  element.className = 'window end';
  element.setAttribute('role', 'alertdialog');
  element.setAttribute('aria-labelledby', `${form.id}-caption`);
  const { client, buttons } = windowElement(form, { lblFinal: finalScore, lblComment: comment });
  element.append(captionBar(form.caption, `${form.id}-caption`), client);
  // Read whole as it opens: the texts, in the order the desktop gives its children.
  const texts = form.elements.filter((e) => e.kind === 'label').map((e) => `${form.id}-${e.name}`);
  element.setAttribute('aria-describedby', texts.join(' '));
  document.body.append(element);
  dialog = { element, deferred, buttons };
  buttons.cmdYes.addEventListener('click', () => closeDialog(true));
  buttons.cmdNo.addEventListener('click', () => closeDialog(false));
  // Escape leaves it open, as on the desktop, where neither button is a cancel button.
  element.addEventListener('cancel', (event) => event.preventDefault());
  element.addEventListener('close', () => { if (dialog && dialog.element === element) closeDialog(null); });
  element.showModal();
  placeOver(element, kind === 'win' ? core.data.layout.winDialog : core.data.layout.loseDialog);
  buttons.cmdYes.focus();
}

function dialogKey(event, key) {
  if (key === 'Escape') { event.preventDefault(); return; }
  if (event.altKey && !event.ctrlKey && !event.metaKey && key.length === 1) {
    const button = Object.values(dialog.buttons).find((b) => b.dataset.key === key);
    event.preventDefault();
    if (button) button.click();
  }
}

// accepted: true for the accepting button, false for the refusing one, null when the browser
// closed the dialog by other means (nothing else happens, as on the desktop).
function closeDialog(accepted) {
  if (!dialog) return;
  const { element, deferred } = dialog;
  dialog = null;
  if (accepted === false) {
    element.close();
    element.remove();
    endProgram();
    return;
  }
  if (accepted) apply(core.returnToTitle());
  element.close();
  element.remove();
  if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
  apply(deferred);
}

// ---- The help window: modeless, beside the game, brought to the front when asked again ----

let helpZ = 10;
function showHelp() {
  let help = $('frmHelp');
  if (!help) {
    const form = { ...desktop.frmHelp, id: 'frmHelp' };
    help = document.createElement('section');
    help.id = 'frmHelp';
    help.className = 'window help';
    help.setAttribute('role', 'dialog');
    help.setAttribute('aria-labelledby', 'frmHelp-caption');
    const bar = captionBar(form.caption, 'frmHelp-caption');
    const icon = document.createElement('img');
    icon.className = 'icon';
    icon.src = picture('icon', 1);
    icon.srcset = srcset('icon');
    icon.alt = '';
    icon.width = 16;
    icon.height = 16;
    bar.prepend(icon);
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'close';
    close.setAttribute('aria-label', 'Close');
    close.addEventListener('click', () => { help.hidden = true; });
    bar.append(close);
    help.append(bar, windowElement(form, {}).client);
    help.addEventListener('pointerdown', () => { help.style.zIndex = String(++helpZ); });
    document.body.append(help);
  }
  help.hidden = false;
  help.style.zIndex = String(++helpZ);
  placeOver(help, core.data.layout.helpWindow);
  help.focus();
}

// ---- Ending: a page cannot close its tab; it shows that the game has ended ----

function endProgram() {
  ended = true;
  closeMenus();
  if (dialog) { dialog.element.remove(); dialog = null; }
  const help = $('frmHelp');
  if (help) help.remove();
  $('game').hidden = true;
  $('ended').hidden = false;
  $('again').focus();
}

function startAgain() {
  ended = false;
  Object.assign(ui, { title: true, board: false, highlights: [false, false, false, false], score: '0',
    checkedBoard: 0, checkedLevel: 0, diagonals: false });
  core.reset();
  $('ended').hidden = true;
  $('game').hidden = false;
  updateMenus();
  redraw();
  updateAccessible();
  $('menubar').firstElementChild.focus();
}

// ---- For a screen reader: what the canvas shows, as the desktop's accessibility tree has it ----

function buildAccessible() {
  const root = $('unseen');
  const title = document.createElement('div');
  title.id = 'pctTitle';
  title.setAttribute('role', 'img');
  title.setAttribute('aria-label', desktop.caption);
  title.setAttribute('aria-describedby', 'pctTitle-description');
  const titleText = document.createElement('span');
  titleText.id = 'pctTitle-description';
  titleText.textContent = 'Select a game board from the Game menu';
  titleText.hidden = true;

  const strip = document.createElement('div');
  strip.id = 'strip';
  const score = document.createElement('div');
  score.id = 'lblScore';
  score.setAttribute('role', 'meter');
  score.setAttribute('aria-label', 'Score');
  score.setAttribute('aria-valuemin', '0');
  score.setAttribute('aria-valuemax', String(core.data.winningScore));
  const palette = document.createElement('div');
  palette.setAttribute('role', 'radiogroup');
  palette.setAttribute('aria-label', 'Palette');
  core.data.playingColours.forEach((colour, slot) => {
    const box = document.createElement('div');
    const name = core.data.colourNames[colour];
    box.setAttribute('role', 'radio');
    box.setAttribute('aria-label', name);
    box.setAttribute('aria-describedby', `palette-${slot}-description`);
    box.tabIndex = -1;
    box.id = `pct${name}`;
    const description = document.createElement('span');
    description.id = `palette-${slot}-description`;
    description.textContent = `Choose ${name.toLowerCase()}`;
    description.hidden = true;
    box.addEventListener('click', () => { if (!dialog && !ended) clickPalette(slot); });
    palette.append(box, description);
  });
  const board = document.createElement('div');
  board.id = 'pctFColor';
  board.setAttribute('role', 'group');
  board.setAttribute('aria-label', 'Board');
  for (const space of core.data.readingOrder) {
    const button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;
    button.id = `space-${space}`;
    button.textContent = core.data.spaces[space][0];
    button.setAttribute('aria-describedby', `space-${space}-description`);
    const description = document.createElement('span');
    description.id = `space-${space}-description`;
    description.hidden = true;
    // A press acts on the space's first piece, as the desktop's does.
    button.addEventListener('click', () => { if (!dialog && !ended) clickPiece(core.data.spaces[space][2]); });
    board.append(button, description);
  }
  strip.append(score, palette, board);
  root.append(title, titleText, strip);
}

// The descriptions of every space ('all'), of the coloured space and those that tell of it, or
// of none (null).
function updateAccessible(coloured = 'all') {
  $('pctTitle').hidden = !ui.title;
  $('strip').hidden = ui.title;
  $('pctFColor').hidden = !ui.board;
  const score = $('lblScore');
  score.setAttribute('aria-valuenow', ui.score);
  score.setAttribute('aria-valuetext', ui.score);
  core.data.playingColours.forEach((colour, slot) => {
    $(`pct${core.data.colourNames[colour]}`).setAttribute('aria-checked', String(ui.highlights[slot]));
  });
  if (!ui.board) return;
  const told = coloured === 'all' ? core.data.spaces.map((_, s) => s)
    : coloured === null ? []
    : [coloured, ...core.data.neighbours[coloured], ...(ui.diagonals ? core.data.diagonals[coloured] : [])];
  for (const space of told) {
    const text = core.spaceDescription(space, ui.diagonals);
    const node = $(`space-${space}-description`);
    if (node.textContent !== text) node.textContent = text;
  }
}

// ---- Start ----

async function start() {
  const [loaded, pictures] = await Promise.all([Core.fromUrl('core.wasm'), loadTitle()]);
  core = loaded;
  document.title = desktop.caption;
  view = new View($('view'), core.data, desktop, pictures);
  const fit = () => {
    view.fit(window.devicePixelRatio);
    redraw();
    // Followed from density to density: a zoom, or a move to another screen.
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', fit, { once: true });
  };
  fit();
  brushCursors();
  buildMenuBar();
  buildAccessible();
  updateMenus();
  updateAccessible();
  const canvas = view.canvas;
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointerup', onPointerUp);
  canvas.addEventListener('pointermove', onPointerMove);
  canvas.addEventListener('pointerleave', () => { pressed = null; });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  document.addEventListener('keydown', onKeyDown);
  window.addEventListener('resize', () => {
    if (view.ratio !== window.devicePixelRatio) fit();
    if (dialog) placeOver(dialog.element, dialog.element.id === 'frmWin' ? core.data.layout.winDialog : core.data.layout.loseDialog);
  });
  $('again').addEventListener('click', startAgain);
  $('game').hidden = false;
  performance.mark('pigmora-ready');
  document.documentElement.dataset.ready = 'true';
  // Offline play: the worker keeps the page's files (sw.js). Without one the page plays the same.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}

start();
