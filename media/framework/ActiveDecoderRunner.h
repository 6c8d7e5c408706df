// A decoder runner with a thread of its own behind a bounded packet queue: the data path copies
// packets in, the thread corrects their times, decodes them and lets the renderer present them.
#ifndef MEDIA_FRAMEWORK_ACTIVEDECODERRUNNER_H
#define MEDIA_FRAMEWORK_ACTIVEDECODERRUNNER_H

#include "media/framework/AnyDecoder.h"
#include "media/framework/AnyDecoderRunner.h"
#include "media/framework/PacketTimeCorrector.h"
#include "media/framework/RawPacketQueue.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>

namespace Media {

class ActiveDecoderRunner : public ZidadThreadTarget, public AnyDecoderRunner {
public:
    enum { FAILURE_LIMIT = 10 };
    ActiveDecoderRunner() = default;
    ~ActiveDecoderRunner() override;
    bool init(AnyDecoder* decoder, AnyRenderer* renderer, AnyDecoderRunnerObserver* observer, int streamType) override;
    int queueRawPacket(AnyRawPacket* packet) override;
    void setTimeCorrection(int32_t ms) override { m_corrector.setTimeCorrection(ms); }
    uint32_t getOriginalTimeFromCorrected(uint32_t ms) override { return m_corrector.getOriginalTimeFromCorrected(ms); }
    bool flush() override;
    void unlock() override { m_queue.abortAdd(); }
    bool pause(bool paused) override;
    void noMoreData() override;
    int64_t nextPacketPosition() override;
    int64_t lastPacketPosition() override;
    int64_t lastPacketPositionNonBlocking() override { return m_lastPosition; }
    void threadMain() override;
    static const char* threadNameFor(int streamType);

private:
    ActiveDecoderRunner(const ActiveDecoderRunner&) = delete;
    ActiveDecoderRunner& operator=(const ActiveDecoderRunner&) = delete;
    void presentDecoded(AnyDecodedPacket* decoded, AnyRawPacket* packet);

    AnyDecoder* m_decoder = nullptr;
    AnyDecoderRunnerObserver* m_observer = nullptr;
    AnyRenderer* m_renderer = nullptr;
    int m_streamType = 6;
    ZidadMutex m_lock;
    ZIDAD_Semaphore m_wake = nullptr;
    ZidadThread m_thread;
    std::atomic<bool> m_discard{false};
    bool m_threadStarted = false;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_paused{false};
    // A packet taken from the queue is being decoded or presented.
    std::atomic<bool> m_holding{false};
    int64_t m_nextPosition = -1;
    std::atomic<int64_t> m_lastPosition{-1};
    int m_renderFailures = 0;
    int m_decodeFailures = 0;
    PacketTimeCorrector m_corrector;
    RawPacketQueue m_queue;
};

}  // namespace Media

#endif
