// Where the page's buttons are for a given window client size. The page is laid out the same
// in any current browser, so Chromium (which the tests can script) tells where to click in the
// host's WebKit view (which they cannot). The host functions are stubbed as the host provides
// them, so the same buttons show (Quit is hidden without goQuit).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser } from '../fixtures/browser.js';
import { startServer } from '../../scripts/serve.js';
import { ROOT, run, sleep, waitFor, grab, regionStats, geometry } from './x11.js';

const HOST_STUBS = () => {
  const w = /** @type {any} */ (window);
  w.goLoad = async () => '';
  w.goSave = async () => null;
  w.goFullscreen = async () => null;
  w.goQuit = async () => null;
  w.goExport = async () => '';
};

async function stableBox(page, selector) {
  const loc = page.locator(selector).first();
  await loc.waitFor({ state: 'visible', timeout: 20000 });
  let prev = null;
  for (let i = 0; i < 40; i++) {
    const box = await loc.boundingBox();
    if (box && prev && Math.abs(box.x - prev.x) < 0.5 && Math.abs(box.y - prev.y) < 0.5 && Math.abs(box.width - prev.width) < 0.5) return box;
    prev = box;
    await sleep(150);
  }
  throw new Error(`${selector} keeps moving`);
}

/** Mean RGB of a clip of the page. */
async function meanColour(page, box) {
  const file = path.join(os.tmpdir(), `kelvo-layout-${process.pid}.png`);
  await page.screenshot({ path: file, clip: box });
  try {
    const rgb = await run('convert', [file, '-scale', '1x1!', '-depth', '8', 'rgb:-']);
    return { r: rgb[0], g: rgb[1], b: rgb[2] };
  } finally {
    fs.rmSync(file, { force: true });
  }
}

/**
 * @param {string} root web root to serve
 * @param {number} width client width @param {number} height client height
 */
export async function pageLayout(root, width, height) {
  const server = await startServer(root, 0);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width, height } });
    await page.addInitScript(HOST_STUBS);
    await page.goto(server.url);
    const start = await stableBox(page, '#b-start:not(.hidden)');
    const startColour = await meanColour(page, core(start));
    await page.keyboard.press('Enter');
    const options = await stableBox(page, '#s-menu [data-go="options"]');
    const quit = await stableBox(page, '#b-quit');
    const menuColours = { start: startColour, options: await meanColour(page, core(options)), quit: await meanColour(page, core(quit)) };
    await page.mouse.click(options.x + options.width / 2, options.y + options.height / 2);
    const sfx = await stableBox(page, '#t-sfx');
    const music = await stableBox(page, '#t-music');
    const full = await stableBox(page, '#b-full');
    const exportButton = await stableBox(page, '#b-export');
    const importButton = await stableBox(page, '#b-import');
    // Both switches are on in a fresh game.
    const colours = {
      ...menuColours,
      sfx: await meanColour(page, core(sfx)),
      music: await meanColour(page, core(music)),
      export: await meanColour(page, core(exportButton)),
    };
    return { start, options, quit, sfx, music, full, export: exportButton, import: importButton, colours };
  } finally {
    await browser.close();
    await server.close();
  }
}

export const centre = (box) => [box.x + box.width / 2, box.y + box.height / 2];

/** The middle band of a button, clear of its rounded corners and glow. */
export const core = (box) => ({ x: box.x + box.width * 0.1, y: box.y + box.height * 0.3, width: box.width * 0.8, height: box.height * 0.4 });

export const colourDistance = (a, b) => Math.max(Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b));

/** Waits until a button of the layout shows in the host's window as it shows in a browser. */
export async function waitForButton(screen, id, layout, name, timeout = 20000) {
  await waitFor(`the ${name} button`, async () => {
    const img = await grab(screen, id);
    return colourDistance(regionStats(img, core(layout[name])), layout.colours[name]) < 40;
  }, timeout, 200);
}

/**
 * Waits for the game's window to take its size on the 1600 x 900 test screen (1200 wide
 * outside), works out where its buttons are (unless `known` already says) and waits for its
 * start screen. Returns the window's geometry and the layout.
 */
export async function atStartScreen(screen, id, known = undefined) {
  const g = await waitFor('the window size', async () => {
    const g = await geometry(screen, id);
    return g.outer.width === 1200 ? g : null;
  });
  const layout = known ?? (await pageLayout(path.join(ROOT, 'web'), g.client.width, g.client.height));
  await waitForButton(screen, id, layout, 'start', 30000);
  return { g, layout };
}
