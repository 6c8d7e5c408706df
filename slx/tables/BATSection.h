// BATSection: one stored section of a bouquet association table:
//   bytes 8-9   4 reserved bits, bouquet_descriptors_length, then the bouquet descriptors
//   next 2      4 reserved bits, transport_stream_loop_length (not used to bound the loop)
//   then        transport stream entries up to the CRC_32: transport_stream_id,
//               original_network_id, 4 reserved bits and transport_descriptors_length, the
//               descriptors.
// An entry is 6 + transport_descriptors_length bytes, cut at the end of the loop.
#ifndef SLX_BATSECTION_H
#define SLX_BATSECTION_H

#include "slx/descriptors/DescriptorList.h"
#include "slx/tables/Section.h"

class BATSectionConstIteratorImplementor : public SectionConstIteratorImplementorOf<BATSectionConstIteratorImplementor> {
public:
    enum : unsigned { HEADER_LENGTH = 4 };
    BATSectionConstIteratorImplementor(const unsigned char* current, const unsigned char* end)
        : SectionConstIteratorImplementorOf(current, end) {}

    // 4 plus the descriptor loop with its length field, cut to the loop end.
    unsigned length() const override;
};

class BATSection : public Section {
public:
    unsigned memoryUsage() const override { return Section::memoryUsage() + static_cast<unsigned>(sizeof(BATSection)); }
    SectionConstIterator begin() const override;
    SectionConstIterator end() const override;

    // The bouquet descriptor loop.
    DescriptorList bouquetDescriptors() const;

private:
    const unsigned char* loopEnd() const;
    const unsigned char* loopStart() const;
};

#endif
