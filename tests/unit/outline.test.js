// A track's outline from above, for the custom-track screen's preview: closed, inside its box,
// the same for the same track, and a different shape for a different road.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { FakeContext2D } from '../fixtures/fake-canvas.js';
import { buildTrack } from '../../web/js/levels.js';
import { LEVELS } from '../../web/js/catalog.js';
import { makeRecipe, madeLevel } from '../../web/js/generate.js';
import { outlinePoints, drawOutline } from '../../web/js/outline.js';

const tracks = [...LEVELS.map((_, i) => buildTrack(i)), buildTrack(madeLevel(makeRecipe('banana', { twist: 'wild' })))];

test('the outline comes round to where it started, fills its box, and keeps inside it', () => {
  for (const t of tracks) {
    const p = outlinePoints(t, 400, 140, 8);
    const n = p.length / 2;
    assert.ok(Math.hypot(p[0] - p[2 * n - 2], p[1] - p[2 * n - 1]) < 1e-6, `${t.level.name}: open by ${p[0] - p[2 * n - 2]}`);
    const xs = [];
    const ys = [];
    for (let k = 0; k < n; k++) {
      xs.push(p[2 * k]);
      ys.push(p[2 * k + 1]);
    }
    const [x0, x1, y0, y1] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
    assert.ok(x0 >= 8 - 1e-9 && x1 <= 392 + 1e-9 && y0 >= 8 - 1e-9 && y1 <= 132 + 1e-9, `${t.level.name}: ${[x0, x1, y0, y1]}`);
    // Fitted: it reaches both edges in one direction, and is centred in the other.
    assert.ok(Math.abs(x1 - x0 - 384) < 1e-6 || Math.abs(y1 - y0 - 124) < 1e-6, `${t.level.name} is not fitted`);
    assert.ok(Math.abs((x0 + x1) / 2 - 200) < 1e-6 && Math.abs((y0 + y1) / 2 - 70) < 1e-6, `${t.level.name} is not centred`);
  }
});

test('the same track gives the same outline; each road its own', () => {
  const shapes = tracks.map((t) => Array.from(outlinePoints(t, 400, 140)).map((v) => v.toFixed(3)).join(' '));
  assert.deepEqual(Array.from(outlinePoints(buildTrack(2), 400, 140)).map((v) => v.toFixed(3)).join(' '), shapes[2]);
  assert.equal(new Set(shapes).size, tracks.length);
});

test('the painter draws the road in its theme\'s colours and marks the start line, in a saved state', () => {
  const c = new FakeContext2D(null);
  const strokes = [];
  const stroke = c.stroke.bind(c);
  c.stroke = () => {
    strokes.push([c.strokeStyle, c.lineWidth]);
    stroke();
  };
  const t = tracks[5];
  drawOutline(/** @type {any} */ (c), t, 0, 0, 400, 140);
  // A white edge, the kerb in the rumble colour, the road in the road colour, and the start mark's rim.
  assert.deepEqual(strokes, [['#ffffff', 14], [t.theme.rumble[0], 10], [t.theme.road[0], 6], ['#1d1d26', 3]]);
  const ops = c.log.map((e) => e[0]);
  assert.equal(ops[0], 'save');
  assert.equal(ops.at(-1), 'restore');
  assert.ok(ops.includes('arc'), 'the start line mark');
});
