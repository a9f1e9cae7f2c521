#pragma once
// The local save store: made once at start (by the boot), it creates the record folder; initDB
// then loads or creates the user record, raises OnUserCidKnown and counts this start.

class DB {
public:
    static inline const char* const DateFormat = "yyyy-MM-dd HH:mm:ss";

    // Becomes DB::inst() of the current World and creates the record folder.
    DB();

    // The store of the current World; null before one is made.
    static DB* inst();
    // Makes the current World's store unless it has one.
    static DB& Create();

    // Loads or creates the user record and counts this start.
    void initDB();

private:
    void initUserData();
};
