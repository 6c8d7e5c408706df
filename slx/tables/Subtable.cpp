#include "slx/tables/Subtable.h"

#include "slx/tables/RawSection.h"

#include <cstring>

namespace {
// The accounting cost of one slot reference: the pointer pair and its shared count.
const unsigned REFERENCE_OVERHEAD = static_cast<unsigned>(sizeof(CountedPointerOfSection) + sizeof(int));
}  // namespace

SubtableSectionConstIterator& SubtableSectionConstIterator::operator++() {
    if (m_subtable != nullptr) m_sectionNo = m_subtable->firstFilledFrom(m_sectionNo + 1);
    return *this;
}

CountedPointerOfSection SubtableSectionConstIterator::section() const {
    return m_subtable != nullptr ? m_subtable->getSection(m_sectionNo) : CountedPointerOfSection();
}

Subtable::Subtable(const SubtableAddress& address) : m_address(address) {}

Subtable::~Subtable() {}

unsigned Subtable::memoryUsage() const {
    unsigned total = 0;
    for (unsigned i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].isNull()) total += m_slots[i]->memoryUsage() + REFERENCE_OVERHEAD;
    }
    return total;
}

// Offers a received section. The tests run before anything changes, so a refused section
// leaves the slots as they were: validity, address, section number within the last section
// number, a section already held in the slot, the table's version, and the stored copy being
// made. Only then are the slots resized to the section's last_section_number + 1 and the new
// section stored.
bool Subtable::insert(const RawSection& section) {
    if (!section.isWhole() || !isValidSection(section)) return false;
    if (!addressMatches(section)) return false;
    unsigned sectionNo = section.sectionNo();
    unsigned lastSectionNo = section.lastSectionNo();
    if (sectionNo > lastSectionNo) return false;
    // The slot looked at in place first: a repeated section (most of what arrives) changes no
    // count. Its slot holding the same version means the table's version is that one too (a
    // table that keeps versions per table holds one version only), so the version check below
    // would pass.
    const CountedPointerOfSection* old = sectionNo < m_slots.size() && !m_slots[sectionNo].isNull() ? &m_slots[sectionNo] : nullptr;
    unsigned version = section.version();
    if (old != nullptr && (*old)->version() == version) {
        (*old)->arrived();
        return false;
    }
    if (subtableLevelVersioning()) {
        unsigned held = this->version();
        if (held < 32 && held != version) return false;
    }
    Section* made = makeSection(section);
    if (made == nullptr) {
        if (old != nullptr) (*old)->arrived();
        return false;
    }
    CountedPointerOfSection stored(made);
    if (m_slots.size() != lastSectionNo + 1) m_slots.resize(lastSectionNo + 1, CountedPointerOfSection());
    m_slots[sectionNo] = stored;
    postInsert(*made);
    made->arrived();
    return true;
}

unsigned Subtable::firstFilledFrom(unsigned n) const {
    for (unsigned i = n; i < m_slots.size(); ++i) {
        if (!m_slots[i].isNull()) return i;
    }
    return m_slots.size();
}

unsigned Subtable::version() const {
    unsigned i = firstFilledFrom(0);
    return i < m_slots.size() ? m_slots[i]->version() : static_cast<unsigned>(NO_VERSION);
}

unsigned Subtable::lastSectionNo() const {
    unsigned i = firstFilledFrom(0);
    return i < m_slots.size() ? m_slots[i]->lastSectionNo() : static_cast<unsigned>(NO_LAST_SECTION);
}

bool Subtable::isComplete() const {
    if (m_slots.size() == 0) return false;
    for (unsigned i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].isNull()) return false;
    }
    return true;
}

bool Subtable::sameSections(const Subtable& other) const {
    if (m_slots.size() != other.m_slots.size()) return false;
    for (unsigned i = 0; i < m_slots.size(); ++i) {
        const CountedPointerOfSection& a = m_slots[i];
        const CountedPointerOfSection& b = other.m_slots[i];
        if (a.isNull() != b.isNull()) return false;
        if (a.isNull()) continue;
        if (a->length() != b->length() || std::memcmp(a->body(), b->body(), a->length()) != 0) return false;
    }
    return true;
}

CountedPointerOfSection Subtable::getSection(unsigned n) const {
    return n < m_slots.size() ? m_slots[n] : CountedPointerOfSection();
}

CountedPointerOfSection Subtable::findFirstValidSection() const {
    return getSection(firstFilledFrom(0));
}

CountedPointerOfSection Subtable::findFirstNonEmptySection() const {
    for (unsigned i = firstFilledFrom(0); i < m_slots.size(); i = firstFilledFrom(i + 1)) {
        if (!m_slots[i]->begin().atEnd()) return m_slots[i];
    }
    return CountedPointerOfSection();
}

CountedPointerOfSection Subtable::nextSection(unsigned n) const {
    return getSection(firstFilledFrom(n + 1));
}

SubtableSectionConstIterator Subtable::beginSection() const {
    return SubtableSectionConstIterator(firstFilledFrom(0), this);
}

SubtableSectionConstIterator Subtable::endSection() const {
    return SubtableSectionConstIterator(m_slots.size(), this);
}

bool Subtable::isCurrent(unsigned maxAge, unsigned now) const {
    for (unsigned i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].isNull() && !m_slots[i]->isCurrent(maxAge, now)) return false;
    }
    return true;
}

bool Subtable::maintainTimestamps(unsigned maxAge, unsigned now) {
    bool all = true;
    for (unsigned i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].isNull() && !m_slots[i]->maintainTimestamp(maxAge, now)) all = false;
    }
    return all;
}
