// Opening the board's database with the `postgres` client. An address may be in libpq's form
// with the socket's folder as its `host` parameter (postgresql://user@localhost/db?host=/dir),
// as psql takes it; every query is written as a tagged template, so its values are always
// sent as parameters and never become SQL.
import postgres from 'postgres';

/**
 * @param {string} url
 * @param {{ max?: number }} [opts]
 */
export function openDb(url, opts = {}) {
  const u = new URL(url);
  const host = u.searchParams.get('host');
  u.searchParams.delete('host');
  /** @type {Record<string, unknown>} */
  const o = { max: opts.max ?? 10, onnotice: () => {}, idle_timeout: 30, connect_timeout: 10 };
  if (host) o.host = host;
  return postgres(u.toString(), o);
}
