// MhegCarouselBootAppLocator: the name of the MHEG boot application a carousel's service gateway
// announces, and whether the application has been found. The name lives in a 128-byte buffer
// (terminator included); a longer name from the broadcast is refused whole, never cut, and the
// search falls back to "/a" and "/startup".
#ifndef SLX_DSMCC_MHEGCAROUSELBOOTAPPLOCATOR_H
#define SLX_DSMCC_MHEGCAROUSELBOOTAPPLOCATOR_H

class Carousel;

class MhegCarouselBootAppLocator {
public:
    // Who the locator asks whether it may search and tells what it found.
    class AnyListener {
    public:
        // MHEG enabled, the engine serves the MHEG file system, no download in progress.
        virtual bool bootSearchAllowed() = 0;
        virtual void bootApplicationFound(const char* path, int serviceIndex) = 0;
        virtual ~AnyListener() {}
    };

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
    // Once the service gateway's module is complete: reads the gateway's name (once per reset),
    // then opens the name, the name with "/a" and "/startup" after it, or without a name "/a" and
    // "/startup"; the first that is a file is the boot application. Whether it was found.
    bool search(Carousel& carousel, AnyListener& listener);

private:
    bool m_found = false;
    char m_name[kNameSize] = {0};
    bool m_nameChecked = false;
};

#endif
