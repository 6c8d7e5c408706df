// DvbSubtitleWriter: builds DVB subtitle streams for the tests, segment by segment: page and
// region compositions, CLUT definitions (full and reduced range entries), objects from pixel
// code strings of 2, 4 and 8 bits with map tables and the non-modifying-colour flag, display
// definitions and ends of display sets; PES packets (data identifier 0x20, aligned, with a PTS)
// that carry them, and transport packets that ffmpeg reads.
#ifndef TESTS_SUPPORT_DVBSUBTITLEWRITER_H
#define TESTS_SUPPORT_DVBSUBTITLEWRITER_H

#include <cstdint>
#include <vector>

namespace testsupport {

// Turns plain numbers into the bytes of DVB subtitle segments through static functions that keep
// no state between calls. A caller joins pixel lines, map tables and end-of-line codes into field
// data, hands that to objectData, concatenates the finished segments, then wraps them with pes and
// packets. The segment functions share one header writer, and the two-bit to eight-bit line
// functions share a bit packer. Arguments are not checked: one too large for its field loses its
// high bits or spills into neighbouring bits, so callers keep them in range.
class DvbSubtitleWriter {
public:
    typedef std::vector<uint8_t> Bytes;

    struct RegionRef {
        unsigned id, x, y;
    };
    struct ObjectRef {
        unsigned id, x, y;
    };
    // Components are 8-bit values even for a reduced entry, which drops their low bits when
    // written. A higher t is more transparent.
    struct ClutEntry {
        unsigned id;
        bool two, four, eight;
        unsigned y, cr, cb, t;
        bool fullRange;
    };

    // The length counts the body without the six header bytes: a 300-byte body gives 0x01 0x2C. It
    // has 16 bits, so a body above 65535 bytes would get a wrapped length.
    static Bytes segment(unsigned type, unsigned page, const Bytes& body) {
        Bytes out = {0x0F, uint8_t(type), uint8_t(page >> 8), uint8_t(page), uint8_t(body.size() >> 8), uint8_t(body.size())};
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    // state: 0 normal case, 1 acquisition point, 2 mode change.
    static Bytes pageComposition(unsigned page, unsigned timeOut, unsigned version, unsigned state,
                                 const std::vector<RegionRef>& regions) {
        Bytes body = {uint8_t(timeOut), uint8_t((version << 4) | (state << 2) | 3)};
        for (const RegionRef& r : regions) {
            Bytes e = {uint8_t(r.id), 0xFF, uint8_t(r.x >> 8), uint8_t(r.x), uint8_t(r.y >> 8), uint8_t(r.y)};
            body.insert(body.end(), e.begin(), e.end());
        }
        return segment(0x10, page, body);
    }
    // depth: 1 two bits, 2 four bits, 3 eight bits.
    static Bytes regionComposition(unsigned page, unsigned id, unsigned version, bool fill, unsigned width, unsigned height,
                                   unsigned depth, unsigned clut, unsigned code8, unsigned code4, unsigned code2,
                                   const std::vector<ObjectRef>& objects) {
        // Width and height go in as they are, unlike in displayDefinition. The depth fills two
        // fields, the level a decoder must support and the region's own depth: 2 gives 0x4B with
        // the reserved bits.
        Bytes body = {uint8_t(id), uint8_t((version << 4) | (fill ? 0x08 : 0) | 7), uint8_t(width >> 8), uint8_t(width),
                      uint8_t(height >> 8), uint8_t(height), uint8_t((depth << 5) | (depth << 2) | 3), uint8_t(clut),
                      uint8_t(code8), uint8_t((code4 << 4) | (code2 << 2) | 3)};
        for (const ObjectRef& o : objects) {
            // Positions are relative to the region and have 12 bits. The zero bits above x mark a
            // plain bitmap object carried in this stream.
            Bytes e = {uint8_t(o.id >> 8), uint8_t(o.id), uint8_t(0x00 | ((o.x >> 8) & 0x0F)), uint8_t(o.x),
                       uint8_t(0xF0 | ((o.y >> 8) & 0x0F)), uint8_t(o.y)};
            body.insert(body.end(), e.begin(), e.end());
        }
        return segment(0x11, page, body);
    }
    static Bytes clutDefinition(unsigned page, unsigned id, unsigned version, const std::vector<ClutEntry>& entries) {
        Bytes body = {uint8_t(id), uint8_t((version << 4) | 0x0F)};
        for (const ClutEntry& e : entries) {
            uint8_t flags = uint8_t((e.two ? 0x80 : 0) | (e.four ? 0x40 : 0) | (e.eight ? 0x20 : 0) | 0x1E | (e.fullRange ? 1 : 0));
            body.push_back(uint8_t(e.id));
            body.push_back(flags);
            if (e.fullRange) {
                Bytes v = {uint8_t(e.y), uint8_t(e.cr), uint8_t(e.cb), uint8_t(e.t)};
                body.insert(body.end(), v.begin(), v.end());
            } else {
                // Reduced range packs 6 bits of Y, 4 of Cr, 4 of Cb and 2 of T into 16: Y 235, Cr
                // and Cb 128, T 0 become 0xEA20. A Y below 4 turns into 0, which DVB reads as
                // fully transparent.
                unsigned v = ((e.y >> 2) << 10) | ((e.cr >> 4) << 6) | ((e.cb >> 4) << 2) | (e.t >> 6);
                body.push_back(uint8_t(v >> 8));
                body.push_back(uint8_t(v));
            }
        }
        return segment(0x12, page, body);
    }
    // An object coded as pixels: top and bottom field sub-blocks as given (bottom empty: the top
    // field serves both).
    static Bytes objectData(unsigned page, unsigned id, unsigned version, bool nonModifying, const Bytes& top,
                            const Bytes& bottom) {
        // The coding method bits stay 0, meaning pixels. A decoder splits the fields by the two
        // lengths, so the top field's data must come first.
        Bytes body = {uint8_t(id >> 8), uint8_t(id), uint8_t((version << 4) | (nonModifying ? 0x02 : 0) | 0x01),
                      uint8_t(top.size() >> 8), uint8_t(top.size()), uint8_t(bottom.size() >> 8), uint8_t(bottom.size())};
        body.insert(body.end(), top.begin(), top.end());
        body.insert(body.end(), bottom.begin(), bottom.end());
        return segment(0x13, page, body);
    }
    static Bytes displayDefinition(unsigned page, unsigned width, unsigned height) {
        // The segment carries the last column and line, not the size: 720 by 576 is sent as 719
        // and 575.
        unsigned w = width - 1, h = height - 1;
        return segment(0x14, page, Bytes{0x07, uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 8), uint8_t(h)});
    }
    static Bytes endOfDisplaySet(unsigned page) { return segment(0x80, page, Bytes()); }

    // Pixel code strings, each with its data type and end code. A line is runs of (count, code).
    typedef std::vector<std::pair<unsigned, unsigned>> Runs;
    static Bytes fourBitLine(const Runs& runs) {
        Bits b;
        b.put(0x11, 8);
        for (auto run : runs) {
            unsigned count = run.first, code = run.second;
            while (count > 0) {
                // The longest code stores n - 25 in 8 bits, so 280 is its limit: a run of 300 goes
                // out as 280 and then 20.
                unsigned n = count > 280 ? 280 : count;
                if (n >= 25) {
                    b.put(0, 4), b.put(3, 2), b.put(3, 2), b.put(n - 25, 8), b.put(code, 4);
                } else if (n >= 9) {
                    b.put(0, 4), b.put(3, 2), b.put(2, 2), b.put(n - 9, 4), b.put(code, 4);
                } else if (n >= 4) {
                    b.put(0, 4), b.put(2, 2), b.put(n - 4, 2), b.put(code, 4);
                } else if (code != 0) {
                    n = 1, b.put(code, 4);
                } else {
                    // Colour 0 cannot be written as a bare pixel, since four zero bits open an
                    // escape; this code stands for one such pixel.
                    n = 1, b.put(0, 4), b.put(3, 2), b.put(0, 2);
                }
                count -= n;
            }
        }
        b.put(0, 8);  // 0000 0 000: end of string
        b.align();
        return b.bytes;
    }
    static Bytes twoBitLine(const Runs& runs) {
        Bits b;
        b.put(0x10, 8);
        for (auto run : runs) {
            unsigned count = run.first, code = run.second;
            while (count > 0) {
                unsigned n = count > 284 ? 284 : count;
                if (n >= 29) {
                    b.put(0, 2), b.put(0, 1), b.put(0, 1), b.put(3, 2), b.put(n - 29, 8), b.put(code, 2);
                } else if (n >= 12) {
                    b.put(0, 2), b.put(0, 1), b.put(0, 1), b.put(2, 2), b.put(n - 12, 4), b.put(code, 2);
                } else if (n >= 3) {
                    // The 3-bit field holds n - 3 and so ends at 10: a run of 11 goes out as 10,
                    // and the next pass writes the last pixel.
                    if (n > 10) n = 10;
                    b.put(0, 2), b.put(1, 1), b.put(n - 3, 3), b.put(code, 2);
                } else if (code != 0) {
                    n = 1, b.put(code, 2);
                } else {
                    n = 1, b.put(0, 2), b.put(0, 1), b.put(1, 1);
                }
                count -= n;
            }
        }
        b.put(0, 2), b.put(0, 1), b.put(0, 1), b.put(0, 2);  // end of string
        b.align();
        return b.bytes;
    }
    static Bytes eightBitLine(const Runs& runs) {
        Bits b;
        b.put(0x12, 8);
        for (auto run : runs) {
            unsigned count = run.first, code = run.second;
            while (count > 0) {
                unsigned n = count > 127 ? 127 : count;
                // Must come before the other cases: a zero byte opens an escape, so even a single
                // pixel of colour 0 needs the run form.
                if (code == 0) {
                    b.put(0, 8), b.put(0, 1), b.put(n, 7);
                } else if (n >= 3) {
                    b.put(0, 8), b.put(1, 1), b.put(n, 7), b.put(code, 8);
                } else {
                    n = 1, b.put(code, 8);
                }
                count -= n;
            }
        }
        // No align is needed here, because each 8-bit form fills whole bytes.
        b.put(0, 8), b.put(0, 8);  // end of string
        return b.bytes;
    }
    static Bytes endOfLine() { return Bytes{0xF0}; }
    // Entries must stay below 16, or they overlap their neighbour: {0, 7, 8, 15} gives 0x20 0x07
    // 0x8F.
    static Bytes map2to4(const uint8_t (&m)[4]) { return Bytes{0x20, uint8_t(m[0] << 4 | m[1]), uint8_t(m[2] << 4 | m[3])}; }
    static Bytes map2to8(const uint8_t (&m)[4]) { return Bytes{0x21, m[0], m[1], m[2], m[3]}; }

    // A subtitle PES of the segments (an end-of-data marker 0xFF after them) with the PTS.
    static Bytes pes(const Bytes& segments, uint64_t pts, unsigned dataIdentifier = 0x20, bool withPts = true) {
        Bytes out = {0x00, 0x00, 0x01, 0xBD, 0, 0, 0x84, uint8_t(withPts ? 0x80 : 0x00), uint8_t(withPts ? 5 : 0)};
        if (withPts) {
            // The 33-bit PTS is split 3, 15 and 15, with a marker bit of 1 after each part: 90000,
            // one second, becomes 21 00 05 BF 21 in hexadecimal.
            out.push_back(uint8_t(0x21 | ((pts >> 29) & 0x0E)));
            out.push_back(uint8_t(pts >> 22));
            out.push_back(uint8_t(0x01 | ((pts >> 14) & 0xFE)));
            out.push_back(uint8_t(pts >> 7));
            out.push_back(uint8_t(0x01 | ((pts << 1) & 0xFE)));
        }
        out.push_back(uint8_t(dataIdentifier));
        out.push_back(0x00);
        out.insert(out.end(), segments.begin(), segments.end());
        out.push_back(0xFF);
        // Filled in last, once the size is known; the six bytes up to and including the length
        // field do not count.
        size_t length = out.size() - 6;
        out[4] = uint8_t(length >> 8);
        out[5] = uint8_t(length);
        return out;
    }
    // The transport packets of PES packets on one PID (stuffing in adaptation fields).
    static Bytes packets(const std::vector<Bytes>& pesPackets, unsigned pid) {
        Bytes out;
        // Runs on across the PES packets but starts at 0 on each call, so units of one PID belong
        // in a single call to keep continuity.
        unsigned counter = 0;
        for (const Bytes& unit : pesPackets) {
            size_t at = 0;
            bool first = true;
            while (at < unit.size()) {
                size_t n = unit.size() - at < 184 ? unit.size() - at : 184;
                Bytes p = {0x47, uint8_t((first ? 0x40 : 0) | (pid >> 8)), uint8_t(pid), uint8_t(0x10 | (counter++ & 15))};
                if (n < 184) {
                    p[3] |= 0x20;
                    // Fills the packet to 188 bytes: 100 payload bytes leave 84, a length byte of
                    // 83, a flags byte and 82 bytes of 0xFF. With 183 payload bytes the length
                    // byte, 0, stands alone.
                    size_t stuffing = 184 - n;
                    p.push_back(uint8_t(stuffing - 1));
                    if (stuffing > 1) {
                        p.push_back(0x00);
                        p.insert(p.end(), stuffing - 2, 0xFF);
                    }
                }
                p.insert(p.end(), unit.begin() + long(at), unit.begin() + long(at + n));
                out.insert(out.end(), p.begin(), p.end());
                at += n;
                first = false;
            }
        }
        return out;
    }

private:
    struct Bits {
        Bytes bytes;
        // Bits taken in the last byte; 8 means no byte is open, so the next put appends one.
        unsigned used = 8;
        // Writes the n lowest bits of value, highest first: put(3, 2) on an empty writer gives
        // 0xC0.
        void put(unsigned value, unsigned n) {
            for (unsigned i = n; i-- > 0;) {
                if (used == 8) {
                    bytes.push_back(0);
                    used = 0;
                }
                if ((value >> i) & 1) bytes.back() |= uint8_t(0x80 >> used);
                ++used;
            }
        }
        // Closes the byte; its unused low bits stay 0.
        void align() { used = 8; }
    };
};

}  // namespace testsupport

#endif
