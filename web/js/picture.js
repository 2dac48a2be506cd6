// Pictures of the stage, from a paused replay or a paused race: drawn at the stage's full size
// into a canvas of their own (the page's canvas is scaled to the window), named by track and
// moment, and kept: in the desktop window the host puts them in the player's Pictures folder,
// in a browser they are downloaded.

import { download } from './dom.js';
import { Host } from './host.js';
import { fmtTime } from './hud.js';
import { STEP } from './road.js';
import { W, H } from './play/session.js';
import { t } from './i18n.js';

/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */

/**
 * The picture's file name: the game, the track, the moment of the race and the time it was taken.
 * Only ASCII letters, digits and dashes, so every system (and the host) takes it as it is.
 * @param {string} track the track's name as shown @param {number} at the race's step
 * @param {Date} [now]
 */
export function pictureName(track, at, now = new Date()) {
  const p = (/** @type {number} */ n) => String(n).padStart(2, '0');
  const t = track.normalize('NFKD').replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, '').slice(0, 40) || 'track';
  const when = fmtTime(at * STEP).replace(/[:.]/g, '-');
  const d = now;
  return `kelvo-${t}-${when}-${d.getFullYear()}${p(d.getMonth() + 1)}${p(d.getDate())}-${p(d.getHours())}${p(d.getMinutes())}${p(d.getSeconds())}.png`;
}

/** A blob's bytes as base64, for the desktop host, whose functions take text. @param {Blob} blob */
async function base64Of(blob) {
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let binary = '';
  // In pieces: one call with every byte as an argument would pass the engine's argument limit.
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

/**
 * Hands a picture over and answers what to tell the player: where it went, or why it did not.
 * @param {Blob} blob a PNG @param {string} name
 */
async function keepPicture(blob, name) {
  if (Host.savePicture.here()) {
    try {
      const where = await Host.savePicture.call(name, await base64Of(blob));
      return t('picture-saved-to', { where: String(where) });
    } catch (e) {
      return t('picture-failed-why', { why: String(e) });
    }
  }
  try {
    download(name, blob);
    return t('picture-saved-as', { name });
  } catch {
    return t('picture-failed');
  }
}

/**
 * Draws a picture at the stage's full size and keeps it.
 * @param {(ctx: Ctx) => void} draw @param {string} name
 * @returns {Promise<string>} what to tell the player
 */
export async function takePicture(draw, name) {
  const canvas = new OffscreenCanvas(W, H);
  draw(/** @type {Ctx} */ (canvas.getContext('2d')));
  return keepPicture(await canvas.convertToBlob({ type: 'image/png' }), name);
}
