// The views of the DVB subtitling segments that a display set holds: each is a pointer to the
// segment body in the decoder's ring plus its length, read in place and never copied. Every
// accessor stays inside the body: a field past its end reads as 0.
//   PCS  page composition   RCS  region composition   CDS  CLUT definition
//   ODS  object data        DDS  display definition
#ifndef SLX_AV_SUBTITLE_SUBTITLESEGMENTS_H
#define SLX_AV_SUBTITLE_SUBTITLESEGMENTS_H

#include "utilities/UPoint.h"

#include <cstdint>

namespace dvbsubtitles {

// Segment types as carried in the segment header.
enum SegmentType : unsigned {
    PAGE_COMPOSITION = 0x10,
    REGION_COMPOSITION = 0x11,
    CLUT_DEFINITION = 0x12,
    OBJECT_DATA = 0x13,
    DISPLAY_DEFINITION = 0x14,
    END_OF_DISPLAY_SET = 0x80
};

// A body and its length, with bounds-checked reads.
class SegmentView {
public:
    SegmentView() : m_body(nullptr), m_length(0) {}
    SegmentView(const uint8_t* body, unsigned length) : m_body(body), m_length(body ? length : 0) {}
    const uint8_t* body() const { return m_body; }
    unsigned length() const { return m_length; }
    bool present() const { return m_body != nullptr; }
    unsigned u8(unsigned at) const { return at < m_length ? m_body[at] : 0; }
    unsigned u16(unsigned at) const { return (u8(at) << 8) | u8(at + 1); }

protected:
    const uint8_t* m_body;
    unsigned m_length;
};

}  // namespace dvbsubtitles

// A region entry of a page composition: region id, a reserved byte, the horizontal and the
// vertical address (16 bits each).
class RegRef {
public:
    explicit RegRef(const uint8_t* entry) : m_entry(entry) {}
    unsigned regionId() const { return m_entry[0]; }
    unsigned horizontal() const { return (unsigned(m_entry[2]) << 8) | m_entry[3]; }
    unsigned vertical() const { return (unsigned(m_entry[4]) << 8) | m_entry[5]; }
    UPoint Origin() const { return UPoint(int(horizontal()), int(vertical())); }

private:
    const uint8_t* m_entry;
};

// Page composition: time-out, version and state, then 6-byte region entries. The receive time
// (milliseconds of the step clock) is set when the renderer takes the segment.
class PCS : public dvbsubtitles::SegmentView {
public:
    PCS() : m_receiveTime(0) {}
    void init(const uint8_t* body, unsigned length, uint32_t receiveTime) {
        m_body = body;
        m_length = body ? length : 0;
        m_receiveTime = receiveTime;
    }
    void clear() { init(nullptr, 0, 0); }
    unsigned timeOut() const { return u8(0); }
    unsigned version() const { return u8(1) >> 4; }
    unsigned state() const { return (u8(1) >> 2) & 3; }
    unsigned regions() const { return m_length >= 2 ? (m_length - 2) / 6 : 0; }
    unsigned size() const { return 2 + 6 * regions(); }
    RegRef region(unsigned i) const { return RegRef(m_body + 2 + 6 * i); }
    uint32_t receiveTime() const { return m_receiveTime; }

private:
    uint32_t m_receiveTime;
};

// An object reference of a region composition.
class ObjRef {
public:
    explicit ObjRef(const uint8_t* entry) : m_entry(entry) {}
    unsigned id() const { return (unsigned(m_entry[0]) << 8) | m_entry[1]; }
    unsigned type() const { return m_entry[2] >> 6; }
    unsigned x() const { return ((unsigned(m_entry[2]) & 0x0F) << 8) | m_entry[3]; }
    unsigned y() const { return ((unsigned(m_entry[4]) & 0x0F) << 8) | m_entry[5]; }

private:
    const uint8_t* m_entry;
};

// Region composition: id, version and fill flag, size, depth, CLUT id, fill codes, then the
// object references from byte 10 (8 bytes for object types 1 and 2, else 6).
class RCS : public dvbsubtitles::SegmentView {
public:
    RCS() : m_objects(0), m_duplicate(false) {}
    void init(const uint8_t* body, unsigned length, bool duplicate);
    unsigned id() const { return u8(0); }
    bool fill() const { return (u8(1) & 0x08) != 0; }
    unsigned width() const { return u16(2); }
    unsigned height() const { return u16(4); }
    unsigned depth() const { return (u8(6) >> 2) & 7; }
    unsigned clutId() const { return u8(7); }
    unsigned pixelCode8() const { return u8(8); }
    unsigned pixelCode4() const { return u8(9) >> 4; }
    unsigned pixelCode2() const { return (u8(9) >> 2) & 3; }
    unsigned objects() const { return m_objects; }
    bool duplicate() const { return m_duplicate; }
    // The i-th object reference; null past the count.
    const uint8_t* getObjRef(unsigned i) const;

private:
    unsigned m_objects;
    bool m_duplicate;
};

// CLUT definition: id, version, then the entries.
class CDS : public dvbsubtitles::SegmentView {
public:
    using SegmentView::SegmentView;
    unsigned id() const { return u8(0); }
    unsigned version() const { return u8(1) >> 4; }
};

// Object data: id, version, coding and the non-modifying-colour flag, the two field lengths and
// the fields. A bottom length of 0 repeats the top field.
class ODS : public dvbsubtitles::SegmentView {
public:
    using SegmentView::SegmentView;
    unsigned id() const { return u16(0); }
    unsigned version() const { return u8(2) >> 4; }
    unsigned codingMethod() const { return (u8(2) >> 2) & 3; }
    bool GetNonModifing() const { return (u8(2) & 0x02) != 0; }
    unsigned topLength() const { return u16(3); }
    unsigned encodedBottomLength() const { return u16(5); }
    unsigned bottomLength() const { return encodedBottomLength() ? encodedBottomLength() : topLength(); }
    // Field data and the bytes of it inside the body.
    const uint8_t* topField() const { return m_length > 7 ? m_body + 7 : nullptr; }
    const uint8_t* bottomField() const {
        if (encodedBottomLength() == 0) return topField();
        return m_length > 7 + topLength() ? m_body + 7 + topLength() : nullptr;
    }
    unsigned topAvailable() const { return clip(7, topLength()); }
    unsigned bottomAvailable() const {
        return encodedBottomLength() == 0 ? topAvailable() : clip(7 + topLength(), encodedBottomLength());
    }

private:
    unsigned clip(unsigned from, unsigned n) const {
        if (from >= m_length) return 0;
        return n < m_length - from ? n : m_length - from;
    }
};

// Display definition: version, window flag, the display width and height less one, and with the
// window flag the window bounds; -1 for each bound without it, and for the size of a definition
// without a body.
class DDS : public dvbsubtitles::SegmentView {
public:
    using SegmentView::SegmentView;
    bool windowFlag() const { return (u8(0) & 0x08) != 0; }
    int displayWidth() const { return m_length >= 5 ? int(u16(1)) : -1; }
    int displayHeight() const { return m_length >= 5 ? int(u16(3)) : -1; }
    int displayWindowHorizantalPositionMinumum() const { return windowFlag() ? int(u16(5)) : -1; }
    int displayWindowHorizantalPositionMaximum() const { return windowFlag() ? int(u16(7)) : -1; }
    int displayWindowVerticalPositionMinumum() const { return windowFlag() ? int(u16(9)) : -1; }
    int displayWindowVerticalPositionMaximum() const { return windowFlag() ? int(u16(11)) : -1; }
};

// Up to 128 objects of a display set.
class ODSList {
public:
    enum { MAX = 128 };
    ODSList() : m_count(0) {}
    bool add(const ODS& ods) {
        if (m_count >= MAX) return false;
        m_list[m_count++] = ods;
        return true;
    }
    unsigned count() const { return m_count; }
    const ODS& operator[](unsigned i) const { return m_list[i]; }
    // The first object of that id; null when none.
    const ODS* getODS(unsigned id) const {
        for (unsigned i = 0; i < m_count; ++i)
            if (m_list[i].id() == id) return &m_list[i];
        return nullptr;
    }
    void clear() { m_count = 0; }

private:
    ODS m_list[MAX];
    unsigned m_count;
};

#endif
