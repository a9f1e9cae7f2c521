/*
 * Encodes RGBA pictures into an MP4 file, one frame per Write. Opening sets up the encoder, the
 * container and the colour converter and writes the header. Write converts the picture to YUV
 * 4:2:0, stamps it and sends it, and Drain moves the packets that are ready into the file. Finish
 * must follow the last Write: it flushes the encoder and writes the trailer, which the destructor
 * does not do.
 */
#include "platform/ffmpeg/FfmpegVideoEncoder.h"

#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// H.264 first (whichever encoder libavcodec has for it), then the other H.264 library, then
// MPEG-4 part 2, which every libavcodec build carries.
const AVCodec* FindEncoder() {
    if (const AVCodec* h264 = avcodec_find_encoder(AV_CODEC_ID_H264)) {
        return h264;
    }
    if (const AVCodec* open = avcodec_find_encoder_by_name("libopenh264")) {
        return open;
    }
    return avcodec_find_encoder(AV_CODEC_ID_MPEG4);
}

class FfmpegWriter final : public VideoWriter {
public:
    FfmpegWriter(std::string path, int width, int height, int fps)
        : m_path(std::move(path)), m_width(width), m_height(height) {
        // OpenAll can throw halfway, and the destructor does not run then, so cleanup happens
        // here.
        try {
            OpenAll(fps);
        } catch (...) {
            CloseAll();
            throw;
        }
    }
    ~FfmpegWriter() override { CloseAll(); }
    FfmpegWriter(const FfmpegWriter&) = delete;
    FfmpegWriter& operator=(const FfmpegWriter&) = delete;

    std::string encoderName() const override { return m_codec ? m_codec->name : ""; }

    void Write(const std::uint8_t* rgba) override {
        if (m_finished) {
            Fail("a frame after the end");
        }
        // The encoder may still hold a reference to the previous picture's buffer. In that case
        // the frame gets a new buffer, so a picture waiting to be encoded is not overwritten.
        Check(av_frame_make_writable(m_frame), "frame buffer");
        // Rows are tightly packed: for 640x480, rgba must hold 480 rows of 2560 bytes, 1228800 in
        // all.
        const int stride = 4 * m_width;
        sws_scale(m_scaler, &rgba, &stride, 0, m_height, m_frame->data, m_frame->linesize);
        // Counts in the encoder's time base of 1/fps seconds: at 25 fps, pts 50 is shown at 2
        // seconds.
        m_frame->pts = m_nextPts++;
        Check(avcodec_send_frame(m_context, m_frame), "encoding");
        Drain();
    }

    void Finish() override {
        if (m_finished) {
            return;
        }
        // Set before the flush, so a second call does nothing even when this one throws.
        m_finished = true;
        Check(avcodec_send_frame(m_context, nullptr), "flushing");
        Drain();
        Check(av_write_trailer(m_format), "the trailer");
    }

private:
    void OpenAll(int fps) {
        // 4:2:0 keeps one chroma sample per 2x2 block, hence the even sides: 640x480 passes and
        // 641x480 is refused.
        if (m_width <= 0 || m_height <= 0 || m_width % 2 != 0 || m_height % 2 != 0 || fps <= 0 ||
            m_width > kMaxVideoSide || m_height > kMaxVideoSide) {
            Fail("unsupported frame size " + std::to_string(m_width) + "x" +
                 std::to_string(m_height));
        }
        Check(avformat_alloc_output_context2(&m_format, nullptr, "mp4", m_path.c_str()),
              "the container");
        m_codec = FindEncoder();
        if (!m_codec) {
            Fail("no H.264 or MPEG-4 encoder");
        }
        m_stream = avformat_new_stream(m_format, nullptr);
        m_context = avcodec_alloc_context3(m_codec);
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        if (!m_stream || !m_context || !m_frame || !m_packet) {
            Fail("out of memory");
        }
        m_context->width = m_width;
        m_context->height = m_height;
        m_context->pix_fmt = AV_PIX_FMT_YUV420P;
        m_context->time_base = AVRational{1, fps};
        m_context->framerate = AVRational{fps, 1};
        // Limits the distance between keyframes to about one second of video.
        m_context->gop_size = fps;
        if (m_codec->id == AV_CODEC_ID_MPEG4) {
            m_context->bit_rate = 4'000'000;
        }
        // MP4 stores the codec setup in its header instead of in the packets, and the encoder must
        // know this before it is opened.
        if ((m_format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
            m_context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        // Flat colour fields compress well; a fast preset keeps the export short.
        av_opt_set(m_context->priv_data, "preset", "veryfast", 0);
        // The results of both option calls are ignored, so an encoder without these options still
        // opens.
        av_opt_set(m_context->priv_data, "crf", "20", 0);
        Check(avcodec_open2(m_context, m_codec, nullptr),
              "the encoder " + std::string(m_codec->name));
        Check(avcodec_parameters_from_context(m_stream->codecpar, m_context), "stream parameters");
        // Only a request: avformat_write_header may choose another time base, which is why Drain
        // rescales.
        m_stream->time_base = m_context->time_base;
        m_stream->avg_frame_rate = m_context->framerate;

        m_frame->format = m_context->pix_fmt;
        m_frame->width = m_width;
        m_frame->height = m_height;
        Check(av_frame_get_buffer(m_frame, 0), "frame buffer");
        m_scaler = sws_getContext(m_width, m_height, AV_PIX_FMT_RGBA, m_width, m_height,
                                  AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_scaler) {
            Fail("no colour converter");
        }
        Check(avio_open(&m_format->pb, m_path.c_str(), AVIO_FLAG_WRITE), "opening the file");
        Check(avformat_write_header(m_format, nullptr), "the header");
    }

    void Drain() {
        for (;;) {
            const int got = avcodec_receive_packet(m_context, m_packet);
            // EAGAIN means the encoder wants more frames, and AVERROR_EOF that the flush is
            // complete; both are normal ends.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
                return;
            }
            Check(got, "encoding");
            // From 1/25 to 1/12800, for example, pts 3 becomes 1536.
            av_packet_rescale_ts(m_packet, m_context->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            const int written = av_interleaved_write_frame(m_format, m_packet);
            av_packet_unref(m_packet);
            Check(written, "writing");
        }
    }

    void CloseAll() {
        sws_freeContext(m_scaler);
        m_scaler = nullptr;
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
        avcodec_free_context(&m_context);
        if (m_format) {
            if (m_format->pb) {
                avio_closep(&m_format->pb);
            }
            // Frees m_stream as well, which belongs to the format context.
            avformat_free_context(m_format);
            m_format = nullptr;
        }
    }

    void Check(int code, const std::string& what) const {
        if (code < 0) {
            Fail(what + ": " + AvError(code));
        }
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw VideoError("video " + m_path + ": " + what);
    }

    std::string m_path;
    int m_width;
    int m_height;
    const AVCodec* m_codec = nullptr;
    AVFormatContext* m_format = nullptr;
    AVStream* m_stream = nullptr;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    std::int64_t m_nextPts = 0;
    bool m_finished = false;
};

}  // namespace

std::unique_ptr<VideoWriter> FfmpegVideoEncoder::Create(const std::string& path, int width,
                                                        int height, int fps) const {
    // The encoders' statistics and notes would fill the console; failures come as VideoError.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    return std::make_unique<FfmpegWriter>(path, width, height, fps);
}

}  // namespace platform
