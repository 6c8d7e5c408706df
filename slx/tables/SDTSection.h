// SDTSection: one stored section of a service description table:
//   bytes 8-9   original_network_id
//   byte 10     reserved
//   then        service entries up to the CRC_32: service_id, the EIT flags byte, running
//               status, free_CA_mode and descriptors_loop_length, then the descriptors.
// An entry is 5 + descriptors_loop_length bytes, cut at the end of the loop; a remainder too
// short for an entry header is one last entry with an empty descriptor loop.
#ifndef SLX_SDTSECTION_H
#define SLX_SDTSECTION_H

#include "slx/tables/Section.h"

class SDTSectionConstIteratorImplementor : public SectionConstIteratorImplementorOf<SDTSectionConstIteratorImplementor> {
public:
    enum : unsigned { HEADER_LENGTH = 3 };
    SDTSectionConstIteratorImplementor(const unsigned char* current, const unsigned char* end)
        : SectionConstIteratorImplementorOf(current, end) {}

    // 3 plus the descriptor loop with its length field, cut to the loop end.
    unsigned length() const override;
};

class SDTSection : public Section {
public:
    enum : unsigned { LOOP_START = 11 };

    unsigned memoryUsage() const override { return Section::memoryUsage() + static_cast<unsigned>(sizeof(SDTSection)); }
    SectionConstIterator begin() const override;
    SectionConstIterator end() const override;

private:
    const unsigned char* loopEnd() const;
};

#endif
