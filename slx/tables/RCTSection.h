// RCTSection: one stored section of a related content table (table id 0x76). Its one entry
// starts at byte 0: the header, year_offset (bytes 8-9), link_count (byte 10), the links (each
// 4 reserved bits and link_info_length, then the link information) and the entry's own
// descriptor loop with its length field. Every length is cut at the CRC_32.
#ifndef SLX_RCTSECTION_H
#define SLX_RCTSECTION_H

#include "slx/tables/Section.h"

class RCTSectionConstIteratorImplementor : public SectionConstIteratorImplementorOf<RCTSectionConstIteratorImplementor> {
public:
    enum : unsigned { LINKS = 11 };
    RCTSectionConstIteratorImplementor(const unsigned char* current, const unsigned char* end)
        : SectionConstIteratorImplementorOf(current, end) {}

    // 11, the links and the descriptor loop, cut to the CRC_32.
    unsigned length() const override;
    unsigned linkCount() const;
    // The bytes of all links with their length fields, each cut to the entry's end.
    unsigned length_of_links() const;
};

class RCTSection : public Section {
public:
    unsigned memoryUsage() const override { return Section::memoryUsage() + static_cast<unsigned>(sizeof(RCTSection)); }
    SectionConstIterator begin() const override;
    SectionConstIterator end() const override;

private:
    const unsigned char* loopEnd() const;
};

#endif
