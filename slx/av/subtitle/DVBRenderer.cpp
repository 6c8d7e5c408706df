/*
 * Turns queued subtitle segments into drawn pages. takeSegment feeds the display set and reduces
 * each segment to a result; stateChange acts on it, marking an epoch's start or passing a finished
 * set to update, which decodes, waits and draws. checkTimeOut runs beside this path and removes a
 * page that has been up too long. m_acquired links them: a first segment or a reset clears it, and
 * finished sets are ignored until an epoch start sets it again.
 */
#include "slx/av/subtitle/DVBRenderer.h"

#include "slx/av/AnyWSSUpdater.h"
#include "slx/av/SystemTimeClockIF.h"
#include "utilities/CircBuf.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("subtitle/dvbrenderer", false);

namespace {
const int kMaxPtsWait = 30000;
}

DVBRenderer::DVBRenderer(AnyWSSUpdater* updater, SystemTimeClockIF* clock, CircBuf& ring)
    : m_updater(updater), m_ring(ring), m_subtitler(true), m_acquired(false), m_shown(false), m_firstOfEpoch(false) {
    // Without a clock m_clock stays empty, and waitForPTS then returns at once.
    if (clock != nullptr) {
        m_clock = [clock](uint32_t& value) {
            zidad_uint64s stc{0, 0};
            if (!clock->getDecoderClock(&stc)) return false;
            value = stc.low;
            return true;
        };
    }
}

// A PTS 90000 ticks ahead of the clock gives 1000 - 10 = 990 ms; equal values give -10 and so -1,
// drawn without waiting.
int DVBRenderer::ptsDelay(uint32_t pts, uint32_t clock) {
    int64_t ticks = int64_t(pts & 0x3FFFFFFF) - int64_t(clock & 0x3FFFFFFF);
    int64_t delay = ticks / 90 - 10;
    return delay >= 0 && delay <= kMaxPtsWait ? int(delay) : -1;
}

unsigned DVBRenderer::takeSegment(unsigned code, const SubtitleSegmentMessage& segment, uint32_t pts, uint32_t now) {
    // Old state is dropped before the segment is decoded, so nothing of the previous stream mixes
    // with it.
    if (code == FIRST_SEGMENT) {
        m_displaySet.reset(m_ring);
        m_subtitler.reset(true);
        m_acquired = false;
    } else if (code != SEGMENT) {
        return DisplaySet::NOTHING;
    }
    unsigned result = m_displaySet.decodeSegment(segment.type, segment.body, segment.length, m_acquired, now, &m_ring);
    m_displaySet.setPts(pts);
    if (result == DisplaySet::EPOCH_START) return result;
    if (m_acquired && result == DisplaySet::END_OF_SET) return result;
    return DisplaySet::NOTHING;
}

void DVBRenderer::stateChange(unsigned result, uint32_t now) {
    if (result == DisplaySet::EPOCH_START) {
        const PCS& latest = m_displaySet.latestPage();
        m_displaySet.setPendingPage(latest);
        m_displaySet.setLatestPageStartTime(latest.receiveTime());
        // A page time-out of 0 leaves the stored one in force.
        if (latest.timeOut() != 0) m_displaySet.setLatestPageTimeOut(latest.timeOut());
        // Remembered until the set is complete, when it makes update decode from scratch.
        m_firstOfEpoch = true;
        m_acquired = true;
    } else if (result == DisplaySet::END_OF_SET) {
        if (m_displaySet.hasPendingPage()) {
            update(m_firstOfEpoch, now);
            m_firstOfEpoch = false;
            m_displaySet.reset(m_ring);
        } else {
            // No page in this set: the page on screen goes about a second from now.
            uint32_t start = m_displaySet.latestPageStartTime();
            // With start 10000 and now 14500 the time-out becomes 4 + 1 = 5 seconds; given the 300
            // ms allowance in checkTimeOut, the page goes at 15300.
            m_displaySet.setLatestPageTimeOut((now - start) / 1000 + 1);
        }
    }
}

bool DVBRenderer::checkTimeOut(uint32_t now) {
    auto elapsedSince = [now](uint32_t start) {
        // Unsigned subtraction stays right when the millisecond counter wraps.
        uint32_t elapsed = now - start;
        return elapsed > 1000 ? elapsed - 300 : elapsed;
    };
    bool timedOut = false;
    if (!m_displaySet.hasPendingPage()) {
        uint32_t start = m_displaySet.latestPageStartTime();
        unsigned timeOut = m_displaySet.latestPageTimeOut();
        timedOut = start != 0 && timeOut > 0 && elapsedSince(start) >= timeOut * 1000u;
    } else {
        const PCS& page = m_displaySet.pendingPage();
        uint32_t elapsed = elapsedSince(page.receiveTime());
        // Time-outs of 16 seconds or more are cut short: a 30 second page goes once just over 6300
        // ms have really passed.
        timedOut = elapsed >= page.timeOut() * 1000u || (elapsed > 6000 && page.timeOut() >= 16);
    }
    if (!timedOut) return false;
    reset(true);
    // A start of 0 means no page is running, so the same page cannot time out again.
    m_displaySet.setLatestPageStartTime(0);
    m_displaySet.setLatestPageTimeOut(0);
    return true;
}

void DVBRenderer::reportView(const URect& view) {
    // Repeated views are swallowed, so callers may report an empty view freely.
    if (m_updater == nullptr || view == m_lastView) return;
    m_lastView = view;
    m_updater->setWSSMode(view);
}

void DVBRenderer::waitForPTS(uint32_t now) {
    uint32_t clock = 0;
    if (!m_clock || !m_clock(clock)) return;
    int delay = ptsDelay(m_displaySet.pts(), clock);
    if (delay < 0) return;
    // Moved before the wait, so that the time-out counts from the moment of display.
    if (m_displaySet.latestPageTimeOut() != 0 && m_displaySet.latestPageStartTime() != 0)
        m_displaySet.setLatestPageStartTime(now + uint32_t(delay));
    if (m_wait) m_wait(unsigned(delay));
}

// Decoding comes before the wait, so that only the drawing is left at presentation time.
void DVBRenderer::update(bool firstOfEpoch, uint32_t now) {
    // A display set whose display cannot be drawn within bounds is dropped whole; the next one
    // that can starts from its own regions.
    if (!m_subtitler.acceptDisplay(m_displaySet)) return;
    bool erase = false;
    if (firstOfEpoch) {
        if (!m_subtitler.initDecode(m_displaySet)) return;
        erase = true;
    } else if (!m_subtitler.updateDecode(m_displaySet)) {
        // When the page cannot be decoded as an update, it is decoded afresh and the old area is
        // erased as for a new epoch.
        if (!m_subtitler.initDecode(m_displaySet)) return;
        erase = true;
    }
    waitForPTS(now);
    if ((erase || dvbsubtitles::bEraseForNewPage) && m_shown) {
        m_subtitler.eraseArea();
        reportView(URect());
    }
    dvbsubtitles::bEraseForNewPage = false;
    // A reset made during the wait clears m_acquired, and the decoded page must then not be drawn.
    if (!m_acquired) return;
    // Called even while hidden, with m_shown telling the subtitler which case it is.
    m_subtitler.render(m_displaySet, m_shown);
    if (m_shown) reportView(m_subtitler.View());
}

void DVBRenderer::show(OSDProxy* proxy) {
    if (m_shown) return;
    m_subtitler.setOSDProxy(proxy);
    m_subtitler.clearScreen();
    m_shown = true;
    m_subtitler.totalRedrawNextPage();
}

void DVBRenderer::hide() {
    if (!m_shown) return;
    // Cleared while the proxy is still set; show sets its proxy before clearing for the same
    // reason.
    m_subtitler.clearScreen();
    m_subtitler.setOSDProxy(nullptr);
    m_shown = false;
    reportView(URect());
}

void DVBRenderer::redraw() {
    if (m_shown) m_subtitler.redrawDisplayedPage();
}

// A reset by a time-out gives the display set's blocks back in order (segments still queued
// keep theirs); a reset by the decoder follows a drained queue and empties the ring.
void DVBRenderer::reset(bool internal) {
    // The area is erased before the subtitler's state is reset below.
    if (m_shown) m_subtitler.eraseArea();
    reportView(URect());
    if (internal) {
        m_displaySet.reset(m_ring);
    } else {
        m_displaySet.forgetBlocks();
        m_ring.empty();
    }
    m_subtitler.reset(true);
    m_acquired = false;
}
