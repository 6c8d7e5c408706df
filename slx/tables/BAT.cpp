/*
 * Keys a table by PID, table id and bouquet id, and answers descriptor lookups on the sections
 * stored under that key. ourBATAddress decides whether a section belongs here, and makeSection
 * turns a raw one into a BATSection. Readers then walk the transport stream entries from begin(),
 * or go through LeadingLoop for the bouquet's own descriptors.
 */
#include "slx/tables/BAT.h"

#include "slx/tables/BATSection.h"
#include "slx/tables/LeadingLoop.h"
#include "slx/tables/RawSection.h"

#include <new>

BAT::BAT(unsigned pid, unsigned bouquetId) : Subtable(SubtableAddress(pid, TABLE_ID, bouquetId)), m_pid(pid) {}

BAT::~BAT() {}

Section* BAT::makeSection(const RawSection& section) {
    return makeTypedSection<BATSection>(section);
}

bool BAT::validBATSection(const AnySection& section, unsigned pid) {
    return Subtable::isValidSection(section) && section.pid() == pid && section.tid() == TABLE_ID;
}

bool BAT::ourBATAddress(const AnySection& section) const {
    return validBATSection(section, m_pid) && section.tid() == address().tid() && section.tidxt() == bouquetId();
}

// A table that holds no section yields end(), so a loop over its entries runs zero times.
BATSubtableConstIterator BAT::begin() const {
    CountedPointerOfSection first = findFirstNonEmptySection();
    if (first.isNull()) return end();
    return BATSubtableConstIterator(first->begin(), first, this);
}

Descriptor BAT::bouquetNameDescriptor() const {
    return LeadingLoop::findInFirst(*this, BOUQUET_NAME_TAG, 0);
}

Descriptor BAT::multilingualBouquetNameDescriptor() const {
    return LeadingLoop::findInFirst(*this, MULTILINGUAL_BOUQUET_NAME_TAG, 0);
}

Descriptor BAT::privateDataSpecifierDescriptor() const {
    return LeadingLoop::findInFirst(*this, PRIVATE_DATA_SPECIFIER_TAG, 0);
}

// n counts from 0 within the first held section: linkageDescriptor(1) is its second linkage.
// Linkages in later sections are reached through descriptor(LINKAGE_TAG, n).
Descriptor BAT::linkageDescriptor(unsigned n) const {
    return LeadingLoop::findInFirst(*this, LINKAGE_TAG, n);
}

Descriptor BAT::descriptor(unsigned tag, unsigned n) const {
    return LeadingLoop::find(*this, tag, n);
}

Descriptor BAT::privateDescriptor(unsigned tag, unsigned specifier, unsigned n) const {
    return LeadingLoop::findPrivate(*this, tag, specifier, n);
}
