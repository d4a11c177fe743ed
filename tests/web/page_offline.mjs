// Installable and playable offline: the manifest as Chromium reads it, installable, with the
// game's icons; the service worker registered, its cache holding this build's files and nothing
// else; a new build replacing the old cache; and, with the server stopped, a reload that still
// plays. Nothing else stored, no request to another host.
//
//   node page_offline.mjs <site folder, the server's own copy>

import fs from 'node:fs';
import path from 'node:path';
import { check, coreOf, done, openGame, paletteMiddle, piecePoint } from './support.mjs';

const [site] = process.argv.slice(2);
const core = await coreOf(site);
const worker = path.join(site, 'sw.js');
const buildOf = () => /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(worker, 'utf8'))[1];
const siteFiles = fs.readdirSync(site, { recursive: true })
  .filter((f) => f !== 'sw.js' && fs.statSync(path.join(site, f)).isFile()).sort();

const game = await openGame({ onProfile: true });
const page = game.page;
const cdp = await page.createCDPSession();

// The manifest.
const { url, errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
const manifest = JSON.parse(data ?? '{}');
check(url.endsWith('/manifest.webmanifest') && manifestErrors.length === 0,
  `the manifest at ${url}: ${JSON.stringify(manifestErrors)}`);
check(manifest.name === 'Pigmora' && manifest.display === 'standalone', `the manifest: ${data}`);
const icons = manifest.icons ?? [];
check(icons.length > 0 && icons.every(({ src, sizes }) => {
  const file = path.join(site, src);
  if (!fs.existsSync(file)) return false;
  const png = fs.readFileSync(file);
  return sizes === `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
}), `the manifest's icons are not the site's at their sizes: ${JSON.stringify(icons)}`);

// The worker, and what it keeps.
const cached = () => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys()) {
    const keys = await (await caches.open(name)).keys();
    out[name] = keys.map((r) => new URL(r.url).pathname.slice(1)).sort();
  }
  return out;
});
const until = async (what, test) => {
  for (let i = 0; i < 100; i++) {
    const value = await what();
    if (test(value)) return value;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return what();
};
const scope = await page.evaluate(() => Promise.race([
  navigator.serviceWorker.ready.then((r) => r.scope),
  new Promise((resolve) => setTimeout(() => resolve('none, 10 s after the page was ready'), 10000)),
]));
check(scope === process.env.H_WEB_URL, `the worker's scope: ${scope}`);
let caches = await until(cached, (c) => Object.keys(c).length === 1);
check(JSON.stringify(caches) === JSON.stringify({ [`pigmora-${buildOf()}`]: siteFiles }),
  `the cache is not this build's files: ${JSON.stringify(caches)}`);
const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
check(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);

// A new build: another worker, whose cache replaces the old one, also under a page that the old
// worker serves.
await page.reload({ waitUntil: 'load' });
await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 10000 });
check(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker does not serve the reloaded page');
const old = buildOf();
const next = [...old].reverse().join('');
fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(old, next));
await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
caches = await until(cached, (c) => Object.keys(c).join() === `pigmora-${next}`);
check(Object.keys(caches).join() === `pigmora-${next}`, `after a new build the caches are ${Object.keys(caches)}`);

// Offline: the server stopped, the page reloaded, and a click still colours a space.
const server = Number(process.env.H_WEB_SERVER_PID);
process.kill(server, 'SIGTERM');
await until(() => { try { process.kill(server, 0); return false; } catch { return true; } }, (gone) => gone);
const reached = await fetch(process.env.H_WEB_URL).then(() => true, () => false);
check(!reached, 'the server still answers');
game.errors.length = 0;
await page.reload({ waitUntil: 'load' });
await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 10000 });
await game.init();
await game.menu('Game', 'Board', '1');
await game.click(...paletteMiddle(core, 1));
const [x, y] = piecePoint(core, 0);
await game.click(x, y);
const shown = await page.evaluate(([px, py]) => {
  const c = document.getElementById('view');
  return {
    pixel: [...c.getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)],
    score: document.getElementById('lblScore').getAttribute('aria-valuenow'),
  };
}, [x, y]);
check(JSON.stringify(shown.pixel) === JSON.stringify(core.data.colours[1]) && shown.score !== '0',
  `offline, the click coloured nothing: ${JSON.stringify(shown)}`);

// Nothing else stored, nothing fetched from elsewhere.
const stored = await page.evaluate(async () => ({
  cookie: document.cookie,
  local: localStorage.length,
  session: sessionStorage.length,
  databases: (await indexedDB.databases()).length,
}));
check(JSON.stringify(stored) === JSON.stringify({ cookie: '', local: 0, session: 0, databases: 0 }),
  `the page stored something: ${JSON.stringify(stored)}`);
check(game.requests.every((u) => u.startsWith(process.env.H_WEB_URL)), `a request to another host: ${game.requests.join(' ')}`);
check(game.errors.length === 0, `errors: ${game.errors.join('; ')}`);
await game.close();
await done();
