// The renderer of text subtitles: waits until each subtitle is due on the reference clock and
// hands its text and duration to the engine's subtitle listener.
#ifndef MEDIA_FRAMEWORK_SUBTITLERENDERER_H
#define MEDIA_FRAMEWORK_SUBTITLERENDERER_H

#include "media/framework/AnyRenderer.h"
#include "media/framework/InterruptableSleeper.h"

#include <atomic>

namespace Media {

class AnySubtitleListener;

class SubtitleRenderer : public AnyRenderer {
public:
    enum { SETTLE_MS = 100, MAX_WAIT_MS = 60000 };
    explicit SubtitleRenderer(AnySubtitleListener* listener) : m_listener(listener) {}
    bool canRender(int streamType) override;
    bool openRenderer(AnyReferenceClock* clock) override {
        m_clock = clock;
        return true;
    }
    void closeRenderer() override { cancel(); }
    // A blank subtitle goes out and the pending one is abandoned.
    bool cancel() override;
    bool resetRenderer() override { return true; }
    bool pause(bool paused) override {
        m_sleeper.pause(paused);
        return true;
    }
    bool render(AnyDecodedPacket* packet) override;
    void waitForLastPacket() override {}
    AnyClock* clock() override { return nullptr; }
    bool isEmbeddedRenderer() override { return false; }

private:
    std::atomic<AnyReferenceClock*> m_clock{nullptr};
    AnySubtitleListener* m_listener;
    InterruptableSleeper m_sleeper;
};

}  // namespace Media

#endif
