#pragma once
// The host application around the game: calls into it by method name, and the messages it
// sends back to named receivers in the game.

#include <string>
#include <vector>

namespace platform {

struct HostMessage {
    std::string receiver;  // name of the game object the message is for
    std::string method;
    std::string argument;
};

class HostActivity {
public:
    virtual ~HostActivity() = default;
    virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;
    // Messages that arrived since the last call, oldest first.
    virtual std::vector<HostMessage> TakeMessages() = 0;
};

}  // namespace platform
