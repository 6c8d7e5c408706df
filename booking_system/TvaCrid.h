// TvaCrid: a TV-Anytime CRID ("crid://authority/data"), kept as its text and compared byte for
// byte (letter case matters).
#ifndef BOOKING_SYSTEM_TVACRID_H
#define BOOKING_SYSTEM_TVACRID_H

#include "utilities/UString.h"

class TvaCrid {
public:
    TvaCrid() {}
    explicit TvaCrid(const UString& text) : m_crid(text) {}
    explicit TvaCrid(const char* text) : m_crid(text != nullptr ? text : "") {}

    UString getCrid() const { return m_crid; }
    const UString& getCridReference() const { return m_crid; }
    bool isCrid(const UString& text) const { return m_crid == text; }
    bool isCrid(const char* text) const { return text != nullptr && m_crid == text; }
    bool isEmpty() const { return m_crid.isEmpty(); }
    // The first `length` bytes of text (nothing for a null text or a negative length).
    void setCrid(const char* text, int length) {
        if (text == nullptr || length < 0) length = 0;
        m_crid.assign(text != nullptr ? text : "", static_cast<unsigned>(length));
    }

private:
    UString m_crid;
};

#endif
