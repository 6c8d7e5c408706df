// Section: a stored copy of one section, kept by a Subtable. The bytes are copied once on
// initialise and never change; only the arrival stamp moves. Each typed table derives its own
// section class that supplies the walk over its entry loop (begin, end).
#ifndef SLX_SECTION_H
#define SLX_SECTION_H

#include "slx/core/Timestamp.h"
#include "slx/tables/AnySection.h"
#include "slx/tables/SectionConstIterator.h"
#include "utilities/CountedPointer.h"
#include "utilities/TypedArray.h"

#include <memory>
#include <new>

class RawSection;

class Section : public AnySection {
public:
    Section();
    ~Section() override;

    // Takes the PID and copies the whole section; false when the raw section has no bytes (or
    // is not whole) or memory is short.
    bool initialise(const RawSection& raw);

    unsigned pid() const override { return m_pid; }
    unsigned tid() const override;
    unsigned tidxt() const override;
    unsigned version() const override;
    unsigned currentNextIndicator() const override;
    unsigned sectionSyntaxIndicator() const override;
    unsigned sectionNo() const override;
    unsigned lastSectionNo() const override;
    // The stored byte count (section_length + 3).
    unsigned length() const override { return m_length; }
    const unsigned char* body() const override { return m_bytes; }
    unsigned char operator[](unsigned index) const override { return m_bytes[index]; }
    unsigned memoryUsage() const override { return m_length; }

    // The entry loop of the section.
    virtual SectionConstIterator begin() const = 0;
    virtual SectionConstIterator end() const = 0;

    // Marks the section as just arrived (to the system's last clock tick: a repeated section
    // arrives many times a second, and its age is compared in seconds).
    void arrived() { m_timestamp.setToRecentNow(); }
    bool maintainTimestamp(unsigned maxAge, unsigned now) { return m_timestamp.maintain(maxAge, now); }
    bool isCurrent(unsigned maxAge, unsigned now) { return !m_timestamp.isOlderThan(maxAge, now); }
    const Timestamp& timestamp() const { return m_timestamp; }

protected:
    // The bytes from offset to end (exclusive), both clamped to the section; for the typed
    // sections' entry loops.
    const unsigned char* at(unsigned offset) const { return m_bytes + (offset < m_length ? offset : m_length); }

private:
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    unsigned char* m_bytes;
    unsigned m_length;
    Timestamp m_timestamp;
    unsigned m_pid;
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfSection, Section);
QUOLT_DECLARE_ARRAY(ArrayOfCountedPointerOfSection, CountedPointerOfSection);

// A new section of a typed table (PATSection, SDTSection, ...) holding a copy of the raw section;
// null when memory is short or the raw section is not whole. The caller owns the result: a table's
// makeSection() hands it straight to Subtable::insert(), which stores it.
template <class TypedSection>
Section* makeTypedSection(const RawSection& raw) {
    std::unique_ptr<TypedSection> made(new (std::nothrow) TypedSection);
    if (made == nullptr || !made->initialise(raw)) return nullptr;
    return made.release();
}

#endif
