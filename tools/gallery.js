// Fills tools/gallery.html: the shared sprites, every theme's layers and scenery, and (once the
// renderer is there) one race frame per track. Everything is drawn by the game's own modules.
import { shared, getTheme, THEMES, CARS, RIVAL_NAMES, LEVELS } from '../web/js/levels.js';

const main = /** @type {HTMLElement} */ (document.getElementById('gallery'));
const status = /** @type {HTMLElement} */ (document.getElementById('status'));

/** @param {string} tag @param {string} [text] @param {HTMLElement} [parent] */
function el(tag, text, parent = main) {
  const e = document.createElement(tag);
  if (text) e.textContent = text;
  parent.appendChild(e);
  return e;
}

/**
 * Shows one image in a figure, drawn at the given display scale.
 * @param {HTMLElement} row @param {CanvasImageSource & {width: number, height: number}} img
 * @param {string} caption @param {number} scale @param {string} [cls] @param {string[]} [sky]
 */
function figure(row, img, caption, scale, cls = '', sky) {
  const fig = el('figure', '', row);
  if (cls) fig.className = cls;
  const c = /** @type {HTMLCanvasElement} */ (el('canvas', '', fig));
  c.width = img.width;
  c.height = img.height;
  const ctx = /** @type {CanvasRenderingContext2D} */ (c.getContext('2d'));
  if (sky) {
    const g = ctx.createLinearGradient(0, 0, 0, img.height);
    g.addColorStop(0, sky[0]);
    g.addColorStop(1, sky[1]);
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, img.width, img.height);
  }
  ctx.drawImage(img, 0, 0);
  if (!cls.includes('layer')) c.style.width = `${Math.round(img.width * scale)}px`;
  el('figcaption', caption, fig);
  return c;
}

function row(title) {
  if (title) el('h3', title);
  const r = el('div');
  r.className = 'row';
  return r;
}

async function paintAll() {
  await Promise.all([document.fonts.load('64px LilitaOne'), document.fonts.load('16px Fredoka')]);
  const t0 = performance.now();
  const s = shared();
  const themes = Object.keys(THEMES).map((key) => [key, getTheme(key)]);
  const took = performance.now() - t0;

  el('h2', 'Shared sprites');
  const items = row('Coin, nitro bottle, finish gate');
  figure(items, s.coin, 'coin 128 x 128', 1, 'checker');
  figure(items, s.nitro, 'nitro 110 x 180', 1, 'checker');
  figure(items, s.gate, 'gate 1200 x 440', 0.5, 'checker');
  const players = row('Player cars');
  s.playerCars.forEach((img, i) => figure(players, img, `${CARS[i].name}`, 0.6));
  const rivals = row('Rival cars');
  s.rivalCars.forEach((img, i) => figure(rivals, img, `${RIVAL_NAMES[i]}`, 0.6));

  for (const [key, theme] of themes) {
    el('h2', `Theme: ${key}`);
    const layers = row('Sky, far and near layers (2048 wide), on the theme sky');
    figure(layers, theme.cloudImg, `cloudsLayer (${theme.night ? 'stars' : 'clouds'})`, 1, 'layer', theme.sky);
    figure(layers, theme.farImg, `farLayer ${theme.far.filter((x) => typeof x === 'string' && !x.startsWith('#')).join(' ')}`, 1, 'layer', theme.sky);
    figure(layers, theme.nearImg, 'nearLayer', 1, 'layer', theme.sky);
    const pool = row('Scenery pool and curve signs');
    for (const a of theme.pool) figure(pool, a.img, `w ${a.w}, weight ${a.weight}${a.far ? ', far' : ''}${a.near ? ', near' : ''}`, 0.5);
    figure(pool, theme.chevL, 'chevL', 0.5);
    figure(pool, theme.chevR, 'chevR', 0.5);
  }
  status.textContent = `painted the shared set and ${themes.length} themes in ${took.toFixed(0)} ms`;
  await raceFrames();
}

// A frame of each track a few seconds into a drive, with the autopilot at the wheel.
async function raceFrames() {
  const { Race, STEP } = await import('../web/js/engine.js');
  const { raceParticles } = await import('../web/js/race-particles.js');
  el('h2', 'Race frames');
  const frames = row('Each track at 1280 x 720 (shown at half size), seven seconds into an autopilot drive');
  LEVELS.forEach((level, i) => {
    const race = new Race(i, 0, { attract: true }).listen(raceParticles);
    for (let n = 0; n < 60 * 7; n++) race.update(STEP, race.players[0].apInput);
    const c = new OffscreenCanvas(1280, 720);
    race.render(/** @type {OffscreenCanvasRenderingContext2D} */ (c.getContext('2d')), 1280, 720);
    figure(frames, c, `${i + 1}: ${level.name}`, 0.5);
  });
  const thumbs = row('Track thumbnails, 400 x 225, drawn as the track screen draws them (no pickups)');
  LEVELS.forEach((level, i) => {
    const race = new Race(i, 0, { attract: true });
    race.hideItems = true;
    const c = new OffscreenCanvas(400, 225);
    race.render(/** @type {OffscreenCanvasRenderingContext2D} */ (c.getContext('2d')), 400, 225);
    figure(thumbs, c, level.name, 1);
  });
}

paintAll().catch((e) => {
  status.textContent = `failed: ${e?.stack ?? e}`;
  throw e;
});
