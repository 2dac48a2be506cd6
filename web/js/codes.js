// Challenge codes: a best lap as one line of text that a friend pastes to race it, with its
// version and a checksum, and the reading of such text back into a lap, which refuses anything
// damaged, cut off, of another version or too long, saying which. A code is only ever data.

import { GHOST_CAP, ALPHABET, valueAt, repairGhost } from './ghost.js';

/** @typedef {import('./ghost.js').Ghost} Ghost */

// ---- challenge codes ------------------------------------------------------------------------------

/** The code's version: a code of another version is refused rather than misread. */
export const CODE_VERSION = 1;
const CODE_HEAD = 'KD';
/** Bytes of the header: track, car, steps (2), five numbers of the line state (8 each), CRC (4). */
const HEADER_BYTES = 48;
const HEADER_CHARS = (HEADER_BYTES / 3) * 4;
/** Longest code we read: the header and the largest ghost's input, with room for the prefix. */
export const MAX_CODE_LENGTH = 16 + HEADER_CHARS + GHOST_CAP;

/** What the player is told when a pasted code cannot be raced, by reason. */
export const CODE_MESSAGES = {
  empty: 'Paste a challenge code first.',
  notCode: 'That is not a challenge code: a code starts with KD1-.',
  version: 'That challenge code is from another version of the game, so it cannot be raced here.',
  damaged: 'That challenge code is damaged. Copy it again, whole, and paste it here.',
  tooLong: 'That text is far too long to be a challenge code.',
};

const CRC_TABLE = new Uint32Array(256);
for (let n = 0; n < 256; n++) {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  CRC_TABLE[n] = c >>> 0;
}

/**
 * CRC-32 of some bytes: it catches every change of up to 32 bits in a row, so any single
 * mistyped or altered character of a code.
 * @param {Uint8Array} bytes
 */
export function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/** @param {Uint8Array} bytes */
function toBase64(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length; i += 3) {
    const n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += ALPHABET[(n >> 18) & 63] + ALPHABET[(n >> 12) & 63] + ALPHABET[(n >> 6) & 63] + ALPHABET[n & 63];
  }
  return out;
}

/** @param {string} text a multiple of four characters @returns {Uint8Array | null} */
function fromBase64(text) {
  const out = new Uint8Array((text.length / 4) * 3);
  for (let i = 0, o = 0; i < text.length; i += 4, o += 3) {
    let n = 0;
    for (let k = 0; k < 4; k++) {
      const v = valueAt(text, i + k);
      if (v < 0) return null;
      n = (n << 6) | v;
    }
    out[o] = (n >> 16) & 255;
    out[o + 1] = (n >> 8) & 255;
    out[o + 2] = n & 255;
  }
  return out;
}

/** The checked part of a code: the header before its CRC, then the input's characters. @param {Uint8Array} head @param {string} input */
function checkedBytes(head, input) {
  const bytes = new Uint8Array(HEADER_BYTES - 4 + input.length);
  bytes.set(head.subarray(0, HEADER_BYTES - 4));
  for (let i = 0; i < input.length; i++) bytes[HEADER_BYTES - 4 + i] = input.charCodeAt(i) & 255;
  return bytes;
}

const LINE_FIELDS = /** @type {const} */ (['pdist', 'x', 'speed', 'nitro', 'cd']);

/**
 * The challenge code of a ghost: "KD1-", then the header in base 64, then the packed input.
 * @param {Ghost} g
 */
export function encodeChallenge(g) {
  const head = new Uint8Array(HEADER_BYTES);
  const view = new DataView(head.buffer);
  view.setUint8(0, g.track);
  view.setUint8(1, g.car);
  view.setUint16(2, g.steps);
  LINE_FIELDS.forEach((f, i) => view.setFloat64(4 + 8 * i, g.line[f]));
  view.setUint32(HEADER_BYTES - 4, crc32(checkedBytes(head, g.input)));
  return CODE_HEAD + CODE_VERSION + '-' + toBase64(head) + g.input;
}

/**
 * Reads a pasted challenge code. Spaces and line breaks that chat programs add are ignored;
 * the code is only ever read as data.
 * @param {unknown} text
 * @returns {{ok: true, ghost: Ghost} | {ok: false, error: string}}
 */
export function decodeChallenge(text) {
  /** @param {keyof typeof CODE_MESSAGES} why */
  const refuse = (why) => ({ ok: /** @type {const} */ (false), error: CODE_MESSAGES[why] });
  if (typeof text !== 'string') return refuse('empty');
  if (text.length > 4 * MAX_CODE_LENGTH) return refuse('tooLong');
  const code = text.replace(/\s+/g, '');
  if (code === '') return refuse('empty');
  if (code.length > MAX_CODE_LENGTH) return refuse('tooLong');
  const m = /^KD(\d{1,6})-/i.exec(code);
  if (!m || code.slice(0, 2) !== CODE_HEAD) return refuse('notCode');
  if (Number(m[1]) !== CODE_VERSION) return refuse('version');
  const body = code.slice(m[0].length);
  if (body.length <= HEADER_CHARS) return refuse('damaged');
  const head = fromBase64(body.slice(0, HEADER_CHARS));
  if (!head) return refuse('damaged');
  const input = body.slice(HEADER_CHARS);
  const view = new DataView(head.buffer);
  if (view.getUint32(HEADER_BYTES - 4) !== crc32(checkedBytes(head, input))) return refuse('damaged');
  /** @type {Record<string, number>} */
  const line = {};
  LINE_FIELDS.forEach((f, i) => {
    line[f] = view.getFloat64(4 + 8 * i);
  });
  const ghost = repairGhost({ track: view.getUint8(0), car: view.getUint8(1), steps: view.getUint16(2), line, input });
  if (!ghost) return refuse('damaged');
  return { ok: true, ghost };
}
