/*
 * Decodes a clip held in memory into RGBA pictures, one per call to Next. Opening feeds the bytes
 * through a custom I/O context to the demuxer, picks a video stream and opens its decoder;
 * failures along the way come as VideoError. Next then pulls: it asks the decoder for a frame, and
 * only when that wants more input does FeedPacket read another packet, until the end of the file
 * starts the drain. Rewind seeks back, flushes the decoder and clears the drain state, so the same
 * loop can run again.
 */
#include "platform/ffmpeg/FfmpegVideoCodec.h"

#include <algorithm>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

// Size of the buffer the demuxer reads the clip through.
constexpr int kIoBufferSize = 32 * 1024;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The clip's bytes as a seekable stream for the demuxer.
struct MemoryInput {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;

    static int Read(void* opaque, std::uint8_t* buffer, int size) {
        auto* self = static_cast<MemoryInput*>(opaque);
        // Seek keeps position within 0..size, so this subtraction cannot wrap.
        const std::size_t left = self->bytes.size() - self->position;
        const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(size, 0)));
        // An avio read callback reports the end as AVERROR_EOF, not as a count of 0.
        if (count == 0) {
            return AVERROR_EOF;
        }
        std::memcpy(buffer, self->bytes.data() + self->position, count);
        self->position += count;
        return static_cast<int>(count);
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<MemoryInput*>(opaque);
        const auto size = static_cast<std::int64_t>(self->bytes.size());
        // AVSEEK_SIZE is a query: it wants the total length and must leave the position alone.
        if ((whence & AVSEEK_SIZE) != 0) {
            return size;
        }
        std::int64_t target = 0;
        // AVSEEK_FORCE is a flag that may be combined with whence, so it is masked off before the
        // comparison.
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                target = offset;
                break;
            case SEEK_CUR:
                target = static_cast<std::int64_t>(self->position) + offset;
                break;
            case SEEK_END:
                target = size + offset;
                break;
            default:
                return AVERROR(EINVAL);
        }
        // Landing exactly on size is allowed, and the next Read then reports the end. For 100
        // bytes, SEEK_END with -10 gives 90, while +1 gives 101 and fails with the position
        // unchanged.
        if (target < 0 || target > size) {
            return AVERROR(EINVAL);
        }
        self->position = static_cast<std::size_t>(target);
        return target;
    }
};

class FfmpegStream final : public VideoStream {
public:
    FfmpegStream(std::vector<std::uint8_t> bytes, std::string name) : m_name(std::move(name)) {
        m_input.bytes = std::move(bytes);
        // The destructor does not run when the constructor throws, so whatever OpenAll has
        // acquired by then is released here.
        try {
            OpenAll();
        } catch (...) {
            CloseAll();
            throw;
        }
    }
    ~FfmpegStream() override { CloseAll(); }
    FfmpegStream(const FfmpegStream&) = delete;
    FfmpegStream& operator=(const FfmpegStream&) = delete;

    int width() const override { return m_codec->width; }
    int height() const override { return m_codec->height; }
    double frameRate() const override { return m_frameRate; }

    // Returns true with one picture in out, or false once the decoder is drained. A frame may need
    // several packets, so EAGAIN feeds one more and asks again.
    bool Next(VideoFrame& out) override {
        while (true) {
            const int received = avcodec_receive_frame(m_codec, m_frame);
            if (received == 0) {
                Convert(out);
                av_frame_unref(m_frame);
                return true;
            }
            if (received == AVERROR_EOF) {
                return false;
            }
            if (received != AVERROR(EAGAIN)) {
                Fail("does not decode: " + AvError(received));
            }
            FeedPacket();
        }
    }

    void Rewind() override {
        const int sought = av_seek_frame(m_format, m_streamIndex, m_startPts, AVSEEK_FLAG_BACKWARD);
        if (sought < 0) {
            Fail("cannot seek to the start: " + AvError(sought));
        }
        // Drops what the decoder holds from before the seek and ends its drained state, so that it
        // accepts packets again.
        avcodec_flush_buffers(m_codec);
        m_draining = false;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw VideoError("video clip " + m_name + " " + what);
    }

    void OpenAll() {
        if (m_input.bytes.empty()) {
            Fail("is empty");
        }
        auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
        if (!ioBuffer) {
            Fail("cannot get memory to read");
        }
        // The I/O context keeps a raw pointer to m_input, so this object must stay at one address
        // while it is open.
        m_io = avio_alloc_context(ioBuffer, kIoBufferSize, 0, &m_input, &MemoryInput::Read, nullptr,
                                  &MemoryInput::Seek);
        if (!m_io) {
            // No I/O context owns the buffer yet, so CloseAll would not find it.
            av_free(ioBuffer);
            Fail("cannot get memory to read");
        }
        m_format = avformat_alloc_context();
        if (!m_format) {
            Fail("cannot get memory to read");
        }
        m_format->pb = m_io;
        // Tells libavformat that the I/O context belongs to the caller: closing the input leaves
        // it alone, and CloseAll frees it.
        m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (const int opened = avformat_open_input(&m_format, nullptr, nullptr, nullptr);
            opened < 0) {
            // avformat_open_input frees the context on failure.
            m_format = nullptr;
            Fail("is not a video file (" + AvError(opened) + ")");
        }
        if (const int found = avformat_find_stream_info(m_format, nullptr); found < 0) {
            Fail("has no readable streams (" + AvError(found) + ")");
        }
        const AVCodec* decoder = nullptr;
        m_streamIndex = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (m_streamIndex < 0 || !decoder) {
            Fail("has no video stream this build decodes");
        }
        AVStream* stream = m_format->streams[m_streamIndex];
        const AVCodecParameters* parameters = stream->codecpar;
        // Tested before the decoder is opened. A side equal to kMaxVideoSide still passes.
        if (parameters->width <= 0 || parameters->height <= 0 ||
            parameters->width > kMaxVideoSide || parameters->height > kMaxVideoSide) {
            Fail("has a frame size of " + std::to_string(parameters->width) + "x" +
                 std::to_string(parameters->height) + ", outside 1.." +
                 std::to_string(kMaxVideoSide));
        }
        m_codec = avcodec_alloc_context3(decoder);
        if (!m_codec || avcodec_parameters_to_context(m_codec, parameters) < 0) {
            Fail("cannot set up its decoder");
        }
        // One thread: the caller already decodes off the main thread, and frame threading
        // would hold frames back.
        m_codec->thread_count = 1;
        if (const int opened = avcodec_open2(m_codec, decoder, nullptr); opened < 0) {
            Fail("cannot open its decoder (" + AvError(opened) + ")");
        }
        CheckWhole(stream);
        m_timeBase = av_q2d(stream->time_base);
        // A stream's clock may start above 0. Convert subtracts this value, so picture times count
        // from the start of the clip.
        m_startPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        const AVRational rate = av_guess_frame_rate(m_format, stream, nullptr);
        // An unknown rate has a zero numerator or denominator, and 30 stands in for it. A rate of
        // 30000/1001 gives about 29.97.
        m_frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        if (!m_packet || !m_frame) {
            Fail("cannot get memory to decode");
        }
    }

    // A container that indexes its frames (MP4) says where each one lies: a file cut short
    // is refused here, before any frame is shown, rather than stopping partway through.
    void CheckWhole(AVStream* stream) const {
        const int entries = avformat_index_get_entries_count(stream);
        const auto size = static_cast<std::int64_t>(m_input.bytes.size());
        std::int64_t end = 0;
        int missing = 0;
        // In a 1000-byte clip, an entry of 200 bytes at position 900 ends at 1100: it counts as
        // missing and raises end to at least 1100. With no index entries the loop does nothing and
        // the clip passes.
        for (int i = 0; i < entries; ++i) {
            if (const AVIndexEntry* entry = avformat_index_get_entry(stream, i)) {
                end = std::max(end, entry->pos + entry->size);
                missing += entry->pos + entry->size > size ? 1 : 0;
            }
        }
        if (missing > 0) {
            Fail("is cut short: " + std::to_string(missing) + " of its " + std::to_string(entries) +
                 " frames lie past its end (byte " + std::to_string(end) + " of " +
                 std::to_string(size) + ")");
        }
    }

    // Also works on a half-opened stream, since these free functions accept null. The demuxer is
    // closed before the I/O context it reads through.
    void CloseAll() {
        sws_freeContext(m_scaler);
        m_scaler = nullptr;
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_codec);
        avformat_close_input(&m_format);
        if (m_io) {
            // libavformat may have replaced the buffer given to avio_alloc_context, so the current
            // one is freed through the context; avio_context_free does not free it.
            av_freep(&m_io->buffer);
            avio_context_free(&m_io);
        }
    }

    // Hands the decoder the next packet of the video stream, or the end of the clip.
    void FeedPacket() {
        // Once the null packet is in, the decoder should answer with frames or AVERROR_EOF. This
        // check turns a further request for input into an error, so Next cannot loop without end.
        if (m_draining) {
            Fail("decoder asked for data after the end");
        }
        while (true) {
            const int read = av_read_frame(m_format, m_packet);
            if (read < 0) {
                // End of file or a truncated tail: let the decoder give back what it holds.
                m_draining = true;
                // A null packet starts the drain: the decoder returns the frames it still holds
                // and then AVERROR_EOF, which makes Next return false.
                avcodec_send_packet(m_codec, nullptr);
                return;
            }
            // Packets of other streams, such as audio, are released and skipped before the packet
            // object is reused.
            if (m_packet->stream_index != m_streamIndex) {
                av_packet_unref(m_packet);
                continue;
            }
            const int sent = avcodec_send_packet(m_codec, m_packet);
            // The decoder takes its own reference to the data, so this one is released whether or
            // not sending worked.
            av_packet_unref(m_packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                Fail("does not decode: " + AvError(sent));
            }
            return;
        }
    }

    void Convert(VideoFrame& out) {
        const int w = m_frame->width;
        const int h = m_frame->height;
        if (w != m_codec->width || h != m_codec->height || w <= 0 || h <= 0) {
            Fail("changes its frame size mid-stream");
        }
        // The scaler is reused while its parameters stay the same and rebuilt when the pixel
        // format changes. Source and target sizes are equal, so this converts colour without
        // resizing.
        m_scaler =
            sws_getCachedContext(m_scaler, w, h, static_cast<AVPixelFormat>(m_frame->format), w, h,
                                 AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
        if (!m_scaler) {
            Fail("has a pixel format that cannot be converted");
        }
        out.width = w;
        out.height = h;
        out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        std::uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
        // RGBA is a single packed plane without row padding: a picture 640 wide has rows of 2560
        // bytes.
        int strides[4] = {w * 4, 0, 0, 0};
        sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, h, planes, strides);
        const std::int64_t pts = m_frame->best_effort_timestamp;
        // Without a timestamp the time is one frame after the value already in out, which counts
        // on the caller passing the previous VideoFrame back in. Otherwise ticks become seconds:
        // pts 1800 with start 900 and a time base of 1/90000 gives 0.01. Times before the start
        // are clamped to 0.
        out.time = pts == AV_NOPTS_VALUE
                       ? out.time + 1.0 / m_frameRate
                       : std::max(0.0, static_cast<double>(pts - m_startPts) * m_timeBase);
    }

    std::string m_name;
    MemoryInput m_input;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwsContext* m_scaler = nullptr;
    int m_streamIndex = -1;
    double m_timeBase = 0.0;
    std::int64_t m_startPts = 0;
    double m_frameRate = 30.0;
    bool m_draining = false;
};

}  // namespace

std::unique_ptr<VideoStream> FfmpegVideoCodec::Open(std::vector<std::uint8_t> bytes,
                                                    const std::string& name) const {
    // The library's own lines would repeat, less clearly, what VideoError says.
    static std::once_flag quiet;
    // The log level is global to the library, so setting it once covers later streams too.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    return std::make_unique<FfmpegStream>(std::move(bytes), name);
}

}  // namespace platform
