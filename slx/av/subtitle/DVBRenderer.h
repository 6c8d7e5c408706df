// DVBRenderer: the renderer side of the DVB subtitle decoder. It takes the segments the PES
// parser found, gathers them into display sets, starts an epoch at an acquisition point or mode
// change, decodes each complete display set, waits for its presentation time against the system
// time clock, draws it through the Subtitler and applies page time-outs; it reports where
// subtitles are to the WSS updater.
//
// The decisions are made by the step functions below, each given the time (milliseconds) so that
// they depend only on what they are given; the decoder's renderer thread calls them with the
// clock's time. All run on that one thread.
#ifndef SLX_AV_SUBTITLE_DVBRENDERER_H
#define SLX_AV_SUBTITLE_DVBRENDERER_H

#include "slx/av/subtitle/DisplaySet.h"
#include "slx/av/subtitle/Subtitler.h"
#include "slx/av/subtitle/SubtitleSegmentMessage.h"
#include "utilities/URect.h"

#include <cstdint>
#include <functional>

class AnyWSSUpdater;
class CircBuf;
class OSDProxy;
class SystemTimeClockIF;

class DVBRenderer {
public:
    enum SegmentCode { SEGMENT = 300, FIRST_SEGMENT = 301 };
    // How long a presentation waits: (wait milliseconds) -> whether a control message ended the
    // wait early. The decoder waits on its control queue; none waits not at all.
    typedef std::function<bool(unsigned)> Wait;
    // Reads the decoder clock (low word, 90 kHz); false when there is none.
    typedef std::function<bool(uint32_t&)> ClockReader;

    DVBRenderer(AnyWSSUpdater* updater, SystemTimeClockIF* clock, CircBuf& ring);

    void setWait(Wait wait) { m_wait = std::move(wait); }
    void setClockReader(ClockReader reader) { m_clock = std::move(reader); }

    // One segment message (code 300 or 301) received at now: 0 an epoch starts, 1 a display set
    // ends (after acquisition only), 2 nothing for the state machine.
    unsigned takeSegment(unsigned code, const SubtitleSegmentMessage& segment, uint32_t pts, uint32_t now);
    // Acts on a result of takeSegment.
    void stateChange(unsigned result, uint32_t now);
    // Applies the page time-outs; true when the page timed out.
    bool checkTimeOut(uint32_t now);

    // Control: show on a proxy, hide, redraw the page on screen (the plane came back cleared),
    // reset (internal: by a time-out).
    void show(OSDProxy* proxy);
    void hide();
    void redraw();
    void reset(bool internal);

    // The wait before a page with this PTS is drawn, by a decoder clock of that value:
    // ((PTS - clock), both of 30 bits) / 90 - 10 ms; -1 for no wait (outside 0 to 30000).
    static int ptsDelay(uint32_t pts, uint32_t clock);

    bool acquired() const { return m_acquired; }
    bool shown() const { return m_shown; }
    const DisplaySet& displaySet() const { return m_displaySet; }
    Subtitler& subtitler() { return m_subtitler; }

private:
    void update(bool firstOfEpoch, uint32_t now);
    // Waits for the display set's PTS; moves the page start to the moment of display.
    void waitForPTS(uint32_t now);
    void reportView(const URect& view);

    AnyWSSUpdater* m_updater;
    CircBuf& m_ring;
    Subtitler m_subtitler;
    DisplaySet m_displaySet;
    bool m_acquired;
    bool m_shown;
    bool m_firstOfEpoch;
    URect m_lastView;
    Wait m_wait;
    ClockReader m_clock;
};

#endif
