// The moderator's tool: works on the board's database directly, never through the public
// address. Lists the runs held for review, lets one onto the board, hides an entry, and gives
// a player a neutral name.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openDb } from './db.js';
import { neutralName } from './names.js';
import { ownDatabase } from './main.js';

export const MODERATE_HELP = `Usage: ./board moderate COMMAND
  list             the runs held for review (inputs no person makes), oldest first
  admit ENTRY      lets a held run onto its board
  hide ENTRY       takes an entry off its board (its player's next best takes its place)
  rename PLAYER    gives a player the neutral name "Driver <id>"

It works on DATABASE_URL, or on the board's own cluster in build/board-pg when that is unset.`;

const ID = /^[0-9]{1,18}$/;

/**
 * Runs one command; returns the lines to print and whether it did what was asked.
 * @param {import('postgres').Sql} sql @param {string[]} args
 * @returns {Promise<{ ok: boolean, lines: string[] }>}
 */
export async function moderate(sql, args) {
  const [cmd, arg] = args;
  const needId = (/** @type {string} */ what) => (arg !== undefined && ID.test(arg) ? null : { ok: false, lines: [`${cmd} takes the number of ${what}`] });
  if (cmd === 'list') {
    const held = await sql`SELECT e.id, b.key, e.player_id, p.name, e.lap, e.review,
        to_char(e.created_at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI') AS at
      FROM entries e JOIN boards b ON b.id = e.board_id JOIN players p ON p.id = e.player_id
      WHERE e.state = 'review' ORDER BY e.id`;
    if (!held.length) return { ok: true, lines: ['No runs are held for review.'] };
    // Names are printed as JSON strings, so no name can pass for another column or a control sequence.
    return {
      ok: true,
      lines: held.map((h) => `entry ${h.id}  ${h.key}  player ${h.player_id} ${JSON.stringify(h.name)}  lap ${h.lap} steps  ${h.at}  ${h.review}`),
    };
  }
  if (cmd === 'admit' || cmd === 'hide') {
    const bad = needId('an entry');
    if (bad) return bad;
    const to = cmd === 'admit' ? 'ranked' : 'hidden';
    const from = cmd === 'admit' ? ['review'] : ['review', 'ranked'];
    const done = await sql.begin(async (tx) => {
      const [e] = await tx`UPDATE entries SET state = ${to}, best = false
        WHERE id = ${arg} AND state IN ${tx(from)} RETURNING board_id, player_id`;
      if (!e) return false;
      await tx`SELECT refresh_best(${e.board_id}, ${e.player_id})`;
      return true;
    });
    if (!done) return { ok: false, lines: [`There is no entry ${arg} that can be ${cmd === 'admit' ? 'let in (held for review)' : 'hidden'}.`] };
    return { ok: true, lines: [cmd === 'admit' ? `Entry ${arg} is on its board.` : `Entry ${arg} is hidden.`] };
  }
  if (cmd === 'rename') {
    const bad = needId('a player');
    if (bad) return bad;
    const name = neutralName(arg);
    const r = await sql`UPDATE players SET name = ${name} WHERE id = ${arg} RETURNING id`;
    if (!r.length) return { ok: false, lines: [`There is no player ${arg}.`] };
    return { ok: true, lines: [`Player ${arg} is now "${name}".`] };
  }
  return { ok: false, lines: [MODERATE_HELP] };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  if (!args.length || args[0] === '--help' || args[0] === '-h') {
    console.log(MODERATE_HELP);
    process.exit(args.length ? 0 : 2);
  }
  let own = null;
  let url = process.env.DATABASE_URL;
  try {
    if (!url) {
      own = await ownDatabase();
      url = own.url;
    }
    const sql = openDb(url, { max: 1 });
    const r = await moderate(sql, args).finally(() => sql.end());
    for (const l of r.lines) console.log(l);
    process.exitCode = r.ok ? 0 : 1;
  } catch (err) {
    console.error('moderate:', /** @type {Error} */ (err).message);
    process.exitCode = 1;
  } finally {
    if (own?.started) await own.cluster.stop();
  }
}
