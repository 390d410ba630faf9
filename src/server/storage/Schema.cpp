#include "server/storage/Schema.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hr::server {

namespace {

struct Migration {
    const char* sqlite;
    const char* postgres;
};

// Append only: a released migration is never edited, a change is a new entry.
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> list = {
        {R"(
-- Tables of small rows keyed by a composite key are stored in that key's order (WITHOUT
-- ROWID): one B-tree per table instead of a table and its key index, so fewer pages change
-- per write. user_data keeps its rowid: its rows hold whole saves, too large for that form.
CREATE TABLE players (
    id INTEGER PRIMARY KEY,
    title_id TEXT NOT NULL,
    player_id TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL,
    last_login_at INTEGER NOT NULL,
    banned INTEGER NOT NULL DEFAULT 0,
    ban_reason TEXT NOT NULL DEFAULT '',
    data_version INTEGER NOT NULL DEFAULT 0,
    data_size INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE logins (
    title_id TEXT NOT NULL,
    kind TEXT NOT NULL,
    login_key TEXT NOT NULL,
    player_ref INTEGER NOT NULL REFERENCES players(id),
    secret_hash TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (title_id, kind, login_key)
) WITHOUT ROWID;
CREATE TABLE sessions (
    ticket_hash TEXT PRIMARY KEY,
    player_ref INTEGER NOT NULL REFERENCES players(id),
    title_id TEXT NOT NULL,
    expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_by_expiry ON sessions (expires_at);
-- value last: a long save spills into overflow pages, and the columns before it stay cheap to read
CREATE TABLE user_data (
    player_ref INTEGER NOT NULL REFERENCES players(id),
    data_key TEXT NOT NULL,
    size INTEGER NOT NULL,
    is_public INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (player_ref, data_key)
);
CREATE TABLE title_data (
    title_id TEXT NOT NULL,
    data_key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (title_id, data_key)
) WITHOUT ROWID;
CREATE TABLE statistic_definitions (
    title_id TEXT NOT NULL,
    name TEXT NOT NULL,
    aggregation TEXT NOT NULL,
    reset_interval TEXT NOT NULL,
    base_version INTEGER NOT NULL,
    period_start INTEGER NOT NULL,
    PRIMARY KEY (title_id, name)
) WITHOUT ROWID;
CREATE TABLE statistic_values (
    title_id TEXT NOT NULL,
    name TEXT NOT NULL,
    version INTEGER NOT NULL,
    player_ref INTEGER NOT NULL REFERENCES players(id),
    value INTEGER NOT NULL,
    reach_order INTEGER NOT NULL,
    PRIMARY KEY (title_id, name, version, player_ref)
) WITHOUT ROWID;
CREATE INDEX statistic_ranking ON statistic_values (title_id, name, version, value DESC, reach_order, player_ref);
)",
         R"(
CREATE TABLE players (
    id BIGSERIAL PRIMARY KEY,
    title_id TEXT NOT NULL,
    player_id TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '',
    created_at BIGINT NOT NULL,
    last_login_at BIGINT NOT NULL,
    banned INTEGER NOT NULL DEFAULT 0,
    ban_reason TEXT NOT NULL DEFAULT '',
    data_version BIGINT NOT NULL DEFAULT 0,
    data_size BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE logins (
    title_id TEXT NOT NULL,
    kind TEXT NOT NULL,
    login_key TEXT NOT NULL,
    player_ref BIGINT NOT NULL REFERENCES players(id),
    secret_hash TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (title_id, kind, login_key)
);
CREATE TABLE sessions (
    ticket_hash TEXT PRIMARY KEY,
    player_ref BIGINT NOT NULL REFERENCES players(id),
    title_id TEXT NOT NULL,
    expires_at BIGINT NOT NULL
);
CREATE INDEX sessions_by_expiry ON sessions (expires_at);
CREATE TABLE user_data (
    player_ref BIGINT NOT NULL REFERENCES players(id),
    data_key TEXT NOT NULL,
    size BIGINT NOT NULL,
    is_public INTEGER NOT NULL,
    updated_at BIGINT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (player_ref, data_key)
);
CREATE TABLE title_data (
    title_id TEXT NOT NULL,
    data_key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (title_id, data_key)
);
CREATE TABLE statistic_definitions (
    title_id TEXT NOT NULL,
    name TEXT NOT NULL,
    aggregation TEXT NOT NULL,
    reset_interval TEXT NOT NULL,
    base_version BIGINT NOT NULL,
    period_start BIGINT NOT NULL,
    PRIMARY KEY (title_id, name)
);
CREATE TABLE statistic_values (
    title_id TEXT NOT NULL,
    name TEXT NOT NULL,
    version BIGINT NOT NULL,
    player_ref BIGINT NOT NULL REFERENCES players(id),
    value BIGINT NOT NULL,
    reach_order BIGINT NOT NULL,
    PRIMARY KEY (title_id, name, version, player_ref)
);
CREATE INDEX statistic_ranking ON statistic_values (title_id, name, version, value DESC, reach_order, player_ref);
)"},
        // Every change of a statistic definition gives this a new random value, so that a
        // process keeping the definitions learns from one small read whether they still hold.
        {R"(
CREATE TABLE statistic_definitions_generation (generation INTEGER NOT NULL);
INSERT INTO statistic_definitions_generation (generation) VALUES (0);
)",
         R"(
CREATE TABLE statistic_definitions_generation (generation BIGINT NOT NULL);
INSERT INTO statistic_definitions_generation (generation) VALUES (0);
)"},
        // Statistic values keyed by the statistic's number instead of its title and name: the
        // keys of both B-trees of the values shrink to four integers, which compare fast and
        // pack many to a page.
        {R"(
CREATE TABLE statistic_definitions_by_id (
    id INTEGER PRIMARY KEY,
    title_id TEXT NOT NULL,
    name TEXT NOT NULL,
    aggregation TEXT NOT NULL,
    reset_interval TEXT NOT NULL,
    base_version INTEGER NOT NULL,
    period_start INTEGER NOT NULL,
    UNIQUE (title_id, name)
);
INSERT INTO statistic_definitions_by_id (title_id, name, aggregation, reset_interval, base_version, period_start)
    SELECT title_id, name, aggregation, reset_interval, base_version, period_start FROM statistic_definitions;
CREATE TABLE statistic_values_by_id (
    statistic_id INTEGER NOT NULL REFERENCES statistic_definitions_by_id(id),
    version INTEGER NOT NULL,
    player_ref INTEGER NOT NULL REFERENCES players(id),
    value INTEGER NOT NULL,
    reach_order INTEGER NOT NULL,
    PRIMARY KEY (statistic_id, version, player_ref)
) WITHOUT ROWID;
INSERT INTO statistic_values_by_id (statistic_id, version, player_ref, value, reach_order)
    SELECT d.id, v.version, v.player_ref, v.value, v.reach_order
    FROM statistic_values v JOIN statistic_definitions_by_id d ON d.title_id = v.title_id AND d.name = v.name;
DROP TABLE statistic_values;
DROP TABLE statistic_definitions;
ALTER TABLE statistic_definitions_by_id RENAME TO statistic_definitions;
ALTER TABLE statistic_values_by_id RENAME TO statistic_values;
CREATE INDEX statistic_ranking ON statistic_values (statistic_id, version, value DESC, reach_order, player_ref);
)",
         R"(
CREATE TABLE statistic_definitions_by_id (
    id BIGSERIAL PRIMARY KEY,
    title_id TEXT NOT NULL,
    name TEXT NOT NULL,
    aggregation TEXT NOT NULL,
    reset_interval TEXT NOT NULL,
    base_version BIGINT NOT NULL,
    period_start BIGINT NOT NULL,
    UNIQUE (title_id, name)
);
INSERT INTO statistic_definitions_by_id (title_id, name, aggregation, reset_interval, base_version, period_start)
    SELECT title_id, name, aggregation, reset_interval, base_version, period_start FROM statistic_definitions;
CREATE TABLE statistic_values_by_id (
    statistic_id BIGINT NOT NULL REFERENCES statistic_definitions_by_id(id),
    version BIGINT NOT NULL,
    player_ref BIGINT NOT NULL REFERENCES players(id),
    value BIGINT NOT NULL,
    reach_order BIGINT NOT NULL,
    PRIMARY KEY (statistic_id, version, player_ref)
);
INSERT INTO statistic_values_by_id (statistic_id, version, player_ref, value, reach_order)
    SELECT d.id, v.version, v.player_ref, v.value, v.reach_order
    FROM statistic_values v JOIN statistic_definitions_by_id d ON d.title_id = v.title_id AND d.name = v.name;
DROP TABLE statistic_values;
DROP TABLE statistic_definitions;
ALTER TABLE statistic_definitions_by_id RENAME TO statistic_definitions;
ALTER TABLE statistic_values_by_id RENAME TO statistic_values;
CREATE INDEX statistic_ranking ON statistic_values (statistic_id, version, value DESC, reach_order, player_ref);
)"},
        // A player's user data as one record (see UserDataFormat.h): a save writes one row
        // instead of a row per key and the player's row beside them.
        {R"(
CREATE TABLE player_data (
    player_ref INTEGER PRIMARY KEY REFERENCES players(id),
    data_version INTEGER NOT NULL,
    entries TEXT NOT NULL
);
INSERT INTO player_data (player_ref, data_version, entries)
    SELECT p.id, p.data_version,
           COALESCE((SELECT json_group_object(d.data_key, json_array(d.value, d.is_public, d.updated_at))
                     FROM user_data d WHERE d.player_ref = p.id), '{}')
    FROM players p
    WHERE p.data_version > 0 OR EXISTS (SELECT 1 FROM user_data d WHERE d.player_ref = p.id);
DROP TABLE user_data;
ALTER TABLE players DROP COLUMN data_version;
ALTER TABLE players DROP COLUMN data_size;
)",
         R"(
CREATE TABLE player_data (
    player_ref BIGINT PRIMARY KEY REFERENCES players(id),
    data_version BIGINT NOT NULL,
    entries TEXT NOT NULL
);
INSERT INTO player_data (player_ref, data_version, entries)
    SELECT p.id, p.data_version,
           COALESCE((SELECT json_object_agg(d.data_key, json_build_array(d.value, d.is_public, d.updated_at))::text
                     FROM user_data d WHERE d.player_ref = p.id), '{}')
    FROM players p
    WHERE p.data_version > 0 OR EXISTS (SELECT 1 FROM user_data d WHERE d.player_ref = p.id);
DROP TABLE user_data;
ALTER TABLE players DROP COLUMN data_version;
ALTER TABLE players DROP COLUMN data_size;
)"},
        // Statistic values keyed by the player first: the values one call writes are all the
        // same player's, so they change one leaf page of the table together instead of one
        // page each. Leaderboards read the ranking index, never the table's order.
        {R"(
CREATE TABLE statistic_values_by_player (
    statistic_id INTEGER NOT NULL REFERENCES statistic_definitions(id),
    version INTEGER NOT NULL,
    player_ref INTEGER NOT NULL REFERENCES players(id),
    value INTEGER NOT NULL,
    reach_order INTEGER NOT NULL,
    PRIMARY KEY (player_ref, statistic_id, version)
) WITHOUT ROWID;
INSERT INTO statistic_values_by_player (statistic_id, version, player_ref, value, reach_order)
    SELECT statistic_id, version, player_ref, value, reach_order FROM statistic_values;
DROP TABLE statistic_values;
ALTER TABLE statistic_values_by_player RENAME TO statistic_values;
CREATE INDEX statistic_ranking ON statistic_values (statistic_id, version, value DESC, reach_order, player_ref);
)",
         R"(
ALTER TABLE statistic_values DROP CONSTRAINT statistic_values_by_id_pkey;
ALTER TABLE statistic_values ADD PRIMARY KEY (player_ref, statistic_id, version);
)"},
        // SQLite's server keeps the leaderboards' order in memory (one process owns the file),
        // so its values need no ranking index, whose entries move with every change of a
        // value: only an index of which players have a value in a version, read when a board
        // is first asked for, which a changed value leaves as it is. PostgreSQL, shared by
        // several processes, keeps ranking in its index.
        {R"(
DROP INDEX statistic_ranking;
CREATE INDEX statistic_members ON statistic_values (statistic_id, version);
)",
         R"(
SELECT 1;
)"},
        // A save is a compressed record in base64, which PostgreSQL's own compression cannot
        // shrink: it tried on every save, a tenth of its CPU under the game's full load, and
        // then stored the value as it was. Values are now stored out of line without trying;
        // the ones already compressed read as before.
        {R"(
SELECT 1;
)",
         R"(
ALTER TABLE player_data ALTER COLUMN entries SET STORAGE EXTERNAL;
)"},
    };
    return list;
}

const SqlStatement kReadVersion("SELECT version FROM schema_version");
const SqlStatement kInsertVersion("INSERT INTO schema_version (version) VALUES ($1)");
const SqlStatement kUpdateVersion("UPDATE schema_version SET version = $1");

}  // namespace

int latestSchemaVersion() {
    return static_cast<int>(migrations().size());
}

int migrateSchema(SqlConnection& connection, int target) {
    const bool postgres = connection.dialect() == SqlDialect::Postgres;
    connection.begin();
    try {
        // One migrating process at a time; the others wait here and then find nothing to do.
        if (postgres) connection.executeScript("SELECT pg_advisory_xact_lock(727100)");
        connection.executeScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        auto rows = connection.query(kReadVersion, {});
        int version = 0;
        if (rows.empty())
            connection.execute(kInsertVersion, {int64_t{0}});
        else
            version = static_cast<int>(rows.front().integer(0));
        if (version > latestSchemaVersion())
            throw SqlError("the database was written by a newer server (schema " + std::to_string(version) +
                           ")");
        for (int v = version; v < target; ++v) {
            const Migration& m = migrations()[v];
            connection.executeScript(postgres ? m.postgres : m.sqlite);
        }
        version = std::max(version, target);
        connection.execute(kUpdateVersion, {int64_t{version}});
        connection.commit();
        return version;
    } catch (...) {
        connection.rollback();
        throw;
    }
}

}  // namespace hr::server
