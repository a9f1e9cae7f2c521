#pragma once
// Fault injection for tests: per request path, what goes wrong with the next answers. Faults that
// refuse a request (status, envelope code) act before it is handled; faults that spoil the answer
// (truncated or non-JSON body, missing "Date", dropped connection) act after it was handled, as
// when an answer is lost on the way back.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "game/framework/json/Record.h"

namespace sandbox {

struct Fault {
    int delayMs = 0;
    int httpStatus = 0;           // answer with this status and no envelope
    bool dropConnection = false;  // send the headers, then close before the body
    bool truncateBody = false;    // send only the first half of the body
    bool nonJsonBody = false;     // send a body that is not JSON
    bool omitDate = false;        // leave out the "Date" header
    int code = 0;                 // answer with an envelope of this code and msg
    std::string msg{};
    int times = -1;  // how many requests it affects; -1: until cleared
};
GAME_RECORD(Fault, delayMs, httpStatus, dropConnection, truncateBody, nonJsonBody, omitDate, code,
            msg, times)

class FaultTable {
public:
    void Set(std::string path, Fault fault);
    void Clear(std::string_view path);
    void ClearAll();
    // The fault for one request to path, counting it against `times`.
    std::optional<Fault> Take(std::string_view path);

private:
    std::mutex m_mutex;
    std::map<std::string, Fault, std::less<>> m_faults;
};

}  // namespace sandbox
