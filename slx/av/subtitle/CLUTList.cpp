/*
 * Keeps colour tables in a fixed array searched by id, and turns the Y, Cr, Cb and T of CLUT
 * definitions into red, green, blue and alpha. update finds the table, walks the definition's
 * entries and hands each to set_le_badger for every table size its flags name.
 */
#include "slx/av/subtitle/CLUTList.h"

#include "slx/av/subtitle/SubtitleSegments.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("subtitle/clutlist", false);

namespace {
uint8_t clamp8(int value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }

CLUTEntry rgba(int red, int green, int blue, int alpha) {
    CLUTEntry e;
    e.red = uint8_t(red);
    e.green = uint8_t(green);
    e.blue = uint8_t(blue);
    e.alpha = uint8_t(alpha);
    return e;
}
}  // namespace

CLUT* CLUTList::get(unsigned id) {
    for (unsigned i = 0; i < m_count; ++i)
        if (m_cluts[i].id == id) return &m_cluts[i];
    return nullptr;
}

CLUT* CLUTList::add(unsigned id) {
    if (CLUT* known = get(id)) return known;
    if (m_count >= MAX) return nullptr;
    // reset only zeroes the count, so a reused slot still holds old colours; the version and all
    // three tables are therefore rewritten.
    CLUT& clut = m_cluts[m_count++];
    clut.id = id;
    clut.version = 16;
    setToDefault(clut);
    return &clut;
}

void CLUTList::set_le_badger(CLUTEntry& entry, unsigned y, unsigned cr, unsigned cb, unsigned t) {
    entry.alpha = uint8_t(255 - (t & 0xFF));
    // Y of 0 means fully transparent whatever T says; the colour bytes keep their old values.
    if (y == 0) {
        entry.alpha = 0;
        return;
    }
    // Fixed-point conversion scaled by 256. Y 235 with Cr and Cb 128 gives 65390 / 256 = 255 in
    // all three colours, Y 16 gives 0, and clamp8 catches combinations outside the range.
    int Y = int(y), Cr = int(cr), Cb = int(cb);
    entry.red = clamp8((298 * Y + 409 * Cr - 56992) / 256);
    entry.green = clamp8((298 * Y - 208 * Cr - 100 * Cb + 34784) / 256);
    entry.blue = clamp8((298 * Y + 516 * Cb - 70688) / 256);
}

void CLUTList::update(const CDS& cds) {
    CLUT* clut = get(cds.id());
    if (clut == nullptr) {
        add(cds.id());
        return;
    }
    if (clut->version == cds.version()) return;
    clut->version = cds.version();
    unsigned at = 2;
    while (at + 2 <= cds.length()) {
        unsigned entryId = cds.u8(at);
        unsigned flags = cds.u8(at + 1);
        unsigned y, cr, cb, t;
        if (flags & 1) {
            if (at + 6 > cds.length()) break;
            y = cds.u8(at + 2);
            cr = cds.u8(at + 3);
            cb = cds.u8(at + 4);
            t = cds.u8(at + 5);
            at += 6;
        } else {
            if (at + 4 > cds.length()) break;
            // Packed form: 6 bits Y, 4 Cr, 4 Cb, 2 T, each moved to the top of a byte. 0xEA20
            // gives Y 232, Cr 128, Cb 128 and T 0.
            unsigned v = cds.u16(at + 2);
            y = (v >> 10) << 2;
            cr = ((v >> 6) & 0xF) << 4;
            cb = ((v >> 2) & 0xF) << 4;
            t = (v & 3) << 6;
            at += 4;
        }
        // One entry may go to several tables; the id tests keep the index inside the smaller ones.
        if ((flags & 0x80) && entryId < 4) set_le_badger(clut->two[entryId], y, cr, cb, t);
        if ((flags & 0x40) && entryId < 16) set_le_badger(clut->four[entryId], y, cr, cb, t);
        if (flags & 0x20) set_le_badger(clut->eight[entryId & 0xFF], y, cr, cb, t);
    }
}

void CLUTList::setToDefault(CLUT& clut) {
    clut.two[0] = rgba(0, 0, 0, 0);
    clut.two[1] = rgba(255, 255, 255, 255);
    clut.two[2] = rgba(0, 0, 0, 255);
    clut.two[3] = rgba(128, 128, 128, 255);
    for (int i = 0; i < 16; ++i) {
        int level = i < 8 ? 255 : 128;
        int bits = i & 7;
        clut.four[i] = rgba((bits & 1) ? level : 0, (bits & 2) ? level : 0, (bits & 4) ? level : 0, 255);
    }
    // The loop leaves entry 0 opaque black, so it must be made transparent afterwards.
    clut.four[0] = rgba(0, 0, 0, 0);
    clut.four[8] = rgba(0, 0, 0, 255);
    // Bits 0 to 2 add the small colour steps and bits 4 to 6 the large ones, while bits 3 and 7
    // choose the range. Index 0x11 gives red 170 + 85 = 255 at alpha 255; 0x19 is the same red at
    // alpha 127.
    for (int i = 0; i < 256; ++i) {
        int b0 = i & 1, b1 = (i >> 1) & 1, b2 = (i >> 2) & 1, b3 = (i >> 3) & 1;
        int b4 = (i >> 4) & 1, b5 = (i >> 5) & 1, b6 = (i >> 6) & 1, b7 = (i >> 7) & 1;
        CLUTEntry& e = clut.eight[i];
        if (!b7 && !b3 && !b4 && !b5 && !b6) {
            e = i == 0 ? rgba(0, 0, 0, 0) : rgba(255 * b0, 255 * b1, 255 * b2, 63);
        } else if (!b7) {
            e = rgba(170 * b4 + 85 * b0, 170 * b5 + 85 * b1, 170 * b6 + 85 * b2, b3 ? 127 : 255);
        } else if (!b3) {
            e = rgba(128 + 85 * b4 + 42 * b0, 128 + 85 * b5 + 42 * b1, 128 + 85 * b6 + 42 * b2, 255);
        } else {
            e = rgba(85 * b4 + 42 * b0, 85 * b5 + 42 * b1, 85 * b6 + 42 * b2, 255);
        }
    }
}
