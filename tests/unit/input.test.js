// The pure parts of the extra controls: the stick's dead zone and steering, reading a
// standard pad, button edges and the menu repeat, where the focus goes in a menu, and where
// the touch controls sit at phone and tablet sizes.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';

import {
  deadZone, steer, readPad, mergePads, pressedNow, idlePad, NavRepeat, PAD, DEAD_ZONE, REPEAT_DELAY, REPEAT_EVERY,
} from '../../web/js/input/pads.js';
import { touchLayout, stageBox, HUD_ZONES, TOUCH_KEYS } from '../../web/js/input/touch.js';
import { keys } from '../../web/js/input/keyboard.js';
import { input, drivingInput, seatPlayers } from '../../web/js/input/seats.js';
import { pickNext } from '../../web/js/nav.js';
import { DEFAULT_PAD } from '../../web/js/settings.js';

/** A standard pad at rest, with some buttons (index: value) and axes changed. */
function fakePad(buttons = {}, axes = [0, 0, 0, 0]) {
  const list = [];
  for (let i = 0; i < 17; i++) {
    const v = buttons[i] ?? 0;
    list.push({ pressed: v > 0, value: v });
  }
  return { buttons: list, axes };
}

test('the input modules import without a document and hold no input at rest', () => {
  assert.equal(typeof document, 'undefined');
  assert.deepEqual(
    { up: input.up, down: input.down, left: input.left, right: input.right, nitro: input.nitro },
    { up: false, down: false, left: false, right: false, nitro: false },
  );
});

describe('stick and steering', () => {
  test('the dead zone swallows drift and keeps real deflection', () => {
    for (const [v, want] of [[0, 0], [0.1, 0], [-0.29, 0], [DEAD_ZONE, DEAD_ZONE], [-0.5, -0.5], [1, 1]]) {
      assert.equal(deadZone(v), want, String(v));
    }
  });

  test('stick past the dead zone or the d-pad steers fully, as a held key does', () => {
    const cases = [
      [0, false, false, { left: false, right: false }],
      [0.2, false, false, { left: false, right: false }],
      [-0.2, false, false, { left: false, right: false }],
      [0.35, false, false, { left: false, right: true }],
      [-1, false, false, { left: true, right: false }],
      [0, true, false, { left: true, right: false }],
      [0, false, true, { left: false, right: true }],
    ];
    for (const [x, l, r, want] of cases) assert.deepEqual(steer(x, l, r), want, `${x} ${l} ${r}`);
  });
});

describe('reading a standard pad', () => {
  const cases = [
    ['at rest', fakePad(), {}],
    ['right trigger accelerates', fakePad({ [PAD.RT]: 0.8 }), { up: true }],
    ['a trigger barely touched does nothing', fakePad({ [PAD.RT]: 0.2, [PAD.LT]: 0.1 }), {}],
    ['A accelerates and is the menu A', fakePad({ [PAD.A]: 1 }), { up: true, a: true }],
    ['left trigger brakes', fakePad({ [PAD.LT]: 1 }), { down: true }],
    ['B brakes and is the menu B', fakePad({ [PAD.B]: 1 }), { down: true, b: true }],
    ['X is nitro', fakePad({ [PAD.X]: 1 }), { nitro: true }],
    ['the right bumper is nitro', fakePad({ [PAD.RB]: 1 }), { nitro: true }],
    ['Start', fakePad({ [PAD.START]: 1 }), { start: true }],
    ['d-pad left steers and points the menu left', fakePad({ [PAD.LEFT]: 1 }), { left: true, nav: 'left' }],
    ['d-pad down points the menu down and does not brake', fakePad({ [PAD.DOWN]: 1 }), { nav: 'down' }],
    ['a light stick steers without moving the menu', fakePad({}, [0.45, 0, 0, 0]), { right: true }],
    ['a full stick steers and moves the menu', fakePad({}, [0.9, 0, 0, 0]), { right: true, nav: 'right' }],
    ['stick up moves the menu only', fakePad({}, [0, -0.9, 0, 0]), { nav: 'up' }],
    ['the right stick is ignored', fakePad({}, [0, 0, 1, 1]), {}],
  ];
  for (const [name, gp, want] of cases) {
    test(name, () => assert.deepEqual(readPad(gp), { ...idlePad(), ...want }));
  }

  test('the player\'s button bindings drive; the stick, A, B and the d-pad keep working the menus', () => {
    // Accelerate on Y only, nitro moved to RT, pause on Back.
    const map = { ...DEFAULT_PAD, up: [PAD.Y, null], nitro: [PAD.RT, null], pause: [PAD.BACK, null] };
    const cases = [
      [fakePad({ [PAD.Y]: 1 }), { up: true }],
      [fakePad({ [PAD.RT]: 1 }), { nitro: true }],
      [fakePad({ [PAD.A]: 1 }), { a: true }],
      [fakePad({ [PAD.X]: 1 }), {}],
      [fakePad({ [PAD.BACK]: 1 }), { start: true }],
      [fakePad({ [PAD.START]: 1 }), {}],
      [fakePad({}, [-0.9, 0, 0, 0]), { left: true, nav: 'left' }],
    ];
    for (const [gp, want] of cases) assert.deepEqual(readPad(gp, map), { ...idlePad(), ...want }, JSON.stringify(want));
  });

  test('two pads act as one', () => {
    const merged = mergePads([readPad(fakePad({ [PAD.RT]: 1 })), readPad(fakePad({ [PAD.X]: 1 }, [-1, 0, 0, 0]))]);
    assert.deepEqual(merged, { ...idlePad(), up: true, nitro: true, left: true, nav: 'left' });
  });
});

describe('menu buttons and repeat', () => {
  test('a button acts on the poll it goes down, not while it is held or when it comes up', () => {
    const rest = idlePad();
    const down = { ...idlePad(), a: true, start: true };
    assert.deepEqual(pressedNow(rest, down), { a: true, b: false, start: true });
    assert.deepEqual(pressedNow(down, down), { a: false, b: false, start: false });
    assert.deepEqual(pressedNow(down, rest), { a: false, b: false, start: false });
  });

  test('a held direction moves once, then repeats after a pause; a new direction moves at once', () => {
    const rep = new NavRepeat();
    const at = [];
    for (let i = 0; i <= 100; i++) if (rep.step('down', i / 100)) at.push(i / 100);
    const want = [0, 1, 2, 3, 4, 5].map((n) => (n === 0 ? 0 : REPEAT_DELAY + (n - 1) * REPEAT_EVERY));
    assert.equal(at.length, want.length, String(at));
    want.forEach((w, n) => assert.ok(Math.abs(at[n] - w) < 0.0101, `move ${n} at ${at[n]}, not ${w}`));
    assert.equal(rep.step('left', 1.01), 'left');
    assert.equal(rep.step(null, 1.02), null);
    assert.equal(rep.step('left', 1.03), 'left', 'let go and pressed again moves at once');
  });
});

describe('focus order by geometry', () => {
  const box = (x, y, w = 100, h = 50) => ({ x, y, w, h });
  // The main menu: one column of five buttons.
  const column = [0, 1, 2, 3, 4].map((i) => box(500, 270 + 70 * i, 280, 56));
  // The track screen: a 3 x 2 grid of cards, then Back and the three difficulty buttons.
  const grid = [
    box(100, 120, 340, 240), box(470, 120, 340, 240), box(840, 120, 340, 240),
    box(100, 380, 340, 240), box(470, 380, 340, 240), box(840, 380, 340, 240),
    box(100, 650, 170, 50), box(320, 655, 90, 40), box(420, 655, 110, 40), box(540, 655, 90, 40),
  ];
  // The garage: arrow, car, arrow, the stats with the action button, Back below.
  const garage = [box(130, 300, 60, 60), box(790, 300, 60, 60), box(860, 400, 280, 70), box(140, 530, 170, 60)];

  const cases = [
    ['nothing focused takes the first', column, -1, 'down', 0],
    ['down a column', column, 1, 'down', 2],
    ['up a column', column, 1, 'up', 0],
    ['down at the bottom stays', column, 4, 'down', 4],
    ['up at the top stays', column, 0, 'up', 0],
    ['right in a column reads on', column, 1, 'right', 2],
    ['left in a column reads back', column, 1, 'left', 0],
    ['right along the first row', grid, 0, 'right', 1],
    ['down to the card below', grid, 1, 'down', 4],
    ['up to the card above', grid, 5, 'up', 2],
    ['right at a row end goes to the next row', grid, 2, 'right', 3],
    ['left at a row start goes to the row before', grid, 3, 'left', 2],
    ['down from the first card of the lower row reaches Back', grid, 3, 'down', 6],
    ['up from Back reaches the card above it', grid, 6, 'up', 3],
    ['right from Back reaches Easy', grid, 6, 'right', 7],
    ['along the difficulties', grid, 7, 'right', 8],
    ['right from Hard stays: the cards above are not its row', grid, 9, 'right', 9],
    ['right from Back never climbs to a card', grid, 6, 'right', 7],
    ['garage: right from the left arrow to the right arrow', garage, 0, 'right', 1],
    ['garage: right arrow on to the action button', garage, 1, 'right', 2],
    ['garage: down from the left arrow to Back', garage, 0, 'down', 3],
    ['garage: left from the right arrow to the left arrow', garage, 1, 'left', 0],
  ];
  for (const [name, rects, from, dir, want] of cases) {
    test(name, () => assert.equal(pickNext(rects, from, dir), want));
  }

  test('an empty screen has nothing to focus', () => assert.equal(pickNext([], -1, 'down'), -1));

  test('rows of settings keep left and right to themselves', () => {
    // Two rows of a slider and a switch: the ends of a row do not read on into the next.
    const rows = [box(300, 100, 200, 40), box(560, 100, 110, 48), box(300, 160, 200, 40), box(560, 160, 110, 48)];
    const stay = () => false;
    assert.equal(pickNext(rows, 1, 'right', stay), 1);
    assert.equal(pickNext(rows, 2, 'left', stay), 2);
    assert.equal(pickNext(rows, 2, 'right', stay), 3);
    assert.equal(pickNext(rows, 1, 'right'), 2, 'elsewhere the end of a row reads on');
  });

  test('rows of settings go down and up one row at a time, never skipping to a centred button', () => {
    // The options panel in small: a slider row, a switch row, a button row, a pair of buttons,
    // then OK centred under the slider.
    const opts = [
      box(570, 160, 200, 40), box(790, 155, 110, 48), // slider, its switch
      box(790, 210, 110, 48), // a switch alone on the right
      box(730, 265, 170, 52), // Reset
      box(418, 330, 210, 50), box(647, 330, 215, 50), // Export, Import
      box(556, 420, 168, 54), // OK
    ];
    assert.equal(pickNext(opts, 0, 'down'), 6, 'without rows the centred OK is straighter in line');
    const table = [[0, 'down', 2], [2, 'down', 3], [3, 'down', 5], [5, 'down', 6], [4, 'down', 6], [6, 'up', 5], [2, 'up', 1]];
    for (const [from, dir, want] of table) {
      assert.equal(pickNext(opts, from, /** @type {any} */ (dir), () => false, true), want, `${from} ${dir}`);
    }
  });
});

describe('touch controls layout', () => {
  /** @param {{x: number, y: number, w: number, h: number}} a @param {{x: number, y: number, w: number, h: number}} b */
  const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  const sizes = [
    [844, 390, 'phone, sideways'], [390, 844, 'phone, upright'], [667, 375, 'small phone, sideways'],
    [1024, 768, 'tablet, sideways'], [768, 1024, 'tablet, upright'], [1280, 720, 'touch laptop'],
    [1920, 1080, 'big touch screen'], [915, 412, 'tall phone, sideways'],
  ];
  for (const [vw, vh, name] of sizes) {
    test(`${name} (${vw}x${vh}): thumb-sized, inside the window, clear of the display and of each other`, () => {
      const { boxes, size } = touchLayout(vw, vh);
      const st = stageBox(vw, vh);
      assert.ok(size >= 56, `buttons ${size} px`);
      const hud = HUD_ZONES.map((z) => ({ name: z.name, x: st.x + z.x * st.s, y: st.y + z.y * st.s, w: z.w * st.s, h: z.h * st.s }));
      for (const k of TOUCH_KEYS) {
        const b = boxes[k];
        assert.ok(b.w >= 40 && b.h >= 40, `${k} is ${b.w} px`);
        assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.w <= vw && b.y + b.h <= vh, `${k} inside the window`);
        for (const z of hud) assert.ok(!overlaps(b, z), `${k} covers the ${z.name} box`);
        for (const other of TOUCH_KEYS) if (other !== k) assert.ok(!overlaps(b, boxes[other]), `${k} over ${other}`);
      }
      // Steering on the left, pedals and nitro on the right, for the two thumbs.
      assert.ok(boxes.left.x < boxes.right.x && boxes.right.x + boxes.right.w < vw / 2);
      for (const k of ['brake', 'accel', 'nitro']) assert.ok(boxes[k].x > vw / 2, k);
    });
  }

  test('upright, every control but pause sits in the bar under the stage', () => {
    const { boxes, portrait } = touchLayout(390, 844);
    const st = stageBox(390, 844);
    assert.equal(portrait, true);
    for (const k of ['left', 'right', 'brake', 'accel', 'nitro']) assert.ok(boxes[k].y >= st.y + st.h, k);
    assert.ok(boxes.pause.y + boxes.pause.h <= st.y, 'pause in the bar above');
  });
});

describe('two players on one keyboard', () => {
  const FLAGS = ['up', 'down', 'left', 'right', 'nitro'];
  /** Every flag of both players while `held` keys are down. */
  const flags = (held) => {
    for (const k of Object.keys(keys)) delete keys[k];
    for (const code of held) keys[code] = true;
    return [0, 1].map((p) => (drivingInput(p) ? FLAGS.filter((f) => drivingInput(p)[f]) : null));
  };

  test('each half of the keyboard drives its own player: W A S D and Left Shift, the arrows and Right Shift or Ctrl', () => {
    seatPlayers([{ kind: 'keys', half: 0 }, { kind: 'keys', half: 1 }]);
    try {
      const cases = [
        // keys held, first player's flags, second player's flags
        [['KeyW', 'KeyA'], ['up', 'left'], []],
        [['KeyS', 'KeyD', 'ShiftLeft'], ['down', 'right', 'nitro'], []],
        [['Space'], ['nitro'], []],
        [['ArrowUp', 'ArrowRight'], [], ['up', 'right']],
        [['ArrowDown', 'ArrowLeft', 'ShiftRight'], [], ['down', 'left', 'nitro']],
        [['ControlRight'], [], ['nitro']],
        [['KeyW', 'ArrowUp', 'ShiftLeft', 'ShiftRight'], ['up', 'nitro'], ['up', 'nitro']],
        [['KeyP', 'Delete', 'KeyQ'], [], []],
      ];
      for (const [held, first, second] of cases) assert.deepEqual(flags(held), [first, second], held.join(' '));
      // Seated the other way round, the halves follow their players.
      seatPlayers([{ kind: 'keys', half: 1 }, { kind: 'keys', half: 0 }]);
      assert.deepEqual(flags(['ArrowUp', 'KeyD']), [['up'], ['right']]);
      // A pad's player reads nothing from the keyboard.
      seatPlayers([{ kind: 'pad', index: 0 }, { kind: 'keys', half: 0 }]);
      assert.deepEqual(flags(['ArrowUp', 'KeyW']), [[], ['up']]);
    } finally {
      seatPlayers([]);
    }
    // One player again drives with every key bound, arrows and W A S D alike.
    assert.equal(drivingInput(0), input);
    assert.equal(drivingInput(1), undefined);
    for (const code of ['ArrowUp', 'KeyW']) {
      flags([code]);
      assert.equal(input.up, true, code);
    }
    flags([]);
  });
});
