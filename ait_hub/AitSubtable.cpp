#include "ait_hub/AitSubtable.h"

#include "ait_hub/ApplicationParser.h"

#include <new>

AitSubtable::AitSubtable(const ait::SubtableAddress& address) : m_address(address) {}

AitSubtable::~AitSubtable() {}

bool AitSubtable::isValidSection(const AitSection& section) {
    return section.sectionSyntaxIndicator() == 1 && section.currentNextIndicator() == 1;
}

unsigned int AitSubtable::memoryUsage() const {
    unsigned int sum = 0;
    for (const CountedPointerOfAitSection& slot : m_slots)
        if (!slot.isNull()) sum += slot->length();
    return sum;
}

bool AitSubtable::addressMatches(const AitSection& section) const {
    return section.pid() == m_address.pid && section.tid() == m_address.tid;
}

AitSection* AitSubtable::makeSection(const AitSection& section) const {
    AitSection* copy = new (std::nothrow) AitSection;
    if (copy && !copy->initialise(section)) {
        delete copy;
        copy = nullptr;
    }
    return copy;
}

bool AitSubtable::insert(const AitSection& section) {
    if (!isValidSection(section) || !addressMatches(section)) return false;
    // Shorter than the header, both loop lengths and the CRC: broken, whatever it says.
    if (section.length() < kMinimumLength) return false;
    unsigned int number = section.sectionNo();
    unsigned int last = section.lastSectionNo();
    if (number > last) return false;
    if (m_slots.size() != last + 1) m_slots.resize(last + 1);
    if (subtableLevelVersioning()) {
        unsigned int current = version();
        if (ait::isValidVersion(current) && current != section.version()) return false;
    }
    CountedPointerOfAitSection& slot = m_slots[number];
    bool stored = false;
    if (slot.isNull() || slot->version() != section.version()) {
        AitSection* copy = makeSection(section);
        if (copy) {
            slot = CountedPointerOfAitSection(copy);
            postInsert(*copy);
            stored = true;
        }
    }
    if (!slot.isNull()) slot->arrived();
    return stored;
}

bool AitSubtable::isComplete() const {
    if (m_slots.empty()) return false;
    for (const CountedPointerOfAitSection& slot : m_slots)
        if (slot.isNull()) return false;
    return true;
}

unsigned int AitSubtable::version() const {
    CountedPointerOfAitSection first = findFirstValidSection();
    return first.isNull() ? 0xFFFF : first->version();
}

CountedPointerOfAitSection AitSubtable::getSection(unsigned int index) const {
    return index < m_slots.size() ? m_slots[index] : CountedPointerOfAitSection();
}

CountedPointerOfAitSection AitSubtable::findFirstValidSection() const {
    for (const CountedPointerOfAitSection& slot : m_slots)
        if (!slot.isNull()) return slot;
    return CountedPointerOfAitSection();
}

CountedPointerOfAitSection AitSubtable::findLastValidSection() const {
    for (size_t i = m_slots.size(); i-- > 0;)
        if (!m_slots[i].isNull()) return m_slots[i];
    return CountedPointerOfAitSection();
}

CountedPointerOfAitSection AitSubtable::nextSection(unsigned int index) const {
    for (size_t i = size_t(index) + 1; i < m_slots.size(); ++i)
        if (!m_slots[i].isNull()) return m_slots[i];
    return CountedPointerOfAitSection();
}

void AitSubtable::deleteSections(unsigned int first, unsigned int last) {
    if (m_slots.empty()) return;
    if (last > m_slots.size() - 1) last = unsigned(m_slots.size() - 1);
    for (unsigned int i = first; i < last; ++i) m_slots[i].reset();
}

ait::DescriptorIterator AitSubtable::beginDescriptors() const {
    CountedPointerOfAitSection first = findFirstValidSection();
    // Header (8), loop length (2) and CRC (4) must fit before the loop is read.
    if (first.isNull() || first->length() < 14) return ait::DescriptorIterator();
    const unsigned char* bytes = first->body();
    return ait::DescriptorIterator(bytes + 10, endDescriptors().position());
}

ait::DescriptorIterator AitSubtable::endDescriptors() const {
    CountedPointerOfAitSection first = findFirstValidSection();
    if (first.isNull() || first->length() < 14) return ait::DescriptorIterator();
    const unsigned char* bytes = first->body();
    const unsigned char* sectionEnd = bytes + first->length() - 4;
    unsigned int loop = ((unsigned(bytes[8]) & 0x0F) << 8) | bytes[9];
    const unsigned char* end = bytes + 10 + loop;
    if (end > sectionEnd) end = sectionEnd;
    return ait::DescriptorIterator(end, end);
}

bool AitSubtable::maintainTimestamps(uint32_t maxAge, ZIDAD_Time_t now) {
    bool none = true;
    for (CountedPointerOfAitSection& slot : m_slots)
        if (!slot.isNull() && !slot->maintainTimestamp(maxAge, now)) none = false;
    return none;
}

bool AitSubtable::isCurrent(uint32_t maxAge, ZIDAD_Time_t now) {
    for (CountedPointerOfAitSection& slot : m_slots)
        if (!slot.isNull() && !slot->isCurrent(maxAge, now)) return false;
    return true;
}

ApplicationIterator AitSubtable::begin() const { return ApplicationIterator::first(*this); }

ApplicationIterator AitSubtable::end() const { return ApplicationIterator(); }

unsigned int AitSubtable::applicationCount() const {
    unsigned int count = 0;
    for (ApplicationIterator it = begin(), last = end(); it != last; ++it) ++count;
    return count;
}
