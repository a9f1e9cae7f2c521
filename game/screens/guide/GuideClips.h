#pragma once
// Fetching the guide's clips: the address is downloaded through the game's HTTP client and the
// bytes handed to a video player. A clip that does not arrive is logged with its address; its
// player then never prepares.

#include <string>

#include "engine/video/VideoPlayer.h"
#include "platform/api/HttpClient.h"

namespace GuideClips {

// "<guide video base address>/softboot/clip<n>.mp4", n from 1.
std::string Address(int n);

// A client of their own for hosts without the game's (the offline mode); polled each frame by
// the downloads' host. Null goes back to the game's client.
void InstallHttpClient(platform::HttpClient* client);

// Starts the download; the player opens the clip when it arrives (if it is still there).
void Fetch(engine::video::VideoPlayer* player, std::string url);

}  // namespace GuideClips
