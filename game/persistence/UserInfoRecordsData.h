#pragma once
// Read-only copies of server data: the player's profile and the account balance.

#include <string>

#include "game/net/protocol/ServerRecords.h"

class UserInfoRecordsData {
public:
    const std::string& userName() const { return m_Info.nickname; }
    const std::string& avatarUrl() const { return m_Info.headImgUrl; }
    const std::string& userGender() const { return m_Info.sex; }
    // The id shown to the player; its presence means the player has a server identity.
    const std::string& userID() const { return m_Info.invitationCode; }
    const UserInfoRecords& GetUserInfo() const { return m_Info; }

    void OnChangeUserInfoRecords(const UserInfoRecords& record) { m_Info = record; }

private:
    UserInfoRecords m_Info;
};
