/*
 * Turns a picture's painting record into a video over many game frames. Export checks the scene,
 * opens the worker and starts the coroutine, which paints the blocks due, renders the frame, reads
 * it back and offers it to the worker's queue. A refused frame is kept and offered again on the
 * next tick, so a slow encoder delays the export but not the game. Each way out of the coroutine
 * goes through Finish, which drops the worker, stores the result and restarts the viewer's replay
 * if the picture is still shown.
 */
#include "game/screens/main/ReplayExport.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "game/catalogue/MainItemData.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/ReplayEncodeWorker.h"
#include "game/screens/main/ShowMode.h"
#include "game/ui/UIManager.h"

namespace {

// Held as a service of the current World, so the encoder belongs to that World; it is null until
// SetEncoder is called.
struct EncoderSlot {
    const platform::VideoEncoder* encoder = nullptr;
};

// At 30 frames a second these bounds are 150 and 270 frames.
constexpr int kMinFillFrames = 5 * ReplayExport::kFps;
constexpr int kMaxFillFrames = 9 * ReplayExport::kFps;
// Frames a block gets when there are few: the viewer's replay pace of a tenth of a second.
constexpr int kFramesPerBlock = 3;
constexpr int kDepthBits = 24;

using Clock = std::chrono::steady_clock;

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// ReplayEncodeWorker, and the unique_ptr needs the full type to delete it.
ReplayExport::ReplayExport() = default;
ReplayExport::~ReplayExport() = default;

ReplayExport& ReplayExport::Current() {
    return *Instance();
}

void ReplayExport::SetEncoder(const platform::VideoEncoder* encoder) {
    engine::World::Current().Service<EncoderSlot>().encoder = encoder;
}

int ReplayExport::FillFrames(std::size_t blocks) {
    // 20 blocks want 60 frames and get the minimum of 150, 70 blocks get their 210, and 200 blocks
    // want 600 but are held to 270.
    const std::size_t wanted = blocks * kFramesPerBlock;
    return static_cast<int>(std::clamp<std::size_t>(wanted, kMinFillFrames, kMaxFillFrames));
}

std::size_t ReplayExport::BlocksShown(int frame, int fillFrames, std::size_t blocks) {
    // Besides giving the last frame every block, this keeps `last` below from being zero in the
    // division.
    if (fillFrames <= 1 || frame >= fillFrames - 1) {
        return blocks;
    }
    const auto f = static_cast<std::size_t>(std::max(frame, 0));
    const auto last = static_cast<std::size_t>(fillFrames - 1);
    // Adding half of `last` rounds to the nearest block. With 10 blocks over 150 frames, frame 7
    // gives 144 / 149 = 0 and frame 8 gives 154 / 149 = 1, so the first block appears at frame 8.
    return (f * blocks + last / 2) / last;
}

std::string ReplayExport::VideoPath(const MainItemData& item) {
    const std::filesystem::path folder = std::filesystem::path(item.localHhdPhoto()).parent_path();
    return (folder / (MainItemData::FileNamePart(item.Code()) + "_replay.mp4")).string();
}

bool ReplayExport::Export(MainItemData* item) {
    const platform::VideoEncoder* encoder = engine::World::Current().Service<EncoderSlot>().encoder;
    PaintRootPort& paint = PaintRootPort::Current();
    // The scene must show this very item, compared by pointer, and have a snapshot target, because
    // the video takes its size from it.
    if (m_running || !encoder || !item || paint.CurrentItem() != item || !paint.SnapshotTarget()) {
        return false;
    }
    const std::string path = Tools::ReplaceFileStart(VideoPath(*item));
    const std::shared_ptr<engine::TextureBase> target = paint.SnapshotTarget();
    // 4:2:0 video wants even sides; an odd snapshot loses its last column or row.
    const int width = target->width() & ~1;
    // Clearing the lowest bit turns 1025 into 1024, and a side of 1 into 0, which the next check
    // refuses.
    const int height = target->height() & ~1;
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // A record of 70 blocks gives 210 + 30 = 240 frames, or 8 seconds.
    m_totalFrames = FillFrames(item->Record().size()) + kHoldFrames;
    m_worker =
        std::make_unique<ReplayEncodeWorker>(*encoder, path, width, height, kFps, kQueueFrames);
    m_running = true;
    m_longestTick = {};
    m_tickTotal = {};
    m_ticks = 0;
    // Run reads m_worker and m_totalFrames, so both are set before it starts.
    m_routine = StartCoroutine(Run(item));
    return true;
}

float ReplayExport::progress() const {
    // Without a worker there is no count to divide: that reads as 0 during an export and as 1 when
    // none is running.
    if (!m_worker || m_totalFrames <= 0) {
        return m_running ? 0.0f : 1.0f;
    }
    return std::min(1.0f,
                    static_cast<float>(m_worker->written()) / static_cast<float>(m_totalFrames));
}

bool ReplayExport::WaitForWorker(std::chrono::milliseconds limit) {
    return !m_worker || m_worker->WaitIdle(limit);
}

engine::Routine ReplayExport::Run(MainItemData* item) {
    PaintRootPort& paint = PaintRootPort::Current();
    const std::shared_ptr<engine::TextureBase> shown = paint.SnapshotTarget();
    const auto* shownTarget = dynamic_cast<const engine::RenderTexture*>(shown.get());
    const int samples = shownTarget ? shownTarget->antiAliasing() : 1;
    // The sides are rounded as in Export, so the bytes read back match the size the writer was
    // opened with. The sample count follows the shown target, or is 1 when that is not a
    // RenderTexture.
    const auto target = std::make_shared<engine::RenderTexture>(
        shown->width() & ~1, shown->height() & ~1, kDepthBits, samples);

    // The export paints the scene itself; the viewer's replay waits until it is over.
    ShowMode::Current().StopReplay();
    paint.svgMeshReset();
    const std::vector<int> record = item->Record();
    const int fillFrames = FillFrames(record.size());
    std::size_t painted = 0;
    std::vector<std::uint8_t> frame;
    bool pending = false;
    int next = 0;
    while (next < m_totalFrames) {
        const Clock::time_point tickStart = Clock::now();
        // Tested on every tick, because the player can leave the picture while the coroutine is
        // suspended.
        if (paint.CurrentItem() != item) {
            m_worker->Cancel();
            Finish(item, false, "the picture was closed", true);
            co_return;
        }
        bool rendered = false;
        for (int k = 0; k < kFramesPerTick && next < m_totalFrames; ++k) {
            // The held frames at the end repeat the last one without rendering it again; a
            // frame the encoder had no room for waits as it is.
            if (!pending && (frame.empty() || next < fillFrames)) {
                const std::size_t want = BlocksShown(next, fillFrames, record.size());
                // `painted` carries over between frames, so a frame paints only the blocks added
                // since the last one.
                for (; painted < want; ++painted) {
                    paint.ShowBlockPainted(record[painted]);
                }
                const std::shared_ptr<engine::Texture> image = paint.RenderShowFrame(target);
                if (!image) {
                    m_worker->Cancel();
                    Finish(item, false, "the frame could not be rendered");
                    co_return;
                }
                frame = image->image().rgba;
                rendered = true;
            }
            pending = true;
            // TryPush receives a copy, so `frame` survives a refusal for the next try and also
            // serves the held frames at the end.
            if (!m_worker->TryPush(frame)) {
                break;  // the encoder is behind
            }
            pending = false;
            ++next;
        }
        // Ticks that only retried or repeated a frame are left out, so they do not pull the mean
        // down.
        if (rendered) {
            const std::chrono::nanoseconds took = Clock::now() - tickStart;
            m_longestTick = std::max(m_longestTick, took);
            m_tickTotal += took;
            ++m_ticks;
        }
        if (m_worker->done()) {
            break;  // it failed
        }
        co_await engine::WaitFrame{};
    }
    m_worker->Close();
    // Waiting by coroutine lets the game keep running while the worker drains its queue and
    // completes the file.
    co_await engine::WaitUntil{[this] { return m_worker->done(); }};
    Finish(item, m_worker->error().empty(), m_worker->error());
}

void ReplayExport::Finish(MainItemData* item, bool ok, std::string error, bool cancelled) {
    if (m_worker) {
        Tools::Debug(GlobalEnum::DebugColor::Normal,
                     "replay video (" + m_worker->encoderName() + "): " + (ok ? "saved" : error));
    }
    m_worker.reset();  // stopped already: the join is immediate
    m_running = false;
    m_lastOk = ok;
    m_lastError = std::move(error);
    // Back to the viewer's replay, as the export found the scene.
    if (PaintRootPort::Current().CurrentItem() == item) {
        ShowMode::Current().replayReady();
    }
    if (!ok) {
        if (cancelled) {
            GameLog::Current().Info("replay video: cancelled, " + m_lastError);
        } else {
            GameLog::Current().Error("replay video: " + m_lastError);
        }
        return;
    }
    if (UIManager::Instance()) {
        GameScreenSeams::Current().ShowTextTip("保存成功");
    }
}

void ReplayExport::OnDestroy() {
    // Dropping the worker cancels an unfinished clip and joins its thread, so this can block until
    // the current write ends.
    m_worker.reset();
    m_running = false;
}
