#include "slx/tables/PMTSubtableConstIterator.h"

#include "slx/core/BitReader.h"
#include "slx/descriptors/DataBroadcastIdDescriptor.h"
#include "slx/tables/PMT.h"
#include "slx/descriptors/StreamIdentifierDescriptor.h"

unsigned PMTSubtableConstIterator::streamType() const {
    BitReader r(body(), length());
    return r.getUInt8();
}

unsigned PMTSubtableConstIterator::pid() const {
    BitReader r(body(), length());
    r.skip(1);
    return r.getUInt16() & 0x1FFFu;
}

DescriptorList PMTSubtableConstIterator::descriptors() const {
    const unsigned char* b = body();
    unsigned n = length();
    if (b == nullptr || n < 5) return DescriptorList();
    return DescriptorList(b + 3, b + n, true);
}

unsigned PMTSubtableConstIterator::componentTag(unsigned n) const {
    Descriptor d = getDescriptor(StreamIdentifierDescriptor::TAG, n);
    if (d.length() < 3) return NO_COMPONENT_TAG;
    return StreamIdentifierDescriptor(d).componentTag();
}

bool PMTSubtableConstIterator::dataBroadcastId(unsigned short& id) const {
    Descriptor d = getDescriptor(DataBroadcastIdDescriptor::TAG);
    if (d.length() == 0) return false;
    id = static_cast<unsigned short>(DataBroadcastIdDescriptor(d).id());
    return true;
}

bool PMTSubtableConstIterator::dataBroadcastIdSsuUpdateType(unsigned n, unsigned char& updateType) const {
    Descriptor d = getDescriptor(DataBroadcastIdDescriptor::TAG);
    return d.length() != 0 && DataBroadcastIdDescriptor(d).ssuUpdateType(n, updateType);
}

bool PMTSubtableConstIterator::dataBroadcastIdSsuOui(unsigned n, long& oui) const {
    Descriptor d = getDescriptor(DataBroadcastIdDescriptor::TAG);
    return d.length() != 0 && DataBroadcastIdDescriptor(d).ssuOui(n, oui);
}

SubtitlingDescriptor PMTSubtableConstIterator::subtitlingDescriptor() const {
    return SubtitlingDescriptor(getDescriptor(SubtitlingDescriptor::TAG));
}

ISO639LanguageDescriptor PMTSubtableConstIterator::languageDescriptor() const {
    return ISO639LanguageDescriptor(getDescriptor(ISO639LanguageDescriptor::TAG));
}

ISO639LanguageDescriptor PMTSubtableConstIterator::languageDescriptor2() const {
    return ISO639LanguageDescriptor(getDescriptor(ISO639LanguageDescriptor::TAG, 1));
}

AC3Descriptor PMTSubtableConstIterator::ac3Descriptor() const {
    return AC3Descriptor(getDescriptor(AC3Descriptor::TAG));
}

EAC3Descriptor PMTSubtableConstIterator::eac3Descriptor() const {
    return EAC3Descriptor(getDescriptor(EAC3Descriptor::TAG));
}

AACDescriptor PMTSubtableConstIterator::aacDescriptor() const {
    return AACDescriptor(getDescriptor(AACDescriptor::TAG));
}

SupplementaryAudioDescriptor PMTSubtableConstIterator::supplementaryAudioDescriptor() const {
    return SupplementaryAudioDescriptor(getExtendedDescriptor(SupplementaryAudioDescriptor::TAG, SupplementaryAudioDescriptor::EXTENSION));
}

TeletextDescriptor PMTSubtableConstIterator::teletextDescriptor() const {
    DescriptorList list = descriptors();
    DescriptorList::const_iterator it = list.find(TeletextDescriptor::TAG);
    if (it == list.end()) it = list.find(TeletextDescriptor::VBI_TAG);
    return TeletextDescriptor(list.descriptorAt(it));
}

TeletextDescriptor PMTSubtableConstIterator::teletextDescriptor2() const {
    return TeletextDescriptor(getDescriptor(TeletextDescriptor::TAG, 1));
}

Descriptor PMTSubtableConstIterator::caSystemDescriptor(unsigned n) const {
    return PMT::caWalk(descriptors(), n);
}

// As for the programme loop: a CA descriptor is never taken for the related content one.
Descriptor PMTSubtableConstIterator::relatedContentDescriptor() const {
    return findDescriptor(PMT::RELATED_CONTENT_TAG);
}
