// Small helpers that several modules share: tests and clamps of untrusted stored values.
// Nothing here touches the document.

/**
 * Whether v is a plain record (an object that is not null and not a list).
 * @param {unknown} v @returns {v is Record<string, any>}
 */
export const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

/** Whether v is a finite number. @param {unknown} v @returns {v is number} */
export const isNum = (v) => typeof v === 'number' && Number.isFinite(v);

/**
 * Whether v is a whole number in [lo, hi], exactly as stored (no rounding).
 * @param {unknown} v @param {number} lo @param {number} hi
 */
export const isWholeIn = (v, lo, hi) => Number.isInteger(v) && /** @type {number} */ (v) >= lo && /** @type {number} */ (v) <= hi;

/**
 * A whole number in [lo, hi]: numbers are rounded and clamped; anything else gives def.
 * @param {unknown} v @param {number} lo @param {number} hi @param {number} def
 */
export function wholeIn(v, lo, hi, def) {
  if (!isNum(v)) return def;
  return Math.min(hi, Math.max(lo, Math.floor(v + 0.5)));
}

/**
 * A list of exactly n entries, each fixed by fix; a missing or unusable list gives n defaults.
 * @template T
 * @param {unknown} v @param {number} n @param {(x: unknown, i: number) => T} fix
 * @returns {T[]}
 */
export function listOf(v, n, fix) {
  const src = Array.isArray(v) ? v : [];
  const out = [];
  for (let i = 0; i < n; i++) out.push(fix(src[i], i));
  return out;
}
