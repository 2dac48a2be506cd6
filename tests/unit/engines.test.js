// The track builder and the race give the same float bits in V8 (Node), JavaScriptCore (jsc)
// and SpiderMonkey (gjs): the browsers' three engines. One script builds the six tracks and
// two hundred tracks made from words, records laps on the six tracks and replays them as the
// time trial's ghost, and prints digests of every number; each engine runs it and the lines
// must be the same. A library function such as Math.cos may round differently from one
// engine to another, so a race path that uses one shows up here as differing tracks or laps.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const SCRIPT = fileURLToPath(new URL('../fixtures/engine-digest.js', import.meta.url));
const ENGINES = [
  ['V8', process.execPath, [SCRIPT]],
  ['JavaScriptCore', 'jsc', ['-m', SCRIPT]],
  ['SpiderMonkey', 'gjs', ['-m', SCRIPT]],
];

/** The lines one engine prints. @param {string} name @param {string} cmd @param {string[]} args */
function digests(name, cmd, args) {
  try {
    return execFileSync(cmd, args, { encoding: 'utf8', timeout: 300000, stdio: ['ignore', 'pipe', 'pipe'] }).trim().split('\n');
  } catch (e) {
    const why = e.code === 'ENOENT' ? `${cmd} is not installed (scripts/setup.sh installs it)` : String(e.stderr || e.message);
    assert.fail(`${name}: ${why}`);
  }
}

describe('the same bits in every engine', () => {
  test('tracks, word tracks and replayed laps digest the same in V8, JavaScriptCore and SpiderMonkey', () => {
    const runs = ENGINES.map(([name, cmd, args]) => [name, digests(name, cmd, args)]);
    const [, base] = runs[0];
    // Something to compare: the road figures, the six tracks, the word tracks and the laps,
    // every lap driven round and replayed to its own length.
    const kinds = (lines, kind) => lines.filter((l) => l.startsWith(kind + ' '));
    assert.equal(kinds(base, 'road').length, 1);
    assert.equal(kinds(base, 'track').length, 6);
    assert.equal(kinds(base, 'word').length, 200);
    assert.ok(kinds(base, 'lap').length >= 30, base.filter((l) => l.startsWith('lap')).join('\n'));
    for (const l of kinds(base, 'lap')) assert.match(l, / replays [0-9a-f]{8} [1-9]\d*$/);
    for (const l of [...kinds(base, 'track'), ...kinds(base, 'word')]) assert.match(l, / [0-9a-f]{8} [1-9]\d*$/);
    // The lines (less their digests) where each engine differs from V8.
    const differ = {};
    for (const [name, lines] of runs.slice(1)) {
      assert.equal(lines.length, base.length, `${name} printed ${lines.length} lines, V8 ${base.length}`);
      differ[name] = base.filter((l, i) => lines[i] !== l).map((l) => l.split(' ').slice(0, -2).join(' '));
    }
    const counts = Object.entries(differ).map(([name, d]) => `${name} ${d.length}`).join(', ');
    assert.deepEqual(differ, { JavaScriptCore: [], SpiderMonkey: [] }, `lines that differ from V8: ${counts}`);
  });
});
