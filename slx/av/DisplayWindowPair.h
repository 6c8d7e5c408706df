// DisplayWindowPair: two windows of eight values, as the OSD, subtitle, teletext and MHEG clients
// position their graphics; the same plain forms as VideoWindowPair.
#ifndef SLX_AV_DISPLAYWINDOWPAIR_H
#define SLX_AV_DISPLAYWINDOWPAIR_H

#include "slx/av/VideoDisplayTypes.h"

class DisplayWindowPair {
public:
    DisplayWindowPair() : m_first{0, 0, 0, 0}, m_second{0, 0, 0, 0} {}
    DisplayWindowPair(const ZAZ_DisplayWindow& first, const ZAZ_DisplayWindow& second) : m_first(first), m_second(second) {}
    DisplayWindowPair(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) : m_first{x1, y1, w1, h1}, m_second{x2, y2, w2, h2} {}
    DisplayWindowPair(unsigned w1, unsigned h1, unsigned w2, unsigned h2)
        : m_first{0, 0, static_cast<int>(w1), static_cast<int>(h1)}, m_second{0, 0, static_cast<int>(w2), static_cast<int>(h2)} {}

    const ZAZ_DisplayWindow& firstWindow() const { return m_first; }
    const ZAZ_DisplayWindow& secondWindow() const { return m_second; }
    bool operator==(const DisplayWindowPair& o) const { return sameWindow(m_first, o.m_first) && sameWindow(m_second, o.m_second); }
    bool operator!=(const DisplayWindowPair& o) const { return !(*this == o); }

private:
    ZAZ_DisplayWindow m_first;
    ZAZ_DisplayWindow m_second;
};

#endif
