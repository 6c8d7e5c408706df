// VideoDecoderPrimer: pre-decodes a video stream for a fast channel change. Started on a PID
// channel with its own system time clock, it decodes the stream without presenting it, keeping
// the pictures not yet due, until the video decoder takes it over (VideoDecoder::startFromPrimer)
// or it is stopped.
#ifndef PLATFORM_CHIP_VIDEODECODERPRIMER_H
#define PLATFORM_CHIP_VIDEODECODERPRIMER_H

#include "platform/chip/ChipClock.h"
#include "platform/chip/VideoDecoder.h"

#include <memory>
#include <mutex>

class VideoDecodeEngine;

class VideoDecoderPrimer final : private ChipClock::AnyRefreshListener {
public:
    explicit VideoDecoderPrimer(VideoDecoder* decoder);
    ~VideoDecoderPrimer();

    VideoDecoder* decoder() const { return m_decoder; }

    // CHIP_ERROR_BUSY while started, CHIP_ERROR_BAD_ARGUMENT without a PID channel or clock,
    // CHIP_ERROR_NOT_SUPPORTED for an unknown codec.
    int start(const VideoDecoder::StartSettings& settings);
    void stop();
    bool isStarted() const;
    // Pictures held, waiting to be shown.
    unsigned queuedPictures() const;

private:
    friend class VideoDecoder;

    VideoDecoderPrimer(const VideoDecoderPrimer&) = delete;
    VideoDecoderPrimer& operator=(const VideoDecoderPrimer&) = delete;

    uint64_t refresh(uint64_t now) override;
    // Hands the decoding over (the decoder's side of startFromPrimer); false when not started.
    bool release(std::unique_ptr<VideoDecodeEngine>* engine, VideoDecoder::StartSettings* settings);

    VideoDecoder* const m_decoder;
    mutable std::mutex m_mutex;  // guards the fields below
    std::unique_ptr<VideoDecodeEngine> m_engine;
    VideoDecoder::StartSettings m_start;
    bool m_listening;
};

#endif
