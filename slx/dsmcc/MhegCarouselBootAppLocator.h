// MhegCarouselBootAppLocator: the name of the MHEG boot application a carousel's service gateway
// announces, and whether the application has been found. The name lives in a 128-byte buffer
// (terminator included); a longer name from the broadcast is refused whole, never cut, and the
// search falls back to "/a" and "/startup".
#ifndef SLX_DSMCC_MHEGCAROUSELBOOTAPPLOCATOR_H
#define SLX_DSMCC_MHEGCAROUSELBOOTAPPLOCATOR_H

class MhegCarouselBootAppLocator {
public:
    enum { kNameSize = 128 };

    void reset() {
        m_found = false;
        m_name[0] = 0;
        m_nameChecked = false;
    }
    // Nothing for null. A name beginning with "/" or "DSM:" is kept as it is, any other with "/"
    // in front; the name counts as checked. False when it does not fit the buffer (kept empty).
    bool setName(const char* name, unsigned length);
    bool nameChecked() const { return m_nameChecked; }
    const char* name() const { return m_name; }
    bool found() const { return m_found; }
    void setFound() { m_found = true; }

private:
    bool m_found = false;
    char m_name[kNameSize] = {0};
    bool m_nameChecked = false;
};

#endif
