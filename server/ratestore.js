// The limits' counters in PostgreSQL, as a store for @fastify/rate-limit: every copy of the
// service counts in the same table, so a limit holds however many copies there are. A key's
// window starts at its first request and the count starts again once the window is over.

/**
 * A store class bound to one database.
 * @param {import('postgres').Sql} sql
 */
export function pgRateStore(sql) {
  return class PgRateStore {
    /** @param {{ timeWindow: number }} params */
    constructor(params) {
      this.window = params.timeWindow;
    }

    /**
     * @param {string} key
     * @param {(err: Error | null, res?: { current: number, ttl: number }) => void} cb
     */
    incr(key, cb) {
      const w = this.window;
      sql`
        INSERT INTO rate_hits AS r (key, started, hits) VALUES (${key}, clock_timestamp(), 1)
        ON CONFLICT (key) DO UPDATE SET
          hits = CASE WHEN r.started + make_interval(secs => ${w / 1000}) <= clock_timestamp() THEN 1 ELSE r.hits + 1 END,
          started = CASE WHEN r.started + make_interval(secs => ${w / 1000}) <= clock_timestamp() THEN clock_timestamp() ELSE r.started END
        RETURNING hits, greatest(0, extract(epoch FROM r.started + make_interval(secs => ${w / 1000}) - clock_timestamp()) * 1000)::int AS ttl`
        .then(([row]) => cb(null, { current: row.hits, ttl: row.ttl }), (err) => cb(err));
    }

    /** @param {{ timeWindow: number }} routeOptions */
    child(routeOptions) {
      return new PgRateStore(routeOptions);
    }
  };
}

/**
 * Forgets counters whose window ended long ago.
 * @param {import('postgres').Sql} sql
 */
export async function pruneRateHits(sql) {
  await sql`DELETE FROM rate_hits WHERE started < clock_timestamp() - interval '2 hours'`;
}
