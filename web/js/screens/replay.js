// Watching a replay: the controls over the race drawn on the stage. Play and pause, a step back
// and forth while paused, five speeds, the timeline, the camera and the car it follows, hiding
// everything for a clean picture, and photo mode (the camera moved a little, the picture taken
// at the stage's size). Keys: Space pauses, the arrows step (paused) or jump two seconds,
// [ and ] change the speed, C the camera, F the car, H hides, P takes a photo, Escape leaves;
// pads and touch press the buttons themselves. Also "Watch Replay" on every results screen.

import { $, on, clicked, announce } from '../dom.js';
import { show } from '../router.js';
import { fmtTime } from '../hud.js';
import { STEP } from '../road.js';
import { session, leaveReplay } from '../play/session.js';
import { openReplay, replayMode, SPEEDS, CAMERAS, CAMERA_NAMES, nudged, followedName } from '../play/replay.js';
import { trackOf } from '../replays.js';
import { trackTitle } from './cards.js';
import { pictureName, takePicture } from '../picture.js';
import { t } from '../i18n.js';

/** @typedef {import('../play/replay.js').ReplayControls} ReplayControls */
/** @typedef {import('../replays.js').Replay} Replay */

/** @type {import('../router.js').Shell} */
let shell = null;
/** The replay mode in play, while this screen is up. @type {ReturnType<typeof replayMode> | null} */
let mode = null;
let photo = false;
/** @type {number | undefined} */
let ticker;

/** @returns {ReplayControls | null} */
const ctl = () => mode?.controls ?? null;

/**
 * Puts a replay in play and opens its controls; what it was opened from comes back after it.
 * @param {unknown} value the replay as stored or read from a file
 * @param {string} exitTo the screen to go back to
 * @returns {string} '' when it plays, else why not
 */
export function watchReplay(value, exitTo) {
  const opened = openReplay(value);
  if (opened.ok === false) return opened.message;
  mode = replayMode(opened.replayer, exitTo);
  shell.run(mode);
  return '';
}

/** The controls as the replay stands now: the clock, the timeline, the pressed buttons. */
function refresh() {
  const c = ctl();
  if (!c) return;
  const rp = c.replayer;
  const seek = /** @type {HTMLInputElement} */ ($('rp-seek'));
  const at = fmtTime(rp.at * STEP);
  $('rp-time').textContent = `${at} / ${fmtTime(rp.steps * STEP)}`;
  if (document.activeElement !== seek) seek.value = String(rp.at);
  seek.setAttribute('aria-valuetext', at);
  // The glyph is what shows; the name, what is read (a name that holds the glyph's letters, "II").
  $('rp-play-glyph').textContent = c.paused ? '\u25b6' : 'II';
  $('rp-play-name').textContent = c.paused ? t('replay-play') : t('ui-pause');
  /** @type {HTMLButtonElement} */ ($('b-rp-back')).disabled = !c.paused;
  /** @type {HTMLButtonElement} */ ($('b-rp-fwd')).disabled = !c.paused;
  for (const b of document.querySelectorAll('#s-replay .rp-speed')) {
    b.setAttribute('aria-pressed', String(Number(/** @type {HTMLElement} */ (b).dataset.speed) === c.speed));
  }
  const cam = CAMERA_NAMES[c.camera];
  $('b-rp-camera').textContent = cam;
  $('b-rp-camera').setAttribute('aria-label', t('replay-camera-said', { camera: cam }));
  const who = followedName(c);
  $('b-rp-follow').textContent = who;
  $('b-rp-follow').setAttribute('aria-label', t('replay-following-said', { who }));
  $('rp-what').textContent = t('replay-what', { track: trackTitle(rp.replay.track), speed: SPEEDS[c.speed] });
}

/** Hides the display and the controls for a clean picture, or brings them back. @param {boolean} on */
function setClean(on) {
  const c = ctl();
  if (!c) return;
  c.clean = on;
  $('rp-bar').classList.toggle('hidden', on || photo);
  if (!on && !photo) $('b-rp-hide').focus();
}

/** Photo mode: paused, everything hidden but a short line of its keys. @param {boolean} on */
function setPhoto(on) {
  const c = ctl();
  if (!c) return;
  photo = on;
  if (on) c.paused = true;
  else c.nudge = { back: 0, up: 0, side: 0 };
  c.clean = on;
  $('rp-bar').classList.toggle('hidden', on);
  $('rp-photo').classList.toggle('hidden', !on);
  (on ? $('b-rp-shoot') : $('b-rp-photo')).focus();
  refresh();
}

/** Moves the photo camera a little, within its limits. @param {'back' | 'up' | 'side'} what @param {number} by */
function nudge(what, by) {
  const c = ctl();
  if (c && photo) nudged(c.nudge, what, by);
}

/** Takes the picture at the stage's full size and hands it over. */
async function shoot() {
  const c = ctl();
  if (!c || !mode) return;
  const picture = mode;
  const said = await takePicture((pc) => picture.drawPicture(pc), pictureName(trackOf(c.replayer.replay), c.replayer.at));
  $('rp-note').textContent = said;
  announce(said);
}

/** Steps once while paused. @param {number} by */
function stepBy(by) {
  const c = ctl();
  if (!c) return;
  c.paused = true;
  c.replayer.seek(c.replayer.at + by);
  refresh();
}

/** Leaves the replay: what was in play before comes back. */
function leave() {
  if (photo) {
    setPhoto(false);
    return;
  }
  const c = ctl();
  const to = c?.exitTo ?? 'menu';
  mode = null;
  if (!leaveReplay()) shell.attract();
  show(to);
}

/** The last race's replay, for its results screen's button. @param {string} from */
function watchLast(from) {
  const r = session.replay;
  if (!r) {
    announce(t('replay-too-long'));
    return;
  }
  const why = watchReplay(r, from);
  if (why) announce(why);
}

/** @type {import('../router.js').Screen} */
export const replay = {
  id: 'replay',
  init(sh) {
    shell = sh;
    on('b-r-replay', clicked(() => watchLast('results')));
    on('b-tr-replay', clicked(() => watchLast('tresults')));
    on('b-cr-replay', clicked(() => watchLast('cresults')));
    on('b-rp-play', clicked(() => {
      const c = ctl();
      if (!c) return;
      // At the end, play starts it again from the start.
      if (c.paused && c.replayer.at >= c.replayer.steps) c.replayer.seek(0);
      c.paused = !c.paused;
      refresh();
    }));
    on('b-rp-back', clicked(() => stepBy(-1)));
    on('b-rp-fwd', clicked(() => stepBy(1)));
    for (const b of document.querySelectorAll('#s-replay .rp-speed')) {
      b.addEventListener('click', clicked(() => {
        const c = ctl();
        if (c) c.speed = Number(/** @type {HTMLElement} */ (b).dataset.speed);
        refresh();
      }));
    }
    on('b-rp-camera', clicked(() => {
      const c = ctl();
      if (c) c.camera = CAMERAS[(CAMERAS.indexOf(c.camera) + 1) % CAMERAS.length];
      refresh();
    }));
    on('b-rp-follow', clicked(() => {
      const c = ctl();
      if (c) c.follow = (c.follow + 1) % c.cars.length;
      refresh();
    }));
    on('b-rp-hide', clicked(() => setClean(true)));
    on('b-rp-photo', clicked(() => setPhoto(true)));
    on('b-rp-shoot', clicked(() => void shoot()));
    on('b-rp-photo-done', clicked(() => setPhoto(false)));
    on('b-rp-exit', clicked(leave));
    const seek = /** @type {HTMLInputElement} */ ($('rp-seek'));
    seek.addEventListener('input', () => {
      const c = ctl();
      if (!c) return;
      c.replayer.seek(Number(seek.value));
      refresh();
    });
    // A tap on the clean picture brings the controls back.
    $('s-replay').addEventListener('pointerdown', (e) => {
      if (ctl()?.clean && !photo && e.target === $('s-replay')) setClean(false);
    });
  },
  open() {
    const c = ctl();
    if (!c) return;
    photo = false;
    $('rp-photo').classList.add('hidden');
    $('rp-bar').classList.remove('hidden');
    $('rp-note').textContent = '';
    const seek = /** @type {HTMLInputElement} */ ($('rp-seek'));
    seek.max = String(c.replayer.steps);
    refresh();
    clearInterval(ticker);
    ticker = setInterval(refresh, 100);
  },
  close() {
    clearInterval(ticker);
  },
  back() {
    leave();
  },
  key(e) {
    const c = ctl();
    if (!c || e.altKey || e.ctrlKey || e.metaKey) return false;
    if (c.clean && !photo) {
      setClean(false);
      return true;
    }
    const code = e.code;
    if (photo) {
      /** @type {Record<string, [('back' | 'up' | 'side'), number]>} */
      const moves = { ArrowLeft: ['side', -0.1], ArrowRight: ['side', 0.1], ArrowUp: ['up', 100], ArrowDown: ['up', -100], KeyW: ['back', -150], KeyS: ['back', 150] };
      if (moves[code]) {
        nudge(...moves[code]);
        e.preventDefault();
        return true;
      }
      if (code === 'Enter' || code === 'Space') {
        e.preventDefault();
        if (!e.repeat) void shoot();
        return true;
      }
      if (code === 'Escape') {
        setPhoto(false);
        return true;
      }
      return false;
    }
    // A focused control's own keys stay its own: the timeline's arrows, a button's Enter.
    const onSeek = document.activeElement === $('rp-seek');
    let done = true;
    if (code === 'Space' || code === 'KeyK') $('b-rp-play').click();
    else if ((code === 'ArrowLeft' || code === 'ArrowRight') && !onSeek) {
      const by = code === 'ArrowLeft' ? -1 : 1;
      if (c.paused) stepBy(by);
      else c.replayer.seek(c.replayer.at + by * 120);
    } else if (code === 'BracketLeft' || code === 'Minus') c.speed = Math.max(0, c.speed - 1);
    else if (code === 'BracketRight' || code === 'Equal') c.speed = Math.min(SPEEDS.length - 1, c.speed + 1);
    else if (code === 'KeyC') $('b-rp-camera').click();
    else if (code === 'KeyF') $('b-rp-follow').click();
    else if (code === 'KeyH') setClean(true);
    else if (code === 'KeyP') setPhoto(true);
    else if (code === 'Escape' && !e.repeat) leave();
    else done = false;
    if (done) {
      e.preventDefault();
      refresh();
    }
    return done;
  },
};
