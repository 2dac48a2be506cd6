// The page's own texts in the language in use: every element with `data-l10n` takes its
// message (its text, and the attributes the message has: aria-label, placeholder, title),
// and the document says its language and direction. The page is written in English, so an
// English start changes no text; a change of language fills it all at once.
//
// A message may hold the few inline tags the page's texts use (<b>, <br>, <small>). They are
// never read as markup: each is made here as an element of that name, with the class the
// English page gave the same tag, and the words go in as text.

import { t, tAttr, attrNames, hasText, language, direction } from './i18n.js';

/** Arrow glyphs and their mirror images. @type {Record<string, string>} */
const MIRRORED = { '◀': '▶', '▶': '◀' };

/** The inline tags a message may use, and the classes the page's English gave each, in order. */
const INLINE = /<(\/?)(b|br|small)>/g;
/** @type {WeakMap<Element, string[][]>} the page's classes of each element's b and small tags */
const classesOf = new WeakMap();

/**
 * Fills one element's text from a message that has inline tags.
 * @param {HTMLElement} el @param {string} text
 */
function fillInline(el, text) {
  let kept = classesOf.get(el);
  if (!kept) {
    kept = [[...el.querySelectorAll('b')].map((b) => b.className), [...el.querySelectorAll('small')].map((s) => s.className)];
    classesOf.set(el, kept);
  }
  const used = [0, 0];
  /** @type {(Node)[]} */
  const out = [];
  /** @type {HTMLElement | null} */
  let open = null;
  let at = 0;
  const words = (/** @type {string} */ s) => {
    if (!s) return;
    if (open) open.append(s);
    else out.push(document.createTextNode(s));
  };
  // Tags and the text that has "<" in it otherwise: the rest of the text stays text, whatever it holds.
  const source = text.replace(/<b class="[^"]*">/g, '<b>');
  for (const m of source.matchAll(INLINE)) {
    words(source.slice(at, m.index));
    at = m.index + m[0].length;
    const [, closing, tag] = m;
    if (tag === 'br') out.push(document.createElement('br'));
    else if (!closing && !open) {
      open = document.createElement(tag);
      const k = tag === 'b' ? 0 : 1;
      const cls = kept[k][used[k]++];
      if (cls) open.className = cls;
    } else if (closing && open) {
      out.push(open);
      open = null;
    }
  }
  words(source.slice(at));
  if (open) out.push(open);
  el.replaceChildren(...out);
}

/**
 * Fills every marked element under root with its message in the language in use.
 * @param {ParentNode} root
 */
export function fillPage(root = document) {
  for (const node of root.querySelectorAll('[data-l10n]')) {
    const el = /** @type {HTMLElement} */ (node);
    const id = el.dataset.l10n;
    const text = t(id);
    // A message the catalog in use lacks keeps the element's text as it was (the page's
    // English, or the last language's) until the English asked for in its place comes in.
    if (hasText(id)) {
      if (/<(b|br|small)\b/.test(text)) fillInline(el, text);
      else el.textContent = text;
    }
    for (const a of attrNames(id)) {
      const said = tAttr(id, a);
      if (said !== null) el.setAttribute(a, said);
    }
  }
  const html = document.documentElement;
  html.lang = language();
  html.dir = direction();
  // The arrows that step through cars and tracks point the way the page reads: "the one
  // before" is on the right in Hebrew, and points there.
  for (const node of root.querySelectorAll('button.arrow')) {
    const el = /** @type {HTMLElement} */ (node);
    el.dataset.glyph ??= el.textContent ?? '';
    const g = el.dataset.glyph;
    el.textContent = html.dir === 'rtl' ? (MIRRORED[g] ?? g) : g;
  }
  // The switches' words are drawn by the style sheet: as CSS strings (the catalog's own texts).
  if (hasText('toggle-on')) html.style.setProperty('--t-on', JSON.stringify(t('toggle-on')));
  if (hasText('toggle-off')) html.style.setProperty('--t-off', JSON.stringify(t('toggle-off')));
}
