// Where the player's visit ends when a packet of each kind opens and when its amount shows.
#include "game/economy/redpacket/RedPacketPanel.h"

namespace {

using Ads = GlobalEnum::AdsType;
using End = GlobalEnum::AppEndPos;

// One row per packet kind: where the visit stands while the packet is unopened, and where once its
// amount shows.
struct EndPositions {
    Ads type;
    End onOpen;
    End onAmount;
};

// The two positions need not belong together: PassLevelGetTips stays at Home until its amount
// shows, then becomes Level_packet_get.
constexpr EndPositions kEndPositions[] = {
    {Ads::PassLevel, End::Level_packet, End::Level_packet_get},
    {Ads::PassLevelGetTips, End::Home, End::Level_packet_get},
    {Ads::Lucky, End::Lucky_packet, End::Lucky_packet_get},
    {Ads::Task, End::Daily_task_packet, End::Daily_task_packet_get},
    {Ads::Daily, End::Checkin_packet, End::Checkin_packet_get},
    {Ads::Achieve, End::Achievement_task_packet, End::Achievement_task_packet_get},
    {Ads::Turntable, End::Turntable, End::Turntable_packet_get},
    {Ads::Bubble, End::Bubble_packet, End::Bubble_packet_get},
    {Ads::PassLevelNotRed, End::Pop, End::Level_packet_get},
    {Ads::GoodLucky, End::GoodLucky, End::Lucky_packet_get},
    {Ads::Happiness, End::Happiness, End::Lucky_packet_get},
};

// Null for a kind without a row, such as PopRedPacket; both callers then fall back to Home.
const EndPositions* Find(Ads type) {
    for (const EndPositions& row : kEndPositions) {
        if (row.type == type) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

// InitPanel broadcasts this for an unopened packet.
GlobalEnum::AppEndPos RedPacketPanel::OpenPanelGetEndPosType(GlobalEnum::AdsType type) {
    const EndPositions* row = Find(type);
    return row ? row->onOpen : End::Home;
}

// Despite its name this is broadcast by ShowGot, when the amount appears, not when the panel
// closes.
GlobalEnum::AppEndPos RedPacketPanel::ClosePanelGetEndPosType(GlobalEnum::AdsType type) {
    const EndPositions* row = Find(type);
    return row ? row->onAmount : End::Home;
}
