// PATSection: one stored section of a programme association table. Its entry loop runs from
// byte 8 to the CRC_32, in whole 4-byte entries: program_number, then 3 reserved bits and the
// PMT PID (the network PID for program_number 0).
#ifndef SLX_PATSECTION_H
#define SLX_PATSECTION_H

#include "slx/tables/Section.h"

class PATSectionConstIteratorImplementor : public SectionConstIteratorImplementorOf<PATSectionConstIteratorImplementor> {
public:
    enum : unsigned { ENTRY_LENGTH = 4 };
    PATSectionConstIteratorImplementor(const unsigned char* current, const unsigned char* end)
        : SectionConstIteratorImplementorOf(current, end) {}

    unsigned length() const override { return ENTRY_LENGTH; }
};

class PATSection : public Section {
public:
    unsigned memoryUsage() const override { return Section::memoryUsage() + static_cast<unsigned>(sizeof(PATSection)); }
    SectionConstIterator begin() const override;
    SectionConstIterator end() const override;

private:
    const unsigned char* loopEnd() const;
};

#endif
