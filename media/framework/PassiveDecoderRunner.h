// A decoder runner without a thread: each packet is decoded and presented on the data path's
// thread as it is queued.
#ifndef MEDIA_FRAMEWORK_PASSIVEDECODERRUNNER_H
#define MEDIA_FRAMEWORK_PASSIVEDECODERRUNNER_H

#include "media/framework/AnyDecoderRunner.h"
#include "media/framework/PacketTimeCorrector.h"

#include <atomic>

namespace Media {

class PassiveDecoderRunner : public AnyDecoderRunner {
public:
    // Decoding and rendering are counted apart and a success clears its own count; a count that
    // stands at 5 after a packet makes queueRawPacket notify RUNNER_FAILED.
    enum { FAILURE_LIMIT = 5 };
    PassiveDecoderRunner() = default;
    ~PassiveDecoderRunner() override;
    bool init(AnyDecoder* decoder, AnyRenderer* renderer, AnyDecoderRunnerObserver* observer, int streamType) override;
    int queueRawPacket(AnyRawPacket* packet) override;
    void setTimeCorrection(int32_t ms) override { m_corrector.setTimeCorrection(ms); }
    uint32_t getOriginalTimeFromCorrected(uint32_t ms) override { return m_corrector.getOriginalTimeFromCorrected(ms); }
    bool flush() override;
    void unlock() override;
    bool pause(bool paused) override;
    void noMoreData() override;
    // No packet waits in a queue here: each is used up within queueRawPacket, so there is no next
    // one to name.
    int64_t nextPacketPosition() override { return -1; }
    int64_t lastPacketPosition() override { return -1; }
    int64_t lastPacketPositionNonBlocking() override { return m_lastPosition; }

private:
    // Deleted by the destructor unless it is embedded; the observer and renderer are not.
    AnyDecoder* m_decoder = nullptr;
    AnyDecoderRunnerObserver* m_observer = nullptr;
    AnyRenderer* m_renderer = nullptr;
    int m_streamType = 6;
    bool m_paused = false;
    int m_renderFailures = 0;
    int m_decodeFailures = 0;
    // The position of the last packet that gave rendered output, -1 before the first; atomic so
    // that another thread can read it during a render.
    std::atomic<int64_t> m_lastPosition{-1};
    PacketTimeCorrector m_corrector;
};

}  // namespace Media

#endif
