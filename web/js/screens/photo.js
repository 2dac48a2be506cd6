// Photo mode from a paused race: the pause menu and the display gone, the camera moved a little
// (back and forth, up and down, sideways) from behind the player's car, and the picture taken
// at the stage's full size. The arrows and W / S move the camera, Enter takes the picture,
// Escape goes back to the pause menu; a pad or a finger presses the buttons, which do the same.

import { $, on, clicked, announce } from '../dom.js';
import { show } from '../router.js';
import { STEP } from '../road.js';
import { RaceView } from '../render.js';
import { trackName } from '../generate.js';
import { session, showPicture, W, H } from '../play/session.js';
import { CameraCar, nudged } from '../play/replay.js';
import { pictureName, takePicture } from '../picture.js';

/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */

/** Photo mode's move of the camera while the screen is up. */
const nudge = { back: 0, up: 0, side: 0 };
/** How the race is drawn while the screen is up. @type {((ctx: Ctx) => void) | null} */
let draw = null;

/** What each key and button moves, and by how much a press. @type {Record<string, [('back' | 'up' | 'side'), number]>} */
const MOVES = {
  ArrowLeft: ['side', -0.1], ArrowRight: ['side', 0.1], ArrowUp: ['up', 100], ArrowDown: ['up', -100],
  KeyW: ['back', -150], KeyS: ['back', 150],
};
const BUTTONS = /** @type {Record<string, string>} */ ({
  'b-ph-left': 'ArrowLeft', 'b-ph-right': 'ArrowRight', 'b-ph-up': 'ArrowUp', 'b-ph-down': 'ArrowDown',
  'b-ph-closer': 'KeyW', 'b-ph-farther': 'KeyS',
});

/**
 * The paused race without its display: as raced while the camera has not moved (the mode's own
 * picture, a shared screen's halves too), else from a camera behind the first player's car.
 */
function pictureOf() {
  const mode = session.mode;
  if (!mode) return null;
  const race = mode.race;
  const cam = new CameraCar(race);
  const view = new RaceView(race, /** @type {any} */ (cam));
  view.self = false;
  const followed = { name: 'You', player: race.players[0], rival: null };
  return (/** @type {Ctx} */ ctx) => {
    if (!nudge.back && !nudge.up && !nudge.side) {
      mode.draw(ctx, 0, 0, false);
      return;
    }
    view.lift = cam.aim(followed, 'behind', nudge);
    view.draw(ctx, 0, 0, W, H, 0);
  };
}

async function shoot() {
  const mode = session.mode;
  if (!mode || !draw) return;
  const said = await takePicture(draw, pictureName(trackName(mode.track), mode.race.time / STEP));
  $('ph-note').textContent = said;
  announce(said);
}

/** @type {import('../router.js').Screen} */
export const photo = {
  id: 'photo',
  init() {
    on('b-pause-photo', clicked(() => show('photo')));
    on('b-ph-shoot', clicked(() => void shoot()));
    for (const [id, code] of Object.entries(BUTTONS)) on(id, clicked(() => nudged(nudge, ...MOVES[code])));
  },
  open() {
    nudge.back = nudge.up = nudge.side = 0;
    $('ph-note').textContent = '';
    draw = pictureOf();
    showPicture(draw);
    // Nothing over the picture but this screen's own line: the race's pause button goes too.
    $('s-hud').classList.remove('show');
  },
  close() {
    draw = null;
    showPicture(null);
  },
  back() {
    show('back');
  },
  key(e) {
    if (e.altKey || e.ctrlKey || e.metaKey) return false;
    const move = MOVES[e.code];
    if (move) {
      nudged(nudge, ...move);
      e.preventDefault();
      return true;
    }
    // Enter takes the picture, unless it is pressing another of the screen's buttons.
    const focused = document.activeElement;
    const onOther = focused instanceof HTMLButtonElement && focused.id !== 'b-ph-shoot' && $('s-photo').contains(focused);
    if (e.code === 'Enter' && !onOther) {
      e.preventDefault();
      if (!e.repeat) void shoot();
      return true;
    }
    if (e.code === 'Escape') {
      show('back');
      return true;
    }
    return false;
  },
};
