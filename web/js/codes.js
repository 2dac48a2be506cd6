// Challenge codes: a best lap as one line of text that a friend pastes to race it, with its
// version and a checksum, and the reading of such text back into a lap, which refuses anything
// damaged, cut off, of another version or too long, saying which. A code is only ever data.
//
// A lap on one of the six catalog tracks is a "KD1-" code. A lap on a track made from a word is
// a "KD1<g>-" code, g the version of the generator that made the track (KD11- for version 1):
// it carries the word and the choices too, so the friend races the same road. A game that
// knows only KD1 refuses it as another version's; this game refuses one of a generator it does
// not have with a message of its own.

import { GHOST_CAP, ALPHABET, valueAt, repairGhost } from './ghost.js';
import { CHOICES, WORD_MAX, GEN_VERSION, knownVersion } from './generate.js';
import { t } from './i18n.js';

/** @typedef {import('./ghost.js').Ghost} Ghost */

// ---- challenge codes ------------------------------------------------------------------------------

/** The code's version: a code of another version is refused rather than misread. */
export const CODE_VERSION = 1;
const CODE_HEAD = 'KD';
/** Bytes of the header: track, car, steps (2), five numbers of the line state (8 each), CRC (4). */
const HEADER_BYTES = 48;
const HEADER_CHARS = (HEADER_BYTES / 3) * 4;
/** A made track's block: word length, choices, the word in UTF-8 (four bytes a character at most), in whole groups of three. */
const TRACK_BLOCK_MAX = Math.ceil((2 + 4 * WORD_MAX) / 3) * 3;
/** Longest code we read: a made track, the header and the largest ghost's input, with room for the prefix. */
export const MAX_CODE_LENGTH = 16 + (TRACK_BLOCK_MAX / 3) * 4 + HEADER_CHARS + GHOST_CAP;
/** The header's track byte on a made track. */
const MADE_TRACK = 255;

/** The two prefixes this game writes: a catalog track's code, and a made track's. */
const PREFIXES = { a: `KD${CODE_VERSION}-`, b: `KD${CODE_VERSION}${GEN_VERSION}-` };

/** What the player is told when a pasted code cannot be raced, by reason. */
export const CODE_MESSAGES = {
  get empty() { return t('code-empty'); },
  get notCode() { return t('code-not-code', PREFIXES); },
  get two() { return t('code-two'); },
  get version() { return t('code-version', PREFIXES); },
  get damaged() { return t('code-damaged'); },
  get tooLong() { return t('code-too-long'); },
  get generator() { return t('code-generator'); },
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

/**
 * The checked part of a code: on a made track the generator version and the track's block,
 * then the header before its CRC, then the input's characters.
 * @param {Uint8Array} head @param {string} input @param {Uint8Array} [track] version byte and block
 */
function checkedBytes(head, input, track = new Uint8Array(0)) {
  const at = track.length + HEADER_BYTES - 4;
  const bytes = new Uint8Array(at + input.length);
  bytes.set(track);
  bytes.set(head.subarray(0, HEADER_BYTES - 4), track.length);
  for (let i = 0; i < input.length; i++) bytes[at + i] = input.charCodeAt(i) & 255;
  return bytes;
}

/** @template T @param {readonly T[]} list @param {T} v */
const indexIn = (list, v) => list.indexOf(v);

/**
 * A made track's block: the word's length in bytes, its four choices in one byte, the word in
 * UTF-8, and zeros to a whole group of three.
 * @param {import('./generate.js').MadeRecipe} m
 */
function trackBlock(m) {
  const word = new TextEncoder().encode(m.word);
  const choices = ((indexIn(CHOICES.theme, m.theme) * 3 + indexIn(CHOICES.length, m.length)) * 3 +
    indexIn(CHOICES.twist, m.twist)) * 3 + indexIn(CHOICES.hills, m.hills);
  const block = new Uint8Array(Math.ceil((2 + word.length) / 3) * 3);
  block[0] = word.length;
  block[1] = choices;
  block.set(word, 2);
  return block;
}

/**
 * The recipe of a block read back, or null when it is no block this game writes.
 * @param {Uint8Array} block @param {number} v generator version
 * @returns {import('./generate.js').MadeRecipe | null}
 */
function recipeOfBlock(block, v) {
  const n = block[0];
  let c = block[1];
  if (block.length !== Math.ceil((2 + n) / 3) * 3 || c >= CHOICES.theme.length * 27) return null;
  for (let i = 2 + n; i < block.length; i++) if (block[i] !== 0) return null;
  let word;
  try {
    word = new TextDecoder('utf-8', { fatal: true }).decode(block.subarray(2, 2 + n));
  } catch {
    return null;
  }
  const hills = CHOICES.hills[c % 3];
  c = Math.floor(c / 3);
  const twist = CHOICES.twist[c % 3];
  c = Math.floor(c / 3);
  const length = CHOICES.length[c % 3];
  const theme = CHOICES.theme[Math.floor(c / 3)];
  return { v, word, theme, length, twist, hills };
}

const LINE_FIELDS = /** @type {const} */ (['pdist', 'x', 'speed', 'nitro', 'cd']);

/**
 * The challenge code of a ghost: "KD1-", then the header in base 64, then the packed input. A
 * lap on a made track: "KD1" and the generator version, "-", the track's block and the header
 * in base 64, then the packed input.
 * @param {Ghost} g
 */
export function encodeChallenge(g) {
  const head = new Uint8Array(HEADER_BYTES);
  const view = new DataView(head.buffer);
  view.setUint8(0, g.made ? MADE_TRACK : g.track);
  view.setUint8(1, g.car);
  view.setUint16(2, g.steps);
  LINE_FIELDS.forEach((f, i) => view.setFloat64(4 + 8 * i, g.line[f]));
  if (!g.made) {
    view.setUint32(HEADER_BYTES - 4, crc32(checkedBytes(head, g.input)));
    return CODE_HEAD + CODE_VERSION + '-' + toBase64(head) + g.input;
  }
  const block = trackBlock(g.made);
  view.setUint32(HEADER_BYTES - 4, crc32(checkedBytes(head, g.input, Uint8Array.of(g.made.v, ...block))));
  return CODE_HEAD + CODE_VERSION + g.made.v + '-' + toBase64(block) + toBase64(head) + g.input;
}

/** @typedef {{ok: true, ghost: Ghost} | {ok: false, error: string}} CodeReading */

/** @param {keyof typeof CODE_MESSAGES} why @returns {CodeReading} */
const refuse = (why) => ({ ok: false, error: CODE_MESSAGES[why] });

/** Where a code may start in pasted text: "KD", a version, "-". */
const CODE_START = /KD(\d{1,6})-/g;
/** A code's characters, with the spaces and line breaks a chat program may put inside it. */
const CODE_RUN = /[A-Za-z0-9_\s-]*/y;
/** More starts than this in one paste is no friend's message but a list of codes. */
const MAX_STARTS = 8;

/**
 * Reads a pasted challenge code. The text may hold more than the code, as a chat message
 * does ("Beat this! KD1-... :)", quotes around it, line breaks inside it): the one code in it
 * is found and read; text with no code, or with two different codes, is refused, saying
 * which. The code is only ever read as data.
 * @param {unknown} text
 * @returns {CodeReading}
 */
export function decodeChallenge(text) {
  if (typeof text !== 'string') return refuse('empty');
  if (text.length > 4 * MAX_CODE_LENGTH) return refuse('tooLong');
  if (text.trim() === '') return refuse('empty');
  const starts = [...text.matchAll(CODE_START)];
  if (starts.length === 0) return text.replace(/\s+/g, '').length > MAX_CODE_LENGTH ? refuse('tooLong') : refuse('notCode');
  if (starts.length > MAX_STARTS) return refuse('two');
  /** @type {CodeReading | null} */
  let found = null;
  let foundCode = '';
  /** @type {CodeReading | null} */
  let firstRefusal = null;
  for (const m of starts) {
    const got = readCodeAt(text, /** @type {number} */ (m.index), m[0].length, m[1]);
    if (!got.reading.ok) {
      firstRefusal ??= got.reading;
      continue;
    }
    // The same code twice (pasted twice, or quoted in a reply) is still the one code.
    if (found && got.code !== foundCode) return refuse('two');
    found ??= got.reading;
    foundCode = got.code;
  }
  return found ?? /** @type {CodeReading} */ (firstRefusal);
}

/**
 * Reads the code that starts at `at` in pasted text, its prefix `prefixLength` characters
 * long with version digits `digits`. After the prefix come the code's characters, possibly
 * broken by spaces and line breaks, and possibly followed by words of the message: the
 * longest run of whole pieces that reads as a code is the code, tried from the longest down
 * so that a code broken over lines is read whole.
 * @param {string} text @param {number} at @param {number} prefixLength @param {string} digits
 * @returns {{ reading: CodeReading, code: string }}
 */
function readCodeAt(text, at, prefixLength, digits) {
  const prefix = text.slice(at, at + prefixLength);
  const made = madeDigits(digits);
  if (!made && Number(digits) !== CODE_VERSION) return { reading: refuse('version'), code: '' };
  if (made && !knownVersion(Number(digits[1]))) return { reading: refuse('generator'), code: '' };
  CODE_RUN.lastIndex = at + prefixLength;
  const run = /** @type {RegExpExecArray} */ (CODE_RUN.exec(text))[0];
  const pieces = run.split(/\s+/).filter((p) => p !== '');
  /** @type {CodeReading | null} */
  let longest = null;
  let body = pieces.join('');
  for (let n = pieces.length; n >= 1; n--) {
    if (n < pieces.length) body = body.slice(0, body.length - pieces[n].length);
    if (prefix.length + body.length > MAX_CODE_LENGTH) continue;
    const reading = readCode(digits, body);
    if (reading.ok) return { reading, code: prefix + body };
    longest ??= reading;
  }
  return { reading: longest ?? refuse(pieces.length ? 'tooLong' : 'damaged'), code: '' };
}

/** KD1: a catalog track; KD11 to KD19: a made track, of generator version 1 to 9. @param {string} digits */
const madeDigits = (digits) => /^1[1-9]$/.test(digits);

/**
 * Reads one code of a known version without its prefix: the version digits and the body, spaces removed.
 * @param {string} digits @param {string} body
 * @returns {CodeReading}
 */
function readCode(digits, body) {
  const made = madeDigits(digits);
  const v = made ? Number(digits[1]) : 0;
  /** @type {import('./generate.js').MadeRecipe | null} */
  let recipe = null;
  let track = new Uint8Array(0);
  if (made) {
    // The block's first group says how long the block is: its groups of three bytes, four characters each.
    const first = body.length >= 4 ? fromBase64(body.slice(0, 4)) : null;
    if (!first) return refuse('damaged');
    const chars = Math.ceil((2 + first[0]) / 3) * 4;
    const block = body.length >= chars ? fromBase64(body.slice(0, chars)) : null;
    if (!block) return refuse('damaged');
    recipe = recipeOfBlock(block, v);
    if (!recipe) return refuse('damaged');
    track = Uint8Array.of(v, ...block);
    body = body.slice(chars);
  }
  if (body.length <= HEADER_CHARS) return refuse('damaged');
  const head = fromBase64(body.slice(0, HEADER_CHARS));
  if (!head) return refuse('damaged');
  const input = body.slice(HEADER_CHARS);
  const view = new DataView(head.buffer);
  if (view.getUint32(HEADER_BYTES - 4) !== crc32(checkedBytes(head, input, track))) return refuse('damaged');
  if (made && view.getUint8(0) !== MADE_TRACK) return refuse('damaged');
  /** @type {Record<string, number>} */
  const line = {};
  LINE_FIELDS.forEach((f, i) => {
    line[f] = view.getFloat64(4 + 8 * i);
  });
  const fields = { car: view.getUint8(1), steps: view.getUint16(2), line, input };
  const ghost = repairGhost(recipe ? { track: -1, ...fields, made: recipe } : { track: view.getUint8(0), ...fields });
  if (!ghost) return refuse('damaged');
  return { ok: true, ghost };
}
