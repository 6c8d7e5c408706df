// NITSection: one stored section of a network information table:
//   bytes 8-9   4 reserved bits, network_descriptors_length, then the network descriptors
//   next 2      4 reserved bits, transport_stream_loop_length (not read)
//   then        transport stream entries up to the CRC_32: transport_stream_id,
//               original_network_id, 4 reserved bits and transport_descriptors_length, the
//               descriptors.
// An entry is 6 + transport_descriptors_length bytes, cut at the end of the loop; a network
// loop that reaches the CRC_32 leaves the section without entries.
#ifndef SLX_NITSECTION_H
#define SLX_NITSECTION_H

#include "slx/descriptors/DescriptorList.h"
#include "slx/tables/Section.h"

class NITSectionConstIteratorImplementor : public SectionConstIteratorImplementorOf<NITSectionConstIteratorImplementor> {
public:
    enum : unsigned { HEADER_LENGTH = 4 };
    NITSectionConstIteratorImplementor(const unsigned char* current, const unsigned char* end)
        : SectionConstIteratorImplementorOf(current, end) {}

    // 4 plus the descriptor loop with its length field, cut to the loop end.
    unsigned length() const override;
};

class NITSection : public Section {
public:
    unsigned memoryUsage() const override { return Section::memoryUsage() + static_cast<unsigned>(sizeof(NITSection)); }
    SectionConstIterator begin() const override;
    SectionConstIterator end() const override;

    // The network descriptor loop.
    DescriptorList networkDescriptors() const;

private:
    const unsigned char* loopEnd() const;
};

#endif
