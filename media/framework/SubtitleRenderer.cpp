#include "media/framework/SubtitleRenderer.h"

#include "media/framework/AnyClock.h"
#include "media/framework/AnySubtitleListener.h"
#include "media/framework/TextualSubtitleDecoder.h"
#include "utilities/os/zidad_os.h"

namespace Media {

bool SubtitleRenderer::canRender(int streamType) { return streamType == STREAM_SUBTITLE; }

bool SubtitleRenderer::cancel() {
    static const uint8_t blank[] = {' '};
    if (m_listener != nullptr) m_listener->subtitleEvent(SUBTITLE_TEXT, blank, 1, 1);
    m_sleeper.cancel();
    return true;
}

bool SubtitleRenderer::render(AnyDecodedPacket* packet) {
    DecodedSubtitlePacket* subtitle = static_cast<DecodedSubtitlePacket*>(packet);
    if (subtitle == nullptr || subtitle->streamType() != STREAM_SUBTITLE) return true;
    const DecodedSubtitlePacket::Details& details = subtitle->details();
    // A subtitle due at 0 is shown too: 0 is a valid start.
    if (details.presentationTime == NO_TIME) return true;
    m_sleeper.arm();
    AnyReferenceClock* clock = m_clock;
    if (clock == nullptr) return true;
    bool alreadyDue = clock->calculateDiff(details.presentationTime) < 0;
    ZIDAD_Sleep(SETTLE_MS);
    // The clock is asked again after each wait: a pause or a speed change meanwhile moves the
    // moment the subtitle is due.
    for (;;) {
        if (m_sleeper.isCancelled()) return false;
        // The clock stops before the runners hear of a pause: a held clock is a pause too, not a
        // subtitle due now.
        if (m_sleeper.isPaused() || clock->getSpeed() == 0) {
            ZIDAD_Sleep(SETTLE_MS);
            continue;
        }
        int32_t remaining = clock->calculateDiff(details.presentationTime);
        if (remaining <= 0) break;
        if (!m_sleeper.sleep(static_cast<uint32_t>(remaining > MAX_WAIT_MS ? MAX_WAIT_MS : remaining))) return false;
    }
    // A subtitle whose display time had passed when it came is dropped; one whose time runs still
    // (the first of a file at 0, which the data path can only read once playback began) is shown
    // for the rest of it, as the clock tells it now: a settling wait that took longer than asked
    // does not keep it on screen past its end. One that came in time keeps its whole duration.
    uint32_t duration = details.duration;
    int32_t now = clock->calculateDiff(details.presentationTime);
    if (alreadyDue && now < 0) {
        uint32_t late = static_cast<uint32_t>(-static_cast<int64_t>(now));
        if (late >= duration) return true;
        duration -= late;
    }
    if (m_listener != nullptr) m_listener->subtitleEvent(SUBTITLE_TEXT, details.text, details.length, duration);
    return true;
}

}  // namespace Media
