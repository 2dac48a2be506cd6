// The save's board key (the address, the player's name, id and token, the runs that wait) and
// sending the runs that wait, against a stand-in for the board that answers as the real one
// does (the client's answers are tested against the real board in tests/server/client.test.js).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import {
  repairBoard, boardAddress, cleanName, setAddress, queueSend, boardOf, boardInUse, PENDING_MAX, PENDING_INPUT_CAP,
  BOARD_MESSAGES,
} from '../../web/js/board.js';
import { sendPending } from '../../web/js/board-sync.js';
import { parseSave, saveText, freshSave } from '../../web/js/save.js';
import { makeRecipe, dayRecipe } from '../../web/js/generate.js';
import { RUN_VERSION, GAME_VERSION } from '../../web/js/runs.js';

const BASE = 'http://127.0.0.1:8787/';
const TOKEN = 'a'.repeat(43);
/** @param {Partial<import('../../web/js/runs.js').Run>} [o] */
const run = (o = {}) => ({ v: RUN_VERSION, game: GAME_VERSION, track: 2, car: 1, input: 'AAAA', ...o });

describe('the save\'s board key', () => {
  test('an older save without it loads and writes back byte for byte; a record gains it only once it holds something', () => {
    const old = saveText(freshSave());
    const sv = parseSave(old);
    assert.equal('board' in sv, false);
    assert.equal(saveText(sv), old);
    assert.equal(boardInUse(sv, null), null);
    assert.equal('board' in sv, false, 'reading makes no key');
    // Setting and clearing the address leaves the record as it was.
    assert.deepEqual(setAddress(sv, ' 127.0.0.1:8787 '), { ok: true, address: BASE });
    assert.equal(boardInUse(sv, 'http://elsewhere/'), BASE, 'the address set wins over the board that served the game');
    assert.deepEqual(setAddress(sv, ''), { ok: true, address: null });
    assert.equal(saveText(sv), old);
  });

  test('addresses: http and https with a host, kept as origin and path ending in /', () => {
    const cases = [
      ['http://127.0.0.1:8787', BASE],
      ['HTTPS://Board.Example.com/kd', 'https://board.example.com/kd/'],
      ['board.example.com', 'http://board.example.com/'],
      ['http://x.example/a?b=1#c', 'http://x.example/a/'],
      ['ftp://x.example/', null],
      ['javascript:alert(1)', null],
      ['http://user:pw@x.example/', null],
      ['http://', null],
      ['', null],
      ['http://x.example/' + 'a'.repeat(300), null],
      [42, null],
    ];
    for (const [text, want] of cases) assert.equal(boardAddress(text), want, String(text));
    assert.deepEqual(setAddress(freshSave(), 'ftp://x/'), { ok: false, message: BOARD_MESSAGES.badAddress });
  });

  test('names as the board takes them', () => {
    for (const [text, want] of [[' Otto  Oval ', 'Otto Oval'], ['Zoë_9-x', 'Zoë_9-x'], ['ab', null], ['a'.repeat(17), null],
      ['<b>hi</b>', null], ['x;y', null], [null, null]]) {
      assert.equal(cleanName(text), want, String(text));
    }
  });

  test('a damaged key loses only what is damaged', () => {
    const good = { to: BASE, run: run(), lap: 1800 };
    const cases = [
      ['not a record', 'board', undefined],
      ['nothing usable', { address: 'ftp://x', name: '!', pending: 'x' }, undefined],
      ['an id without its token is dropped with it', { name: 'Otto', id: 5, of: BASE }, { name: 'Otto' }],
      ['a token of the wrong shape', { id: 5, token: 'short', of: BASE, name: 'Otto' }, { name: 'Otto' }],
      ['a whole player', { id: 5, token: TOKEN, of: BASE }, { id: 5, token: TOKEN, of: BASE }],
      ['damaged waiting runs go, good ones stay', {
        pending: [good, { ...good, lap: 0 }, { ...good, to: 'ftp://x.example/' }, { ...good, run: run({ car: 99 }) },
          { ...good, run: run({ input: 'A'.repeat(PENDING_INPUT_CAP + 1) }) }, { ...good, run: run({ track: 0, day: '2026-03-01' }) }],
      }, { pending: [good] }],
      ['at most the cap wait', { pending: Array.from({ length: PENDING_MAX + 3 }, () => good) },
        { pending: Array.from({ length: PENDING_MAX }, () => good) }],
    ];
    for (const [name, value, want] of cases) {
      assert.deepEqual(repairBoard(value), want, name);
      // Through the whole save as well: loaded, written, loaded again, the same.
      const sv = parseSave(JSON.stringify({ ...freshSave(), board: value }));
      assert.deepEqual(sv.board, want, name);
      assert.deepEqual(parseSave(saveText(sv)).board, want, name);
    }
  });

  test('the fullest key: every run that may wait at its longest, the longest address and name, well inside the save', () => {
    const sv = freshSave();
    const to = boardAddress('https://' + 'b'.repeat(60) + '.example/' + 'p'.repeat(120));
    assert.ok(to);
    setAddress(sv, to);
    const longest = makeRecipe('\u{1F3CE}'.repeat(20), { theme: 'word' });
    for (let i = 0; i < PENDING_MAX; i++) {
      assert.deepEqual(queueSend(sv, to, run({ track: longest, input: 'Z'.repeat(PENDING_INPUT_CAP) }), 36000, 'Ünïcødé Nåme 16'), { ok: true });
    }
    assert.deepEqual(queueSend(sv, to, run(), 1800, 'Otto'), { ok: false, message: BOARD_MESSAGES.full });
    boardOf(sv).id = Number.MAX_SAFE_INTEGER;
    boardOf(sv).token = TOKEN;
    boardOf(sv).of = to;
    const bytes = Buffer.byteLength(JSON.stringify(sv.board), 'utf8');
    // The host refuses a save over 1 MiB; the made tracks and days take up to a third of it.
    assert.ok(bytes < 64 * 1024, `${bytes} bytes`);
    assert.equal(parseSave(saveText(sv)).board.pending.length, PENDING_MAX);
  });

  test('a run is kept to send only with a name the board takes, and not past the cap', () => {
    const sv = freshSave();
    assert.deepEqual(queueSend(sv, BASE, run(), 1800, 'x'), { ok: false, message: BOARD_MESSAGES.name });
    assert.deepEqual(queueSend(sv, BASE, run({ input: 'A'.repeat(PENDING_INPUT_CAP + 1) }), 1800, 'Otto'), { ok: false, message: BOARD_MESSAGES.tooLong });
    assert.equal('board' in sv, false, 'nothing kept for a refusal');
  });
});

/**
 * A stand-in board: answers each submission with the next of `answers` (a client Result), and
 * records what was sent where.
 * @param {any[]} answers
 */
function standIn(answers) {
  const sent = [];
  const clientFor = (base) => ({
    submit: async (r, lap, who) => {
      sent.push({ base, input: r.input, lap, who });
      return answers.shift() ?? { ok: false, kind: 'offline', status: 0, error: 'offline', message: 'The board cannot be reached right now.' };
    },
  });
  return { sent, clientFor: /** @type {any} */ (clientFor) };
}
const OFFLINE = { ok: false, kind: 'offline', status: 0, error: 'offline', message: 'The board cannot be reached right now.' };
const taken = (id, rank, extra = {}) => ({ ok: true, data: { state: 'ranked', entry: { id, rank }, player: { id: 7, name: 'Otto' }, ...extra } });

describe('sending the runs that wait', () => {
  test('offline: every run stays, in order, and nothing changes; back online they go in turn, the first giving the token', async () => {
    const sv = freshSave();
    queueSend(sv, BASE, run({ input: 'AAAA' }), 1800, 'Otto');
    queueSend(sv, BASE, run({ input: 'BBBB', track: dayRecipe('2026-03-01'), day: '2026-03-01' }), 1700, 'Otto');
    const before = saveText(sv);
    const away = standIn([OFFLINE]);
    const r1 = await sendPending(sv, away.clientFor);
    assert.equal(r1.changed, false);
    assert.deepEqual(r1.outcomes.map((o) => [o.board, o.state]), [['track:2', 'waiting']]);
    assert.equal(away.sent.length, 1, 'the second is not tried while the board is away');
    assert.equal(saveText(sv), before);

    const back = standIn([taken(11, 3, { token: TOKEN }), taken(12, 1)]);
    const r2 = await sendPending(sv, back.clientFor);
    assert.equal(r2.changed, true);
    assert.deepEqual(back.sent.map((s) => [s.base, s.input, s.lap, s.who]),
      [[BASE, 'AAAA', 1800, { name: 'Otto' }], [BASE, 'BBBB', 1700, { token: TOKEN }]]);
    assert.deepEqual(r2.outcomes.map((o) => [o.board, o.state, o.message]),
      [['track:2', 'sent', 'Sent: your lap is ranked 3 on the board.'], ['day:2026-03-01', 'sent', 'Sent: your lap is ranked 1 on the board.']]);
    assert.deepEqual(sv.board, { name: 'Otto', id: 7, token: TOKEN, of: BASE });
  });

  test('a refusal drops that run with its reason; a busy or failing board keeps it; a token the board forgot is dropped', async () => {
    const sv = freshSave();
    Object.assign(boardOf(sv, true), { id: 7, token: TOKEN, of: BASE });
    queueSend(sv, BASE, run({ input: 'AAAA' }), 1800, 'Otto');
    queueSend(sv, BASE, run({ input: 'BBBB' }), 1800, 'Otto');
    queueSend(sv, 'http://other.example/', run({ input: 'CCCC' }), 1800, 'Otto');
    const b = standIn([
      { ok: false, kind: 'refused', status: 422, error: 'not-reproduced', message: 'not the lap sent' },
      { ok: false, kind: 'limit', status: 429, error: 'limit', message: 'Too many requests: try again in 5 s.', retryAfter: 5 },
    ]);
    const r = await sendPending(sv, b.clientFor);
    assert.deepEqual(r.outcomes.map((o) => [o.state, o.message]), [['refused', 'not the lap sent'], ['waiting', 'Too many requests: try again in 5 s.']]);
    assert.deepEqual(sv.board.pending.map((p) => p.run.input), ['BBBB', 'CCCC']);

    const c = standIn([
      { ok: false, kind: 'refused', status: 401, error: 'token', message: 'This board does not know that player\'s token.' },
      taken(20, 1, { token: 'b'.repeat(43), player: { id: 9, name: 'Otto' } }),
    ]);
    await sendPending(sv, c.clientFor);
    // The run for another board goes there without the token of this one, as a new player.
    assert.deepEqual(c.sent.map((s) => [s.base, s.who]), [[BASE, { token: TOKEN }], ['http://other.example/', { name: 'Otto' }]]);
    assert.deepEqual(sv.board, { name: 'Otto', id: 9, token: 'b'.repeat(43), of: 'http://other.example/' });
  });
});
