// Subtable: all sections of one table instance (one PID, table id and extension), one slot per
// section number, as the acquisition hubs assemble them. It decides which offered sections it
// keeps, when it is complete and whether its sections are still fresh; a typed table (PAT,
// PMT, ...) derives from it and says which sections are its own and how to store one.
//
// A subtable never mixes versions: once it holds a section, sections of another version are
// refused and the hub builds a new table for the new version. A refused section leaves the
// table exactly as it was.
#ifndef SLX_SUBTABLE_H
#define SLX_SUBTABLE_H

#include "slx/tables/Section.h"
#include "slx/tables/SubtableAddress.h"

class AnySection;
class RawSection;
class Subtable;

// The position among the held sections: a section number of a filled slot (or the slot count
// at the end) and the subtable.
class SubtableSectionConstIterator {
public:
    SubtableSectionConstIterator(unsigned sectionNo, const Subtable* subtable) : m_sectionNo(sectionNo), m_subtable(subtable) {}

    // Moves to the next filled slot, or to the slot count.
    SubtableSectionConstIterator& operator++();
    bool operator==(const SubtableSectionConstIterator& other) const {
        return m_sectionNo == other.m_sectionNo && m_subtable == other.m_subtable;
    }
    bool operator!=(const SubtableSectionConstIterator& other) const { return !(*this == other); }

    unsigned sectionNo() const { return m_sectionNo; }
    // The reference held in the slot.
    CountedPointerOfSection section() const;

private:
    unsigned m_sectionNo;
    const Subtable* m_subtable;
};

class Subtable {
public:
    enum : unsigned { NO_VERSION = 0xFFFF, NO_LAST_SECTION = 511, MINIMUM_SECTION_LENGTH = 12 /* long header and CRC_32 */ };

    explicit Subtable(const SubtableAddress& address);
    virtual ~Subtable();

    // Whether versions are kept per table (true: a table never mixes versions).
    virtual bool subtableLevelVersioning() const { return true; }
    // Bytes held by the sections plus a fixed overhead per slot reference.
    virtual unsigned memoryUsage() const;
    // Whether an offered section belongs to this table instance.
    virtual bool addressMatches(const AnySection& section) const = 0;
    // A new typed section initialised from the raw section, or null.
    virtual Section* makeSection(const RawSection& section) = 0;
    // Called after a new section was stored.
    virtual void postInsert(Section& section) {}

    // Offers a received section; true only when a new section was stored.
    bool insert(const RawSection& section);

    const SubtableAddress& address() const { return m_address; }
    // The version of the lowest filled slot; NO_VERSION when none is filled.
    unsigned version() const;
    // last_section_number of the lowest filled slot; NO_LAST_SECTION when none is filled.
    unsigned lastSectionNo() const;
    // At least one slot and every slot filled.
    bool isComplete() const;
    // The same slots holding sections of the same bytes: the same table read twice.
    bool sameSections(const Subtable& other) const;
    unsigned slotCount() const { return m_slots.size(); }

    // The reference in slot n, null beyond the slots or for an empty slot.
    CountedPointerOfSection getSection(unsigned n) const;
    // The lowest filled slot, or null.
    CountedPointerOfSection findFirstValidSection() const;
    // The lowest filled slot whose section has at least one entry, or null.
    CountedPointerOfSection findFirstNonEmptySection() const;
    // The lowest filled slot above n, or null.
    CountedPointerOfSection nextSection(unsigned n) const;

    SubtableSectionConstIterator beginSection() const;
    SubtableSectionConstIterator endSection() const;

    // Every held section is current (true when none is held).
    bool isCurrent(unsigned maxAge, unsigned now) const;
    // Ages every held section; true when each reported true (true when none is held).
    bool maintainTimestamps(unsigned maxAge, unsigned now);

    // Section syntax indicator 1, current_next_indicator 1, and room for the long header and
    // the CRC (12 bytes): the sections any table may keep. A template, so that a caller holding
    // a RawSection reads its header inline.
    template <class SectionType>
    static bool isValidSection(const SectionType& section) {
        return section.sectionSyntaxIndicator() == 1 && section.currentNextIndicator() == 1 &&
               section.length() >= MINIMUM_SECTION_LENGTH;
    }

    // The slot number of the lowest filled slot at or above n; the slot count when none.
    unsigned firstFilledFrom(unsigned n) const;

private:
    Subtable(const Subtable&) = delete;
    Subtable& operator=(const Subtable&) = delete;

    SubtableAddress m_address;
    ArrayOfCountedPointerOfSection m_slots;
};

#endif
