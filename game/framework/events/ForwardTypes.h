#pragma once
// Types that events carry but that other parts of the game define. Declared here so the event
// registry can name them without depending on those parts.

namespace engine {
struct Vector3;
}  // namespace engine
namespace engine::input {
class GestureRecognizer;  // the tap that was recognised
}  // namespace engine::input

struct MainItemData;      // a catalogue entry (owned by the catalogue)
struct GroupInfo;         // a colour group of the picture scene (owned by the scene)
struct Withdrawals;       // withdrawal history answer
struct WithdrawRecords;   // one withdrawal option
struct WithdrawPlayList;  // one line of the withdrawal notice ticker
struct IdentityInfo;      // identity-check result
struct NetTip;            // a message of the server layer for the player (owned by net)
struct webRet;            // a server answer envelope (owned by net/protocol)
