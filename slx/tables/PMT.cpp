#include "slx/tables/PMT.h"

#include "slx/tables/PMTSection.h"
#include "slx/tables/RawSection.h"

#include <new>

PMT::PMT(unsigned pmtPid, unsigned programNo) : Subtable(SubtableAddress(pmtPid, TABLE_ID, programNo)) {}

PMT::~PMT() {}

Section* PMT::makeSection(const RawSection& section) {
    return makeTypedSection<PMTSection>(section);
}

bool PMT::validPMTSection(const AnySection& section) {
    return Subtable::isValidSection(section) && section.tid() == TABLE_ID;
}

bool PMT::ourPMTAddress(const AnySection& section) const {
    return validPMTSection(section) && section.tid() == address().tid() && section.tidxt() == programNo();
}

PMTSubtableConstIterator PMT::begin() const {
    CountedPointerOfSection first = findFirstNonEmptySection();
    if (first.isNull()) return end();
    return PMTSubtableConstIterator(first->begin(), first, this);
}

unsigned PMT::pcrPid() const {
    CountedPointerOfSection first = findFirstValidSection();
    if (first.isNull()) return NO_PID;
    return static_cast<const PMTSection*>(first.get())->pcrPid();
}

DescriptorList PMT::programmeDescriptors() const {
    CountedPointerOfSection first = findFirstValidSection();
    if (first.isNull()) return DescriptorList();
    return static_cast<const PMTSection*>(first.get())->programmeDescriptors();
}

Descriptor PMT::caWalk(const DescriptorList& list, unsigned n) {
    DescriptorList::const_iterator position = list.begin();
    for (unsigned counter = 0;; ++counter) {
        DescriptorList::const_iterator found = list.find(CA_CONTAINER_TAG, position);
        if (found == list.end()) found = list.find(CA_TAG, position);
        if (found == list.end()) return Descriptor();
        if (counter == n) return Descriptor(found.body());
        position = ++found;
    }
}

Descriptor PMT::caSystemDescriptor(unsigned n) const {
    return caWalk(programmeDescriptors(), n);
}

// Only the related content descriptor itself names the related-content stream: a CA
// descriptor (0x09) says the programme is scrambled and is never taken for it.
Descriptor PMT::relatedContentDescriptor() const {
    DescriptorList list = programmeDescriptors();
    return list.descriptor(RELATED_CONTENT_TAG);
}

Descriptor PMT::nordigContentProtectionDescriptor() const {
    DescriptorList list = programmeDescriptors();
    return list.descriptor(0xA0u);
}

Descriptor PMT::privateDescriptor(unsigned char tag, unsigned privateDataSpecifier) const {
    DescriptorList list = programmeDescriptors();
    return list.privateDescriptor(tag, privateDataSpecifier);
}
