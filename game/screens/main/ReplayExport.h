#pragma once
// Saving a shown picture's replay as a short video next to its saved photo: the picture fills
// block by block in the order it was painted, then the finished picture holds for a second.
// The frames are rendered on the main thread, one a game frame, by the snapshot camera into a
// target of their own and read back; a worker thread encodes them, so no frame waits on the
// encoder. Without an encoder (SetEncoder) nothing is exported.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/framework/core/Singleton.h"
#include "platform/api/VideoEncoder.h"

struct MainItemData;
class ReplayEncodeWorker;

class ReplayExport : public Singleton<ReplayExport> {
public:
    static constexpr int kFps = 30;
    // The finished picture at the end, one second.
    static constexpr int kHoldFrames = kFps;
    // Frames rendered in one game frame at most: a render and a read-back of the snapshot size.
    static constexpr int kFramesPerTick = 1;
    // Rendered frames waiting for the encoder at most (each is a snapshot-sized RGBA image).
    static constexpr std::size_t kQueueFrames = 8;

    ReplayExport();
    ~ReplayExport() override;

    static ReplayExport& Current();
    // The app's encoder; it stays the caller's and must outlive the World's exports.
    static void SetEncoder(const platform::VideoEncoder* encoder);

    // Frames of the filling part for a record of n blocks: a tenth of a second a block, kept
    // within 5 to 9 seconds so that the whole clip lasts 6 to 10.
    static int FillFrames(std::size_t blocks);
    // How many record entries fill frame `frame` (of `fillFrames`) shows: none in the first,
    // all in the last, evenly spread between.
    static std::size_t BlocksShown(int frame, int fillFrames, std::size_t blocks);
    // The video's file: the saved photo's folder, named after the picture's code.
    static std::string VideoPath(const MainItemData& item);

    // Starts exporting the picture show mode shows; false (nothing starts) while an export
    // runs, without an encoder or when the scene does not show `item`.
    bool Export(MainItemData* item);
    bool running() const { return m_running; }
    // Share of the frames encoded, 0 to 1.
    float progress() const;
    // The last finished export: whether its file was written, and the error when not.
    bool lastOk() const { return m_lastOk; }
    const std::string& lastError() const { return m_lastError; }
    // The longest main-thread time one game frame of the running or last export took.
    std::chrono::nanoseconds longestTick() const { return m_longestTick; }
    // The mean main-thread time of its game frames that rendered.
    std::chrono::nanoseconds meanTick() const {
        return m_ticks > 0 ? m_tickTotal / m_ticks : std::chrono::nanoseconds{0};
    }

    // Blocks up to `limit` until the worker has encoded every frame handed to it so far (or
    // failed); true when it has. For tests and shutdown, never for a game frame.
    bool WaitForWorker(std::chrono::milliseconds limit);

    void OnDestroy() override;

private:
    engine::Routine Run(MainItemData* item);
    // `cancelled`: the player left the picture, which is no failure to report.
    void Finish(MainItemData* item, bool ok, std::string error, bool cancelled = false);

    std::unique_ptr<ReplayEncodeWorker> m_worker;
    engine::RoutineHandle m_routine;
    bool m_running = false;
    bool m_lastOk = false;
    std::string m_lastError;
    int m_totalFrames = 0;
    std::chrono::nanoseconds m_longestTick{0};
    std::chrono::nanoseconds m_tickTotal{0};
    int m_ticks = 0;
};
