// All sections of one AIT sub-table, one slot per section number (empty until that section
// arrives). The sections are private copies shared through counted pointers, so a holder of a
// section or of the sub-table keeps its bytes alive after the hub has let go of it.
#ifndef AIT_HUB_AITSUBTABLE_H
#define AIT_HUB_AITSUBTABLE_H

#include "ait_hub/AitPsi.h"
#include "ait_hub/AitTypes.h"
#include "ait_hub/CountedPointerOfAitSection.h"

#include <vector>

class ApplicationIterator;

typedef std::vector<CountedPointerOfAitSection> BaseForArrayOfCountedPointerOfAitSection;

class AitSubtable {
public:
    static const unsigned int kMinimumLength = 16;

    explicit AitSubtable(const ait::SubtableAddress& address);
    virtual ~AitSubtable();

    // Section syntax indicator 1 and current/next indicator 1.
    static bool isValidSection(const AitSection& section);

    virtual bool subtableLevelVersioning() const { return true; }
    virtual unsigned int memoryUsage() const;
    // The PID and table id are the address's (the extension is not compared).
    virtual bool addressMatches(const AitSection& section) const;
    // A private copy of section (null when the copy fails).
    virtual AitSection* makeSection(const AitSection& section) const;
    virtual void postInsert(const AitSection&) {}

    // Stores a copy of section in its slot; true when a section was stored.
    bool insert(const AitSection& section);
    bool isComplete() const;
    unsigned int version() const;
    const ait::SubtableAddress& address() const { return m_address; }
    unsigned int slotCount() const { return unsigned(m_slots.size()); }

    CountedPointerOfAitSection getSection(unsigned int index) const;
    CountedPointerOfAitSection findFirstValidSection() const;
    CountedPointerOfAitSection findLastValidSection() const;
    CountedPointerOfAitSection nextSection(unsigned int index) const;
    // Empties the slots from first up to, not including, last (last limited to the slot count - 1).
    void deleteSections(unsigned int first, unsigned int last);

    // The common descriptor loop of the first stored section, bounded by the section's end
    // before its CRC (null iterators when no section is stored).
    ait::DescriptorIterator beginDescriptors() const;
    ait::DescriptorIterator endDescriptors() const;

    // The applications of every stored section, in section order (begin() == end() with none).
    ApplicationIterator begin() const;
    ApplicationIterator end() const;
    unsigned int applicationCount() const;

    bool maintainTimestamps(uint32_t maxAge, ZIDAD_Time_t now);
    bool isCurrent(uint32_t maxAge, ZIDAD_Time_t now);

private:
    ait::SubtableAddress m_address;
    BaseForArrayOfCountedPointerOfAitSection m_slots;
};

#endif
