#pragma once
// A component that plays one clip into a texture: Open hands it the clip's bytes, a worker
// decodes ahead, and each frame the newest frame that is due by engine time replaces the
// texture's pixels (a buffer swap; the upload happens at the next draw). The player reports
// `prepareCompleted` once its first frame is in the texture, then plays on by itself while its
// node is active, looping when `isLooping`. A clip that does not open or decode is logged with
// its name and reported through `errorReceived`; it never prepares.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecodeWorker.h"

namespace engine::video {

class VideoPlayer : public Component {
public:
    using Handler = Delegate<void(VideoPlayer*)>;
    using ErrorHandler = Delegate<void(VideoPlayer*, const std::string&)>;

    // Must be set before Open.
    bool isLooping = true;
    // Shows the texture once the clip is prepared (optional).
    ui::RawImage* targetImage = nullptr;
    Handler prepareCompleted;
    ErrorHandler errorReceived;

    // Starts opening and decoding the clip on the worker (name is for messages), dropping any
    // clip opened before. False, with the error logged and reported, when this World has no
    // codec; bytes that are not a playable clip are logged and reported once the worker has
    // found out (in lockstep, at the next Advance).
    bool Open(std::vector<std::uint8_t> bytes, const std::string& name);
    // Stops decoding and forgets the clip; the texture keeps its last frame.
    void Stop();

    bool isPrepared() const { return m_prepared; }
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    const std::string& name() const { return m_name; }
    // Null until prepared.
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    // Playback seconds since the clip was prepared (grows on across loops).
    double time() const { return m_time; }
    // Showing time of the frame in the texture, and how many frames it has shown.
    double frameTime() const { return m_frameTime; }
    std::int64_t framesShown() const { return m_framesShown; }
    // The decoding worker, while a clip is open.
    const VideoDecodeWorker* worker() const { return m_worker.get(); }

    // One main-thread step of deltaTime seconds: what Update does with the frame's delta.
    void Advance(double deltaTime);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Prepare(bool wait);
    void Show(TimedFrame frame);
    void Fail(const std::string& message);

    std::unique_ptr<VideoDecodeWorker> m_worker;
    std::shared_ptr<Texture> m_texture;
    std::string m_name;
    std::string m_error;
    bool m_prepared = false;
    double m_time = 0.0;
    double m_frameTime = 0.0;
    std::int64_t m_framesShown = 0;
};

}  // namespace engine::video
