// Players' display names: 3 to 16 letters, digits, spaces, '-' or '_', checked against a
// maintained word filter (obscenity's English set, which also sees through look-alike
// letters and digits). A name is only ever data: the board sends it as JSON text, never
// markup, and the game shows it as text.
import { RegExpMatcher, englishDataset, englishRecommendedTransformers } from 'obscenity';

const SHAPE = /^[\p{L}\p{N} _-]{3,16}$/u;
const matcher = new RegExpMatcher({ ...englishDataset.build(), ...englishRecommendedTransformers });

export const NAME_MESSAGES = {
  shape: 'A name is 3 to 16 letters, digits, spaces, - or _.',
  rude: 'That name is not allowed on the board. Choose another.',
};

/**
 * A name as kept (normal form, no spaces at its ends or twice in a row), or why it is refused.
 * @param {unknown} raw
 * @returns {{ ok: true, name: string } | { ok: false, error: 'name', message: string }}
 */
export function checkName(raw) {
  if (typeof raw !== 'string') return { ok: false, error: 'name', message: NAME_MESSAGES.shape };
  const name = raw.normalize('NFC').trim().replace(/ {2,}/g, ' ');
  if (!SHAPE.test(name)) return { ok: false, error: 'name', message: NAME_MESSAGES.shape };
  // Spelled out with gaps or joined up, it is the same word.
  if (matcher.hasMatch(name) || matcher.hasMatch(name.replace(/[ _-]/g, ''))) {
    return { ok: false, error: 'name', message: NAME_MESSAGES.rude };
  }
  return { ok: true, name };
}

/** The neutral name a player has before choosing one, or after a moderator renames them. @param {number | bigint} id */
export const neutralName = (id) => 'Driver ' + id;
