// SubtableConstIterator: the position in a whole table's entries (services, programmes,
// streams, ...), running across the entry loops of all held sections in section-number order
// and skipping sections with empty loops. A default-constructed iterator is the end. Each typed
// table derives its own iterator with accessors that read the entry at body().
#ifndef SLX_SUBTABLECONSTITERATOR_H
#define SLX_SUBTABLECONSTITERATOR_H

#include "slx/tables/Section.h"
#include "slx/tables/SectionConstIterator.h"

#include <utility>

class Subtable;

class SubtableConstIterator {
public:
    SubtableConstIterator() : m_subtable(nullptr) {}
    SubtableConstIterator(SectionConstIterator iterator, const CountedPointerOfSection& section, const Subtable* subtable)
        : m_iterator(std::move(iterator)), m_section(section), m_subtable(subtable) {}
    virtual ~SubtableConstIterator() {}

    // Moves to the next entry, into the next section with entries when this one is done.
    virtual SubtableConstIterator& operator++();
    virtual bool operator==(const SubtableConstIterator& other) const { return !(*this != other); }
    // True when the current sections differ; false when both are at the end; otherwise
    // compares the positions in the section.
    virtual bool operator!=(const SubtableConstIterator& other) const;

    const unsigned char* body() const { return m_iterator.body(); }
    unsigned length() const { return m_iterator.length(); }
    const CountedPointerOfSection& section() const { return m_section; }

protected:
    SectionConstIterator m_iterator;
    CountedPointerOfSection m_section;
    const Subtable* m_subtable;
};

#endif
