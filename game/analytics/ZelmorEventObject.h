#pragma once
// One analytics event record: type, page, action and content kind with named parameters in the
// order they were added; SentEvent hands it to the analytics sink.

#include <string>

#include <nlohmann/json.hpp>

enum class ZelmorEventType { Task = 0, Click = 1, Show = 2 };
enum class UserLogType { Update = 0, Add = 1, Once = 2 };

class ZelmorEventObject {
public:
    ZelmorEventObject(ZelmorEventType type, std::string page, std::string action,
                      std::string content);

    ZelmorEventObject& addString(const std::string& key, const std::string& value);
    ZelmorEventObject& addInt(const std::string& key, int value);
    ZelmorEventObject& addFloat(const std::string& key, float value);
    void SentEvent() const;

    // The record as handed to the sink.
    nlohmann::ordered_json ToJson() const;

    ZelmorEventType type;
    std::string page;
    std::string action;
    std::string content;
    nlohmann::ordered_json eventDics = nlohmann::ordered_json::object();
};

// User attribute records; the game does not use them.
class TGAUserObject {
public:
    explicit TGAUserObject(UserLogType logType) : type(logType) {}
    UserLogType type;
    nlohmann::ordered_json dics = nlohmann::ordered_json::object();
    void SentEvent() { dics = nlohmann::ordered_json::object(); }
};

class ZelmorUserObject {
public:
    explicit ZelmorUserObject(UserLogType logType) : type(logType) {}
    UserLogType type;
    nlohmann::ordered_json dics = nlohmann::ordered_json::object();
    // Keys must be lower-case; any other is named in an error line.
    void add(const std::string& key, const nlohmann::ordered_json& value);
    void SentEvent() { dics = nlohmann::ordered_json::object(); }
};
