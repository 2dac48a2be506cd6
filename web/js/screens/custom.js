// The custom-track screen: a word typed (or drawn at random) and four choices make a track,
// previewed as its track card (picture, name, best times) and its outline from above;
// then raced against rivals at the selected difficulty, or driven in a time trial against the
// ghost of its best lap. Opened from the menu's card of the day, the same screen shows the
// track of the day, whose word and choices are the day's.
//
// The word is the player's own text: it is only ever put on the page as text.

import { Sound } from '../audio.js';
import { buildTrack } from '../levels.js';
import { LEVELS } from '../catalog.js';
import { fmtTime } from '../hud.js';
import { CHOICES, makeRecipe, madeLevel, dayRecipe, dayOf, lapSeconds, WORD_MAX, cleanWord } from '../generate.js';
import { madeEntry, dayEntry, entryOf, lapOf } from '../made.js';
import { fmtSteps } from '../trial.js';
import { encodeChallenge } from '../codes.js';
import { drawOutline, drawProfile } from '../outline.js';
import { getSave, writeSave } from '../store.js';
import { $ } from '../dom.js';
import { t, language } from '../i18n.js';
import { show } from '../router.js';
import { copyCode } from './copy-code.js';
import { trackCard, trackTitle } from './cards.js';
import { openBoard } from './board.js';
import { offerTrack, twoCanPlay } from './couple.js';

/** @typedef {import('../generate.js').MadeRecipe} MadeRecipe */

/** The hills as a line of words says them ("Mountains", never "Mountains hills"), and read aloud after the climbs. @param {string} hills @param {boolean} [aloud] */
const hillsSaid = (hills, aloud = false) => t(`custom-hills-said-${hills}${aloud ? '-aloud' : ''}`);
/** What a choice is called on the screen, in the language in use. @param {string} group @param {string} value */
const choiceName = (group, value) => t(`custom-${group}-${value}`);
/** The choices' groups, and the message naming each. */
const GROUPS = /** @type {const} */ ([['theme', 'custom-theme'], ['length', 'custom-length'], ['twist', 'custom-bends'], ['hills', 'custom-hills']]);
/** Syllables of the random words. */
const SYLLABLES = ['ka', 'lo', 'mi', 'ren', 'zu', 'ta', 'vi', 'dor', 'shi', 'pel', 'gra', 'nu', 'bo', 'fe', 'quin', 'sar', 'ox', 'el', 'ju', 'ran'];
/** Recent tracks shown to pick again. */
const RECENT = 5;
/** Typing settles this long before the preview is painted again (milliseconds). */
const SETTLE = 180;
/** Height of the climbs' strip at the foot of the preview's map, in its pixels. */
const PROFILE_H = 40;

/** @type {import('../router.js').Shell} */
let shell = null;
/** The choices picked, by group. @type {Record<string, string>} */
const picked = { theme: 'word', length: 'medium', twist: 'twisty', hills: 'rolling' };
/** @type {string | null} the day shown, or null for a track of the player's own */
let day = null;
/** @type {string | null} the day the next opening shows */
let pendingDay = null;
/** Where Back goes. */
/** @type {ReturnType<typeof setTimeout> | undefined} */
let settleTimer;

/** The track the screen shows now, or null while the word is empty. @returns {MadeRecipe | null} */
export function currentRecipe() {
  if (day) return dayRecipe(day);
  return makeRecipe(/** @type {HTMLInputElement} */ ($('cu-word')).value, /** @type {any} */ (picked));
}

/** A word of two or three syllables from the platform's random numbers. */
export function randomWord() {
  const n = Math.random() < 0.5 ? 2 : 3;
  let w = '';
  for (let i = 0; i < n; i++) w += SYLLABLES[Math.floor(Math.random() * SYLLABLES.length)];
  return w;
}

/** The choice rows, made once: a labelled group of buttons for each choice. */
function makeChoices() {
  const box = $('cu-choices');
  for (const [group, title] of GROUPS) {
    const row = document.createElement('div');
    row.className = 'cu-row';
    const label = document.createElement('span');
    label.className = 'cu-label';
    label.id = 'cu-l-' + group;
    label.textContent = t(title);
    const buttons = document.createElement('div');
    buttons.className = 'pick';
    buttons.setAttribute('role', 'group');
    buttons.setAttribute('aria-labelledby', label.id);
    for (const value of CHOICES[group]) {
      const b = document.createElement('button');
      b.dataset.group = group;
      b.dataset.value = value;
      b.textContent = choiceName(group, value);
      b.addEventListener('click', () => {
        Sound.click();
        picked[group] = value;
        syncChoices();
        refresh(true);
      });
      buttons.append(b);
    }
    row.append(label, buttons);
    box.append(row);
  }
}

/** The choice buttons show the picked ones. */
function syncChoices() {
  for (const b of document.querySelectorAll('#cu-choices button')) {
    const el = /** @type {HTMLElement} */ (b);
    const on = picked[/** @type {string} */ (el.dataset.group)] === el.dataset.value;
    el.classList.toggle('on', on);
    el.setAttribute('aria-pressed', String(on));
  }
}

/** The difficulty buttons show the selected difficulty, the one races start at. */
function syncLevel() {
  const diff = getSave().diff;
  for (const b of document.querySelectorAll('#cu-diff button')) {
    const on = Number(/** @type {HTMLElement} */ (b).dataset.level) === diff;
    b.classList.toggle('on', on);
    b.setAttribute('aria-pressed', String(on));
  }
}

/** The recent tracks as buttons that bring back their word and choices. */
function fillRecent() {
  const box = $('cu-recent');
  box.replaceChildren();
  const recent = (getSave().made ?? []).slice(0, RECENT);
  box.classList.toggle('hidden', day !== null || recent.length === 0);
  // Who has tracks to pick again knows what a word does: the chips take the hint's place.
  $('cu-hint').classList.toggle('hidden', day !== null || recent.length > 0);
  if (day !== null || recent.length === 0) return;
  const title = document.createElement('span');
  title.className = 'cu-label';
  title.textContent = t('custom-recent');
  box.append(title);
  for (const e of recent) {
    const b = document.createElement('button');
    b.className = 'cu-chip';
    // One word makes a road for every set of choices: the chip says which it brings back.
    const word = document.createElement('span');
    word.textContent = e.track.word;
    const choices = document.createElement('small');
    choices.textContent = choicesText(e.track);
    b.append(word, choices);
    b.title = `${madeLevel(e.track).name}: ${choicesText(e.track)}`;
    b.addEventListener('click', () => {
      Sound.click();
      /** @type {HTMLInputElement} */ ($('cu-word')).value = e.track.word;
      for (const [group] of GROUPS) picked[group] = e.track[group];
      syncChoices();
      refresh(true);
    });
    box.append(b);
  }
}

/**
 * A made track's choices in a few words: its theme when it is not the word's own, then its
 * length, bends and hills. @param {MadeRecipe} r
 */
function choicesText(r) {
  const parts = [choiceName('length', r.length), choiceName('twist', r.twist), choiceName('hills', r.hills)];
  if (r.theme !== 'word') parts.unshift(choiceName('theme', r.theme));
  return parts.join(' · ');
}

/**
 * Keeps the word field to what a track counts: past WORD_MAX letters the text is cut where
 * the word ends, and the screen says so, rather than taking letters that change nothing.
 * @param {HTMLInputElement} field
 */
function keepToWord(field) {
  const text = field.value;
  if (Array.from(cleanWord(text)).length < WORD_MAX) {
    cutNote = '';
    return;
  }
  // The shortest start of the text that makes the whole word.
  const chars = Array.from(text);
  const whole = cleanWord(text);
  let n = 0;
  let kept = '';
  while (n < chars.length && cleanWord(kept) !== whole) kept += chars[n++];
  cutNote = n < chars.length && chars.slice(n).join('').trim() !== '' ? t('custom-word-cut', { max: WORD_MAX }) : '';
  if (kept !== text) field.value = kept;
}
/** What the screen says about the word having been cut, until it is typed again. */
let cutNote = '';

/** Paints the preview of a recipe: its track card, its outline, its lap and best times. @param {MadeRecipe | null} recipe */
function paintPreview(recipe) {
  const map = /** @type {HTMLCanvasElement} */ ($('cu-map'));
  const mc = map.getContext('2d');
  mc?.clearRect(0, 0, map.width, map.height);
  $('cu-code').classList.add('hidden');
  $('cu-msg').textContent = cutNote;
  for (const id of ['b-cu-race', 'b-cu-trial', 'b-cu-board', 'b-cu-couple']) /** @type {HTMLButtonElement} */ ($(id)).disabled = !recipe;
  if (!recipe) {
    const none = document.createElement('div');
    none.className = 'cu-none';
    none.textContent = t('custom-none');
    $('cu-card').replaceChildren(none);
    $('cu-info').textContent = t('custom-any-word', { max: WORD_MAX });
    $('b-cu-copy').classList.add('hidden');
    return;
  }
  const level = madeLevel(recipe);
  const sv = getSave();
  const best = entryOf(sv, recipe)?.best ?? 0;
  const lap = lapOf(sv, recipe);
  const card = trackCard(recipe, {
    picture: shell.thumb(recipe),
    best: t('custom-best', { time: fmtTime(best), lap: lap ? fmtSteps(lap.steps) : '--:--' }),
    onClick: () => $('b-cu-race').click(),
  });
  card.querySelector('.ln')?.classList.toggle('long', level.name.length > 18);
  $('cu-card').replaceChildren(card);
  const track = buildTrack(level);
  // From above, and under it the climbs of a lap from the start line on.
  if (mc) {
    drawOutline(mc, track, 0, 0, map.width, map.height - PROFILE_H);
    drawProfile(mc, track, 8, map.height - PROFILE_H, map.width - 16, PROFILE_H - 6);
  }
  map.setAttribute('aria-label', t('custom-from-above-climbs', { track: level.name, climbs: hillsSaid(recipe.hills, true) }));
  $('cu-info').textContent = t('custom-lap-about', { s: Math.round(lapSeconds(track)), like: LEVELS[level.like].name });
  $('b-cu-copy').classList.toggle('hidden', !lap);
}

/**
 * Paints the preview again: at once, or once typing settles.
 * @param {boolean} now
 */
function refresh(now) {
  clearTimeout(settleTimer);
  if (now) paintPreview(currentRecipe());
  else settleTimer = setTimeout(() => paintPreview(currentRecipe()), SETTLE);
}

/** The track to race, kept as the most recent made track (or the day's), or null. */
function trackToRace() {
  const recipe = currentRecipe();
  if (!recipe) return null;
  const sv = getSave();
  if (day) dayEntry(sv, day);
  else madeEntry(sv, recipe);
  writeSave();
  return recipe;
}

/** Shows the track of the day (today in UTC) the next time the screen opens, and opens it. */
export function openDay() {
  pendingDay = dayOf(Date.now());
  show('custom');
}

/** A day as the screen says it. @param {string} d YYYY-MM-DD @param {Intl.DateTimeFormatOptions} how */
const dayText = (d, how) => new Date(d + 'T12:00:00Z').toLocaleDateString(language() === 'en' ? 'en-GB' : language(), { ...how, timeZone: 'UTC' });

/** The day's words: which road it is, and the player's best on each of the last days. @param {string} d */
function fillDay(d) {
  const recipe = dayRecipe(d);
  const box = $('cu-day');
  box.replaceChildren();
  /** @param {string} text @param {string} [cls] */
  const line = (text, cls = '') => {
    const p = document.createElement('p');
    if (cls) p.className = cls;
    p.textContent = text;
    box.append(p);
  };
  line(t('day-today', { date: dayText(d, { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' }) }));
  line(t('day-recipe', { length: choiceName('length', recipe.length), twist: choiceName('twist', recipe.twist), hills: hillsSaid(recipe.hills) }));
  line(t('day-every-day'));
  const days = getSave().days ?? [];
  if (days.length === 0) return;
  line(t('day-last-days'), 'cu-days-title');
  const table = document.createElement('div');
  table.className = 'cu-days';
  for (const e of days) {
    const lap = e.ghost ? fmtSteps(e.ghost.steps) : '--:--';
    for (const text of [dayText(e.day, { weekday: 'short', day: 'numeric', month: 'short' }), madeLevel(dayRecipe(e.day)).name, fmtTime(e.best), lap]) {
      const cell = document.createElement('span');
      cell.textContent = text;
      table.append(cell);
    }
  }
  box.append(table);
}

/** Fills the screen as it opens: the day's track, or the player's own. */
/** @param {string} _from @param {boolean} returning */
function open(_from, returning) {
  // Coming back (after a race or a trial on it) the screen is as the player left it.
  if (!returning || pendingDay) day = pendingDay;
  pendingDay = null;
  $('cu-title').textContent = t(day ? 'day-title' : 'custom-title');
  $('cu-wordrow').classList.toggle('hidden', day !== null);
  $('cu-choices').classList.toggle('hidden', day !== null);
  $('cu-day').classList.toggle('hidden', day === null);
  if (day) fillDay(day);
  $('s-custom').dataset.first = day ? 'b-cu-race' : 'cu-word';
  cutNote = '';
  syncLevel();
  fillRecent();
  syncChoices();
  // Several players need a keyboard or pads; on a touch screen alone the button is not offered.
  $('b-cu-couple').classList.toggle('hidden', !twoCanPlay());
  paintPreview(currentRecipe());
  // Back on the screen, the keyboard or pad starts from the word (or the day's Race), never
  // from Random, where Enter would throw the word away.
  if (document.body.classList.contains('nav')) $(day ? 'b-cu-race' : 'cu-word').focus({ preventScroll: true });
}

/** @type {import('../router.js').Screen} */
export const custom = {
  id: 'custom',
  init(s) {
    shell = s;
    makeChoices();
    const field = /** @type {HTMLInputElement} */ ($('cu-word'));
    field.addEventListener('input', (e) => {
      // A word still being composed (an input method's) is cut once it is written.
      if (!(/** @type {InputEvent} */ (e).isComposing)) keepToWord(field);
      refresh(false);
    });
    field.addEventListener('compositionend', () => {
      keepToWord(field);
      refresh(false);
    });
    $('b-cu-random').addEventListener('click', () => {
      Sound.click();
      field.value = randomWord();
      cutNote = '';
      refresh(true);
    });
    // The difficulty is the one the track screen picks: the same setting in the save.
    for (const b of document.querySelectorAll('#cu-diff button')) {
      b.addEventListener('click', () => {
        const sv = getSave();
        const d = Number(/** @type {HTMLElement} */ (b).dataset.level);
        if (sv.diff === d) return;
        sv.diff = d;
        writeSave();
        Sound.click();
        syncLevel();
      });
    }
    $('b-cu-back').addEventListener('click', () => {
      Sound.click();
      // Back to where the screen was opened from: the menu's card of the day, or the track screen.
      show('back');
    });
    $('b-cu-race').addEventListener('click', () => {
      const recipe = trackToRace();
      if (!recipe) return;
      Sound.click();
      shell.startRace(recipe);
    });
    $('b-cu-trial').addEventListener('click', () => {
      const recipe = trackToRace();
      if (!recipe) return;
      Sound.click();
      shell.startTrial(recipe, null);
    });
    // The day's own board for the track of the day; a made track's board by its recipe.
    $('b-cu-board').addEventListener('click', () => {
      const recipe = currentRecipe();
      if (!recipe) return;
      Sound.click();
      if (day) openBoard(recipe, day);
      else openBoard(recipe);
    });
    // The same road for several players on one screen: the players' screen offers it first.
    $('b-cu-couple').addEventListener('click', () => {
      const recipe = currentRecipe();
      if (!recipe) return;
      Sound.click();
      offerTrack(recipe, day ? 'day-title' : 'custom-made-track');
      show('couple');
    });
    $('b-cu-copy').addEventListener('click', () => {
      Sound.click();
      const recipe = currentRecipe();
      const lap = recipe ? lapOf(getSave(), recipe) : null;
      if (!lap || !recipe) return;
      copyCode(encodeChallenge(lap), /** @type {HTMLInputElement} */ ($('cu-code')), $('cu-msg'),
        t('trial-copied-track', { track: trackTitle(recipe) }));
    });
  },
  open,
  relabel() {
    for (const [group, title] of GROUPS) $('cu-l-' + group).textContent = t(title);
    for (const b of document.querySelectorAll('#cu-choices [data-group]')) {
      const { group, value } = /** @type {HTMLElement} */ (b).dataset;
      b.textContent = choiceName(group ?? '', value ?? '');
    }
    if (!$('s-custom').classList.contains('show')) return;
    $('cu-title').textContent = t(day ? 'day-title' : 'custom-title');
    if (day) fillDay(day);
    fillRecent();
    paintPreview(currentRecipe());
  },
  close() {
    clearTimeout(settleTimer);
  },
  // Enter in the word field races the track, once it has a word.
  key(e) {
    if (e.target !== $('cu-word') || e.key !== 'Enter') return false;
    e.preventDefault();
    if (currentRecipe()) $('b-cu-race').click();
    return true;
  },
};
