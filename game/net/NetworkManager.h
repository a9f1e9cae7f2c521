#pragma once
// The server API of the game: one operation per endpoint. Only what the player records use is
// here so far; the requests themselves need the HTTP transport.

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/utils/Tools.h"

class NetworkManager {
public:
    virtual ~NetworkManager() = default;

    // Start-up answers received since the last login, and how many the login screen waits for.
    int loadOkNum = 0;
    int maxNum = 1;
    bool LoginTimeOut = false;

    // Uploads one player content record ("content" + index = text).
    virtual void SetUserContentInfo(int contentIndex, const std::string& content) {
        (void)content;
        Tools::Debug(
            GlobalEnum::DebugColor::Red,
            "server API not available: content" + std::to_string(contentIndex) + " not uploaded");
    }

    // Asks for the 80-picture milestone reward.
    virtual void GetTimesAddEightieth() {
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     "server API not available: milestone request not sent");
    }

    // The current World's service, made on first use.
    static NetworkManager& Instance() {
        Slot& slot = engine::World::Current().Service<Slot>();
        if (!slot.service) {
            slot.service = std::make_unique<NetworkManager>();
        }
        return *slot.service;
    }

    // Replaces the World's service (a stand-in in tests).
    static void Install(std::unique_ptr<NetworkManager> service) {
        engine::World::Current().Service<Slot>().service = std::move(service);
    }

private:
    struct Slot {
        std::unique_ptr<NetworkManager> service;
    };
};
