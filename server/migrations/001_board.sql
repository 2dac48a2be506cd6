-- The board's first schema: players, boards, their entries, the counts a rank is summed from,
-- and the request counters the limits share across copies of the service.

-- A player is a name and the hash of a secret token; the token itself is never kept.
CREATE TABLE players (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  token_hash bytea NOT NULL UNIQUE,
  name text NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now()
);

-- One board per catalog track ('track:N'), per made track ('made:' and its recipe's key) and
-- per day's track of the day ('day:YYYY-MM-DD').
CREATE TABLE boards (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  key text NOT NULL UNIQUE,
  kind text NOT NULL CHECK (kind IN ('track', 'made', 'day')),
  track jsonb NOT NULL,
  day date,
  created_at timestamptz NOT NULL DEFAULT now(),
  CHECK ((kind = 'day') = (day IS NOT NULL))
);
CREATE INDEX boards_day ON boards (day) WHERE kind = 'day';

-- Every run the board took: its inputs as sent, what the server's replay measured, and the
-- challenge code made from that replay. `best` marks each player's ranked best on a board:
-- the board is those rows, in order of lap, then of arrival.
CREATE TABLE entries (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  board_id bigint NOT NULL REFERENCES boards (id) ON DELETE CASCADE,
  player_id bigint NOT NULL REFERENCES players (id),
  lap int NOT NULL CHECK (lap > 0),
  car smallint NOT NULL,
  laps int[] NOT NULL,
  run jsonb NOT NULL,
  code text NOT NULL,
  lap_hash bytea NOT NULL,
  state text NOT NULL CHECK (state IN ('ranked', 'review', 'hidden')),
  review text,
  best boolean NOT NULL DEFAULT false,
  created_at timestamptz NOT NULL DEFAULT now(),
  CHECK (NOT best OR state = 'ranked')
);
-- The same lap (its line and every step of its input) is taken once, whoever sends it.
CREATE UNIQUE INDEX entries_lap_hash ON entries (lap_hash);
CREATE INDEX entries_board ON entries (board_id, lap, id) WHERE best;
CREATE UNIQUE INDEX entries_one_best ON entries (board_id, player_id) WHERE best;
CREATE INDEX entries_player ON entries (player_id, board_id);
CREATE INDEX entries_review ON entries (id) WHERE state = 'review';

-- How many best laps of each length a board holds: a rank is one plus the sum over the shorter
-- laps and a count among the equal ones, never a walk over the board.
CREATE TABLE board_laps (
  board_id bigint NOT NULL REFERENCES boards (id) ON DELETE CASCADE,
  lap int NOT NULL,
  n bigint NOT NULL,
  PRIMARY KEY (board_id, lap)
);

CREATE FUNCTION count_best() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.best THEN
    UPDATE board_laps SET n = n - 1 WHERE board_id = OLD.board_id AND lap = OLD.lap;
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') AND NEW.best THEN
    INSERT INTO board_laps AS c (board_id, lap, n) VALUES (NEW.board_id, NEW.lap, 1)
      ON CONFLICT (board_id, lap) DO UPDATE SET n = c.n + 1;
  END IF;
  RETURN NULL;
END $$;

CREATE TRIGGER entries_count AFTER INSERT OR DELETE OR UPDATE OF best, lap ON entries
  FOR EACH ROW EXECUTE FUNCTION count_best();

-- Marks a player's best ranked entry on a board as its `best`, and no other.
CREATE FUNCTION refresh_best(b bigint, p bigint) RETURNS void LANGUAGE sql AS $$
  UPDATE entries SET best = false
    WHERE board_id = b AND player_id = p AND best
      AND id <> (SELECT id FROM entries WHERE board_id = b AND player_id = p AND state = 'ranked'
                 ORDER BY lap, id LIMIT 1);
  UPDATE entries SET best = false
    WHERE board_id = b AND player_id = p AND best
      AND NOT EXISTS (SELECT 1 FROM entries WHERE board_id = b AND player_id = p AND state = 'ranked');
  UPDATE entries SET best = true
    WHERE id = (SELECT id FROM entries WHERE board_id = b AND player_id = p AND state = 'ranked'
                ORDER BY lap, id LIMIT 1)
      AND NOT best;
$$;

-- Requests per key (an address or a player, and what they asked) in the current window,
-- shared by every copy of the service. Unlogged: counters lost in a crash cost nothing.
CREATE UNLOGGED TABLE rate_hits (
  key text PRIMARY KEY,
  started timestamptz NOT NULL,
  hits int NOT NULL
);
