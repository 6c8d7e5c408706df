// PMTSection: one stored section of a programme map table:
//   bytes 8-9   3 reserved bits, PCR_PID
//   bytes 10-11 4 reserved bits, program_info_length, then the programme descriptors
//   then        elementary-stream entries up to the CRC_32: stream_type, 3 reserved bits and
//               elementary_PID, 4 reserved bits and ES_info_length, the stream's descriptors.
// Every loop is cut to the section: an entry never reaches into the CRC_32, and a trailing
// fragment too short for an entry header is no entry.
#ifndef SLX_PMTSECTION_H
#define SLX_PMTSECTION_H

#include "slx/descriptors/DescriptorList.h"
#include "slx/tables/Section.h"

class PMTSectionConstIteratorImplementor : public SectionConstIteratorImplementorOf<PMTSectionConstIteratorImplementor> {
public:
    enum : unsigned { HEADER_LENGTH = 5 };
    PMTSectionConstIteratorImplementor(const unsigned char* current, const unsigned char* end);

    SectionConstIteratorImplementor& operator++() override;
    // 5 plus ES_info_length, cut to the loop end.
    unsigned length() const override;
};

class PMTSection : public Section {
public:
    unsigned memoryUsage() const override { return Section::memoryUsage() + static_cast<unsigned>(sizeof(PMTSection)); }
    SectionConstIterator begin() const override;
    SectionConstIterator end() const override;

    // PCR_PID (13 bits).
    unsigned pcrPid() const;
    // The programme descriptor loop.
    DescriptorList programmeDescriptors() const;

private:
    const unsigned char* loopEnd() const;
};

#endif
