#pragma once
// A sound clip: the file a voice plays and what its header says (rate, channels, frames), so
// that a one-shot sound's end can be timed from its length. Ogg Vorbis and WAV are understood.

#include <cstdint>
#include <span>
#include <string>

namespace engine {

class AudioClip {
public:
    struct Info {
        int sampleRate = 0;
        int channels = 0;
        std::int64_t frames = 0;  // samples per channel
    };

    AudioClip(std::string name, std::string file, Info info)
        : m_name(std::move(name)), m_file(std::move(file)), m_info(info) {}

    const std::string& name() const { return m_name; }
    // What the audio device is asked to play.
    const std::string& file() const { return m_file; }
    const Info& info() const { return m_info; }
    int frequency() const { return m_info.sampleRate; }
    int channels() const { return m_info.channels; }
    std::int64_t samples() const { return m_info.frames; }
    // Seconds, from the sample count.
    float length() const {
        return m_info.sampleRate > 0
                   ? static_cast<float>(static_cast<double>(m_info.frames) / m_info.sampleRate)
                   : 0.0f;
    }

    // Reads the header of an Ogg Vorbis or WAV file; throws AssetError for anything else, a
    // truncated file or impossible values.
    static Info ReadInfo(std::span<const std::uint8_t> bytes);

private:
    std::string m_name;
    std::string m_file;
    Info m_info;
};

}  // namespace engine
