// CLUTList: the colour look-up tables of an epoch (at most 8), each with its 2-bit, 4-bit and
// 8-bit entries as red, green, blue and alpha (255 - transparency), filled with the default
// tables when created and changed by CLUT definitions of a new version.
#ifndef SLX_AV_SUBTITLE_CLUTLIST_H
#define SLX_AV_SUBTITLE_CLUTLIST_H

#include <cstdint>

class CDS;

struct CLUTEntry {
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct CLUT {
    uint32_t id = 0;
    uint32_t version = 16;  // no version yet: any definition updates it
    CLUTEntry two[4];
    CLUTEntry four[16];
    CLUTEntry eight[256];
};

class CLUTList {
public:
    enum { MAX = 8 };
    CLUTList() : m_count(0) {}

    // A new CLUT of that id with the default entries, unless it exists or the list is full;
    // null then only when full.
    CLUT* add(unsigned id);
    CLUT* get(unsigned id);
    // Applies a definition: a known CLUT of another version takes its entries; an unknown id is
    // added with the defaults (its entries wait for the next definition).
    void update(const CDS& cds);
    void reset() { m_count = 0; }
    unsigned count() const { return m_count; }
    static void setToDefault(CLUT& clut);
    // One definition entry's Y, Cr, Cb and T as a table entry (BT.601 limited range).
    static void set_le_badger(CLUTEntry& entry, unsigned y, unsigned cr, unsigned cb, unsigned t);

private:
    CLUT m_cluts[MAX];
    unsigned m_count;
};

#endif
