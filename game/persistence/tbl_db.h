#pragma once
// Base of the records kept as files and the file store itself: each record is one JSON text,
// scrambled and stored as dbSavePath + "/db_" + type + ".dat".

#include <string>

#include "game/framework/json/Record.h"

class tbl_db {
public:
    static inline const std::string prefix = "db_";
    static inline const std::string dbSaveForder = "gamedb";

    virtual ~tbl_db() = default;

    // "file://" + data directory + "/gamedb"; set by CreateDBForder.
    static std::string& dbSavePath();
    // Whether files are scrambled (true).
    static bool& needjiami();

    // Writes the text as the record file of the type, replacing the old one in one step. False
    // (after the red log lines) when it could not be written; the old file is then untouched
    // and the text waits in PendingSaves, which writes it once the disk takes it again.
    static bool save(const std::string& data, const std::string& type);

    // The unscrambled text of the record file; "" when there is none or it cannot be read. A
    // file that cannot be read is kept aside (KeepAside) so the next save does not destroy it.
    static std::string read(const std::string& type);

    // Moves the record file of the type to "<file>.bad" (or the next free "<file>.bad.N") and
    // returns that path; "" when nothing was moved. For files whose text does not parse.
    static std::string KeepAside(const std::string& type);

    static void CreateDBForder();

    // The record file of the type: dbSavePath + "/db_" + type + ".dat".
    static std::string FilePath(const std::string& type);

    // The record as compact JSON.
    virtual std::string ToString() const = 0;

    // The dirty mark: the record changed since it was last written.
    bool needsave = false;
};
GAME_RECORD(tbl_db, needsave)

// The text with the values of secret members ("authorizationToken", "tttk") replaced by a
// redacted form, for log lines. Text that is not a JSON object comes back unchanged.
std::string RedactRecordSecrets(const std::string& text);
