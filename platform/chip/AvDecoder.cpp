#include "platform/chip/AvDecoder.h"

#include "platform/chip/AudioDecoder.h"
#include "platform/chip/Timestamp.h"
#include "platform/chip/VideoStreamInfo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace {

// The packets kept for a full decode from the last key frame: at most this many, else the oldest
// group of pictures goes.
const size_t kMaxKeptPackets = 400;
const size_t kMaxKeptBytes = 24u << 20;

std::atomic<int> g_decoding{-1};

int decodingFromEnvironment() {
    const char* mode = std::getenv("QUOLT_DECODE");
    return mode != nullptr && std::strcmp(mode, "full") == 0 ? CHIP_DECODE_FULL : CHIP_DECODE_KEY_FRAMES;
}

AVCodecID videoCodecId(unsigned codec) {
    switch (codec) {
    case VIDEO_CODEC_MPEG1: return AV_CODEC_ID_MPEG1VIDEO;
    case VIDEO_CODEC_MPEG2: return AV_CODEC_ID_MPEG2VIDEO;
    case VIDEO_CODEC_H264: return AV_CODEC_ID_H264;
    case VIDEO_CODEC_HEVC: return AV_CODEC_ID_HEVC;
    default: return AV_CODEC_ID_NONE;
    }
}

AVCodecID audioCodecId(unsigned codec) {
    switch (codec) {
    case AUDIO_CODEC_MPEG: return AV_CODEC_ID_MP2;
    case AUDIO_CODEC_AC3: return AV_CODEC_ID_AC3;
    case AUDIO_CODEC_EAC3: return AV_CODEC_ID_EAC3;
    case AUDIO_CODEC_AAC_ADTS:
    case AUDIO_CODEC_AAC_PLUS_ADTS: return AV_CODEC_ID_AAC;
    case AUDIO_CODEC_AAC_LOAS:
    case AUDIO_CODEC_AAC_PLUS_LOAS: return AV_CODEC_ID_AAC_LATM;
    case AUDIO_CODEC_DTS:
    case AUDIO_CODEC_DTS_HD: return AV_CODEC_ID_DTS;
    default: return AV_CODEC_ID_NONE;
    }
}

int64_t toAv(int64_t pts) { return pts == AV_NO_TIMESTAMP ? AV_NOPTS_VALUE : pts; }
int64_t fromAv(int64_t pts) {
    return pts == AV_NOPTS_VALUE ? AV_NO_TIMESTAMP : static_cast<int64_t>(static_cast<uint64_t>(pts) & timestamp::MASK);
}

// One scaler per thread that converts, kept from call to call (a screen composes the same picture
// at the same size again and again).
struct ScalerCache {
    SwsContext* context = nullptr;
    ~ScalerCache() { sws_freeContext(context); }
};
thread_local ScalerCache t_scaler;

// The thread the codecs and the scaler run on. The chip's threads that deliver streams (a tuner's,
// a playback's, the console's for a screen) have the small stacks of the box's threads, less than
// a codec needs: each call is handed to this thread, with the process's full-sized stack, and the
// caller waits for it, so that it runs as if called in place (under the caller's locks).
class DecodingThread {
public:
    static DecodingThread& instance() {
        // Never destroyed: decoders may still run while the process ends.
        static DecodingThread* thread = new DecodingThread();
        return *thread;
    }
    void run(const std::function<void()>& work) {
        if (std::this_thread::get_id() == m_id) {
            work();
            return;
        }
        Task task{&work, false};
        std::unique_lock<std::mutex> lock(m_mutex);
        m_tasks.push_back(&task);
        m_wake.notify_one();
        m_done.wait(lock, [&] { return task.finished; });
    }

private:
    struct Task {
        const std::function<void()>* work;
        bool finished;
    };
    DecodingThread() : m_thread([this] { loop(); }) {
        m_id = m_thread.get_id();
        m_thread.detach();
    }
    void loop() {
        pthread_setname_np(pthread_self(), "av decoding");
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_tasks.empty(); });
            Task* task = m_tasks.front();
            m_tasks.pop_front();
            lock.unlock();
            (*task->work)();
            lock.lock();
            task->finished = true;
            m_done.notify_all();
        }
    }
    std::mutex m_mutex;  // guards the tasks and their ends
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Task*> m_tasks;
    std::thread m_thread;
    std::thread::id m_id;
};

void onDecodingThread(const std::function<void()>& work) { DecodingThread::instance().run(work); }

}  // namespace

void setChipVideoDecoding(ChipVideoDecoding mode) { g_decoding.store(mode); }

ChipVideoDecoding chipVideoDecoding() {
    int mode = g_decoding.load();
    if (mode < 0) {
        int expected = -1;
        g_decoding.compare_exchange_strong(expected, decodingFromEnvironment());
        mode = g_decoding.load();
    }
    return static_cast<ChipVideoDecoding>(mode);
}

AvPicture::AvPicture(AVFrame* frame) : m_frame(av_frame_clone(frame)) {}
AvPicture::~AvPicture() { av_frame_free(&m_frame); }
int64_t AvPicture::pts() const { return m_frame != nullptr ? fromAv(m_frame->best_effort_timestamp) : AV_NO_TIMESTAMP; }
unsigned AvPicture::width() const { return m_frame != nullptr ? static_cast<unsigned>(m_frame->width) : 0; }
unsigned AvPicture::height() const { return m_frame != nullptr ? static_cast<unsigned>(m_frame->height) : 0; }
bool AvPicture::keyFrame() const { return m_frame != nullptr && m_frame->pict_type == AV_PICTURE_TYPE_I; }

bool AvPicture::scaleInto(int sx, int sy, int sw, int sh, uint32_t* image, unsigned stride, int dx, int dy, int dw, int dh,
                          int cx0, int cy0, int cx1, int cy1) const {
    bool done = false;
    onDecodingThread([&] { done = scaleHere(sx, sy, sw, sh, image, stride, dx, dy, dw, dh, cx0, cy0, cx1, cy1); });
    return done;
}

bool AvPicture::scaleHere(int sx, int sy, int sw, int sh, uint32_t* image, unsigned stride, int dx, int dy, int dw, int dh,
                          int cx0, int cy0, int cx1, int cy1) const {
    if (m_frame == nullptr || dw <= 0 || dh <= 0) return false;
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(m_frame->format));
    if (format == nullptr) return false;
    // The source part, on even lines and columns of the chroma grid.
    const int hAlign = 1 << format->log2_chroma_w, vAlign = 1 << format->log2_chroma_h;
    sx = std::max(0, std::min(sx, m_frame->width - 1)) / hAlign * hAlign;
    sy = std::max(0, std::min(sy, m_frame->height - 1)) / vAlign * vAlign;
    sw = std::max(hAlign, std::min(sw, m_frame->width - sx));
    sh = std::max(vAlign, std::min(sh, m_frame->height - sy));
    // The part of the destination inside the cut: scaled whole into a picture of its own size
    // when cut (the scaler works on whole pictures), else straight into the image.
    const int x0 = std::max(dx, cx0), y0 = std::max(dy, cy0), x1 = std::min(dx + dw, cx1), y1 = std::min(dy + dh, cy1);
    if (x0 >= x1 || y0 >= y1) return true;
    // Only the source lines and columns that the visible part needs are scaled.
    const double fx = static_cast<double>(sw) / dw, fy = static_cast<double>(sh) / dh;
    int px = sx + static_cast<int>((x0 - dx) * fx), py = sy + static_cast<int>((y0 - dy) * fy);
    int pw = static_cast<int>((x1 - dx) * fx + 0.999) + sx - px, ph = static_cast<int>((y1 - dy) * fy + 0.999) + sy - py;
    px = px / hAlign * hAlign;
    py = py / vAlign * vAlign;
    pw = std::max(hAlign, std::min(pw + hAlign, m_frame->width - px));
    ph = std::max(vAlign, std::min(ph + vAlign, m_frame->height - py));
    const bool exact = x0 == dx && y0 == dy && x1 == dx + dw && y1 == dy + dh;
    int outW = x1 - x0, outH = y1 - y0;
    if (exact) {
        px = sx;
        py = sy;
        pw = sw;
        ph = sh;
    } else {
        // The size the source part scales to at the window's factor.
        outW = std::max(1, static_cast<int>(pw / fx + 0.5));
        outH = std::max(1, static_cast<int>(ph / fy + 0.5));
    }
    t_scaler.context = sws_getCachedContext(t_scaler.context, pw, ph, static_cast<AVPixelFormat>(m_frame->format), outW, outH,
                                            AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (t_scaler.context == nullptr) return false;
    const uint8_t* planes[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int p = 0; p < 4 && m_frame->data[p] != nullptr; ++p) {
        const bool chroma = p == 1 || p == 2;
        const int ox = chroma ? px >> format->log2_chroma_w : px;
        const int oy = chroma ? py >> format->log2_chroma_h : py;
        int bytes = 1;
        for (int c = 0; c < format->nb_components; ++c)
            if (format->comp[c].plane == p) bytes = format->comp[c].step;
        planes[p] = m_frame->data[p] + static_cast<ptrdiff_t>(oy) * m_frame->linesize[p] + static_cast<ptrdiff_t>(ox) * bytes;
    }
    // Scaled into a buffer of our own with room behind each row and after the last: the scaler's
    // vector code may write a little past the end of what it is asked for.
    const int partStride = (outW + 15) & ~15;
    // Kept from call to call (a screen scales at the same size again and again).
    static thread_local std::vector<uint32_t> t_part;
    const size_t needed = static_cast<size_t>(partStride) * (outH + 2) + 64;
    if (t_part.size() < needed) t_part.resize(needed);
    const uint32_t* part = t_part.data();
    uint8_t* out[4] = {reinterpret_cast<uint8_t*>(t_part.data()), nullptr, nullptr, nullptr};
    int outStride[4] = {4 * partStride, 0, 0, 0};
    sws_scale(t_scaler.context, planes, m_frame->linesize, 0, ph, out, outStride);
    // Where the part's first pixel lies on the image (the part is the window's whole when exact).
    const int ax = exact ? dx : dx + static_cast<int>((px - sx) / fx + 0.5);
    const int ay = exact ? dy : dy + static_cast<int>((py - sy) / fy + 0.5);
    // Copied with the alpha made opaque (the scaler's for pictures without one).
    for (int y = y0; y < y1; ++y) {
        const uint32_t* from = part + static_cast<size_t>(std::min(std::max(y - ay, 0), outH - 1)) * partStride;
        uint32_t* row = image + static_cast<size_t>(y) * stride;
        for (int x = x0; x < x1; ++x) row[x] = from[std::min(std::max(x - ax, 0), outW - 1)] | 0xFF000000u;
    }
    return true;
}

AvDecoder::AvDecoder(Kind kind, unsigned chipCodec)
    : m_kind(kind),
      m_chipCodec(chipCodec),
      m_context(nullptr),
      m_parser(nullptr),
      m_packet(nullptr),
      m_frame(nullptr),
      m_resampler(nullptr),
      m_resamplerRate(0),
      m_resamplerLayout(0),
      m_resamplerFormat(-1),
      m_keyFramesOnly(false),
      m_counters{0, 0, 0},
      m_keptBytes(0) {}

AvDecoder::~AvDecoder() {
    swr_free(&m_resampler);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    if (m_parser != nullptr) av_parser_close(m_parser);
    avcodec_free_context(&m_context);
}

std::unique_ptr<AvDecoder> AvDecoder::createVideo(unsigned videoCodec, std::string* missing) {
    std::unique_ptr<AvDecoder> decoder(new AvDecoder(VIDEO, videoCodec));
    if (!decoder->open(videoCodecId(videoCodec))) {
        if (missing != nullptr) *missing = "video codec " + std::to_string(videoCodec);
        return nullptr;
    }
    return decoder;
}

std::unique_ptr<AvDecoder> AvDecoder::createAudio(unsigned audioCodec, std::string* missing) {
    std::unique_ptr<AvDecoder> decoder(new AvDecoder(AUDIO, audioCodec));
    if (!decoder->open(audioCodecId(audioCodec))) {
        if (missing != nullptr) *missing = "audio codec " + std::to_string(audioCodec);
        return nullptr;
    }
    return decoder;
}

bool AvDecoder::hasVideoCodec(unsigned videoCodec) {
    const AVCodecID id = videoCodecId(videoCodec);
    return id != AV_CODEC_ID_NONE && avcodec_find_decoder(id) != nullptr;
}

void AvDecoder::quietLibraries() {
    static bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
}

bool AvDecoder::open(int codecId) {
    bool opened = false;
    onDecodingThread([&] { opened = openHere(codecId); });
    return opened;
}

bool AvDecoder::openHere(int codecId) {
    quietLibraries();
    if (codecId == AV_CODEC_ID_NONE) return false;
    const AVCodec* codec = avcodec_find_decoder(static_cast<AVCodecID>(codecId));
    if (codec == nullptr) return false;
    m_context = avcodec_alloc_context3(codec);
    m_parser = av_parser_init(codecId);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (m_context == nullptr || m_parser == nullptr || m_packet == nullptr || m_frame == nullptr) return false;
    m_context->pkt_timebase = AVRational{1, 90000};
    m_context->time_base = AVRational{1, 90000};
    // One thread: the chip's decoders each run on their own feeding thread already, and automatic
    // threads double the cost of a standard-definition picture.
    m_context->thread_count = 1;
    m_context->err_recognition = 0;
    if (avcodec_open2(m_context, codec, nullptr) < 0) return false;
    return true;
}

bool AvDecoder::setOption(const char* name, double value) {
    return m_context != nullptr && av_opt_set_double(m_context, name, value, AV_OPT_SEARCH_CHILDREN) >= 0;
}

void AvDecoder::setKeyFramesOnly(bool keyFramesOnly) {
    if (m_kind != VIDEO || m_context == nullptr || keyFramesOnly == m_keyFramesOnly) return;
    m_keyFramesOnly = keyFramesOnly;
}

void AvDecoder::feed(const uint8_t* data, size_t size, int64_t pts, const PictureOutput& pictures, const SampleOutput& samples,
                     bool keep) {
    if (m_context == nullptr) return;
    int64_t nextPts = toAv(pts);
    // The parser and the codec read a little past the end of what they are given: the bytes go
    // through a buffer of ours with zero padding behind them.
    m_input.assign(data, data + size);
    m_input.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    data = m_input.data();
    while (size > 0) {
        uint8_t* out = nullptr;
        int outSize = 0;
        int used = av_parser_parse2(m_parser, m_context, &out, &outSize, data, static_cast<int>(std::min<size_t>(size, 1 << 30)),
                                    nextPts, AV_NOPTS_VALUE, 0);
        if (used < 0) {
            ++m_counters.errors;
            return;
        }
        data += used;
        size -= static_cast<size_t>(used);
        nextPts = AV_NOPTS_VALUE;
        if (outSize > 0) {
            // An intra picture (H.264 marks it by its slices: any intra picture stands, not only
            // instantaneous refreshes), with the parameter sets the parser keeps in front of it.
            const bool key = m_kind == VIDEO && (m_parser->key_frame == 1 || m_parser->pict_type == AV_PICTURE_TYPE_I);
            if (keep) keepPacket(out, outSize, m_parser->pts, m_parser->dts, key);
            // Key frames only: the other pictures never reach the codec (cheaper than the codec's
            // own skipping, which reads each picture's headers and slices first).
            if (!m_keyFramesOnly || key) sendPacket(out, outSize, m_parser->pts, m_parser->dts, pictures, samples);
        }
        if (used == 0 && outSize == 0) break;
    }
}

void AvDecoder::keepPacket(const uint8_t* data, int size, int64_t pts, int64_t dts, bool key) {
    if (key && m_kept.size() >= kMaxKeptPackets / 2) {
        // A long group of pictures: its start goes, the new one begins.
        m_kept.clear();
        m_keptBytes = 0;
    }
    if (m_kept.empty() && !key) return;
    if (m_kept.size() >= kMaxKeptPackets || m_keptBytes + static_cast<size_t>(size) > kMaxKeptBytes) return;
    Packet packet{std::vector<uint8_t>(static_cast<size_t>(size) + AV_INPUT_BUFFER_PADDING_SIZE, 0), static_cast<size_t>(size), fromAv(pts),
                  fromAv(dts), key};
    std::memcpy(packet.data.data(), data, static_cast<size_t>(size));
    m_kept.push_back(std::move(packet));
    m_keptBytes += static_cast<size_t>(size);
}

void AvDecoder::trimKeptBefore(int64_t pts) {
    if (pts == AV_NO_TIMESTAMP) return;
    // The last key frame at or before the time: what precedes it is no longer needed.
    size_t from = 0;
    for (size_t i = 0; i < m_kept.size(); ++i) {
        const Packet& p = m_kept[i];
        if (p.key && p.pts != AV_NO_TIMESTAMP &&
            timestamp::difference(static_cast<uint64_t>(p.pts), static_cast<uint64_t>(pts)) <= 0)
            from = i;
    }
    if (from == 0) return;
    for (size_t i = 0; i < from; ++i) m_keptBytes -= m_kept[i].size;
    m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(from));
}

// The parser runs on the caller's thread (it reads headers only); the codec's work is handed to
// the decoding thread, so that key frames only wakes it for the key frames alone.
void AvDecoder::sendPacket(const uint8_t* data, int size, int64_t pts, int64_t dts, const PictureOutput& pictures,
                           const SampleOutput& samples) {
    onDecodingThread([&] { sendPacketHere(data, size, pts, dts, pictures, samples); });
}

void AvDecoder::sendPacketHere(const uint8_t* data, int size, int64_t pts, int64_t dts, const PictureOutput& pictures,
                               const SampleOutput& samples) {
    m_packet->data = const_cast<uint8_t*>(data);
    m_packet->size = size;
    m_packet->pts = pts;
    m_packet->dts = dts;
    ++m_counters.packets;
    int rc = avcodec_send_packet(m_context, data != nullptr ? m_packet : nullptr);
    if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) ++m_counters.errors;
    receive(pictures, samples);
    if (rc == AVERROR(EAGAIN) && data != nullptr) {
        if (avcodec_send_packet(m_context, m_packet) < 0) ++m_counters.errors;
        receive(pictures, samples);
    }
    av_packet_unref(m_packet);
}

void AvDecoder::receive(const PictureOutput& pictures, const SampleOutput& samples) {
    for (;;) {
        int rc = avcodec_receive_frame(m_context, m_frame);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
        if (rc < 0) {
            ++m_counters.errors;
            return;
        }
        ++m_counters.decoded;
        if (m_frame->decode_error_flags != 0 || (m_frame->flags & AV_FRAME_FLAG_CORRUPT) != 0) ++m_counters.errors;
        if (m_kind == VIDEO) {
            if (pictures) pictures(std::make_shared<AvPicture>(m_frame));
        } else if (samples) {
            const int rate = m_frame->sample_rate;
            AVChannelLayout& layout = m_frame->ch_layout;
            const uint64_t mask = layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : static_cast<uint64_t>(layout.nb_channels);
            if (m_resampler == nullptr || rate != m_resamplerRate || mask != m_resamplerLayout || m_frame->format != m_resamplerFormat) {
                swr_free(&m_resampler);
                AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                AVChannelLayout in;
                if (layout.order == AV_CHANNEL_ORDER_UNSPEC) {
                    av_channel_layout_default(&in, layout.nb_channels);
                } else {
                    av_channel_layout_copy(&in, &layout);
                }
                // A dual-mono pair stays two channels (the mixing chooses); more channels are
                // downmixed to stereo by the resampler's matrix.
                if (swr_alloc_set_opts2(&m_resampler, &stereo, AV_SAMPLE_FMT_S16, rate, &in, static_cast<AVSampleFormat>(m_frame->format),
                                        rate, 0, nullptr) < 0 ||
                    swr_init(m_resampler) < 0) {
                    swr_free(&m_resampler);
                }
                av_channel_layout_uninit(&in);
                m_resamplerRate = rate;
                m_resamplerLayout = mask;
                m_resamplerFormat = m_frame->format;
            }
            if (m_resampler != nullptr && m_frame->nb_samples > 0) {
                AvSamples out;
                out.pts = fromAv(m_frame->best_effort_timestamp);
                out.sampleRate = static_cast<unsigned>(rate);
                out.sourceChannels = static_cast<unsigned>(layout.nb_channels);
                out.samples.resize(static_cast<size_t>(m_frame->nb_samples) * 2 + 64);
                uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(out.samples.data())};
                int got = swr_convert(m_resampler, dst, m_frame->nb_samples + 32, const_cast<const uint8_t**>(m_frame->extended_data),
                                      m_frame->nb_samples);
                if (got > 0) {
                    out.samples.resize(static_cast<size_t>(got) * 2);
                    samples(out);
                } else if (got < 0) {
                    ++m_counters.errors;
                }
            }
        }
        av_frame_unref(m_frame);
    }
}

void AvDecoder::drain(const PictureOutput& pictures, const SampleOutput& samples) {
    if (m_context == nullptr) return;
    uint8_t* out = nullptr;
    int outSize = 0;
    av_parser_parse2(m_parser, m_context, &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (outSize > 0) sendPacket(out, outSize, m_parser->pts, m_parser->dts, pictures, samples);
    onDecodingThread([&] {
        avcodec_send_packet(m_context, nullptr);
        receive(pictures, samples);
        avcodec_flush_buffers(m_context);
    });
    // The parser starts again as at the start of a stream.
    av_parser_close(m_parser);
    m_parser = av_parser_init(m_context->codec_id);
}

void AvDecoder::reset() {
    if (m_context == nullptr) return;
    avcodec_flush_buffers(m_context);
    av_parser_close(m_parser);
    m_parser = av_parser_init(m_context->codec_id);
    m_kept.clear();
    m_keptBytes = 0;
}

std::shared_ptr<AvPicture> AvDecoder::decodeUpTo(unsigned videoCodec, const std::vector<Packet>& packets, int64_t pts) {
    std::shared_ptr<AvPicture> best;
    onDecodingThread([&] { best = decodeUpToHere(videoCodec, packets, pts); });
    return best;
}

std::shared_ptr<AvPicture> AvDecoder::decodeUpToHere(unsigned videoCodec, const std::vector<Packet>& packets, int64_t pts) {
    std::unique_ptr<AvDecoder> decoder = createVideo(videoCodec);
    if (decoder == nullptr || packets.empty()) return nullptr;
    std::shared_ptr<AvPicture> best;
    auto take = [&](const std::shared_ptr<AvPicture>& picture) {
        const int64_t at = picture->pts();
        if (pts != AV_NO_TIMESTAMP && at != AV_NO_TIMESTAMP &&
            timestamp::difference(static_cast<uint64_t>(at), static_cast<uint64_t>(pts)) > 0)
            return;
        if (best == nullptr || best->pts() == AV_NO_TIMESTAMP || at == AV_NO_TIMESTAMP ||
            timestamp::difference(static_cast<uint64_t>(at), static_cast<uint64_t>(best->pts())) >= 0)
            best = picture;
    };
    for (const Packet& p : packets)
        decoder->sendPacket(p.data.data(), static_cast<int>(p.size), toAv(p.pts), toAv(p.dts), take, nullptr);
    decoder->sendPacket(nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, take, nullptr);
    return best;
}
