#include "slx/guide/EITEventDescriptorList.h"

#include "slx/core/SIText.h"
#include "slx/descriptors/CAIdentifierDescriptor.h"
#include "slx/descriptors/ContentDescriptor.h"
#include "slx/descriptors/ExtendedEventDescriptor.h"
#include "slx/descriptors/LinkageDescriptor.h"
#include "slx/descriptors/ParentalRatingDescriptor.h"
#include "slx/descriptors/PreferredNameIdentifierDescriptor.h"
#include "slx/descriptors/ShortEventDescriptor.h"

#include <cstring>

namespace {
enum : unsigned {
    COMPONENT_TAG = 0x50,
    CA_IDENTIFIER_TAG = 0x53,
    PREFERRED_NAME_IDENTIFIER_TAG = 0x85
};

bool isEventLinkage(const Descriptor& d) {
    unsigned type = LinkageDescriptor(d).type();
    return type == LinkageDescriptor::EVENT_LINKAGE || type == LinkageDescriptor::EXTENDED_EVENT_LINKAGE;
}
}  // namespace

bool EITEventDescriptorList::isValid() const {
    if (m_header == nullptr) return false;
    unsigned n = loopLength(m_header);
    if (n > MAXIMUM_VALID_LENGTH) return false;
    return n == 0 || list().isValid();
}

bool EITEventDescriptorList::isSameAs(const EITEventDescriptorList& other) const {
    if (m_header == nullptr || other.m_header == nullptr) return false;
    if (other.length() < length()) return false;
    return std::memcmp(m_header, other.m_header, length()) == 0;
}

quolt::String EITEventDescriptorList::name(unsigned n) const {
    Descriptor d = descriptor(ShortEventDescriptor::TAG, n);
    return d.isNull() ? quolt::String() : ShortEventDescriptor(d).name();
}

quolt::String EITEventDescriptorList::text(unsigned n) const {
    Descriptor d = descriptor(ShortEventDescriptor::TAG, n);
    return d.isNull() ? quolt::String() : ShortEventDescriptor(d).text();
}

GenreCode EITEventDescriptorList::genre(unsigned onid, CountryCode country, unsigned eitType) const {
    Descriptor d = descriptor(ContentDescriptor::TAG);
    return d.isNull() ? static_cast<GenreCode>(0) : ContentDescriptor(d).genre(onid, country, eitType);
}

unsigned EITEventDescriptorList::genre() const {
    Descriptor d = descriptor(ContentDescriptor::TAG);
    return d.isNull() ? 0u : ContentDescriptor(d).genre();
}

unsigned EITEventDescriptorList::smartSign() const {
    Descriptor d = descriptor(ContentDescriptor::TAG);
    return d.isNull() ? 0u : ContentDescriptor(d).smartSign();
}

ParentalRatingCode EITEventDescriptorList::parentalRating(unsigned onid, CountryCode country, unsigned eitType, bool exactOnly) const {
    Descriptor d = descriptor(ParentalRatingDescriptor::TAG);
    return d.isNull() ? 255u : ParentalRatingDescriptor(d).parentalRating(onid, country, eitType, exactOnly);
}

unsigned EITEventDescriptorList::rawParentalRating(unsigned onid, CountryCode country, bool exactOnly) const {
    Descriptor d = descriptor(ParentalRatingDescriptor::TAG);
    return d.isNull() ? 0u : ParentalRatingDescriptor(d).rawParentalRating(onid, country, exactOnly);
}

bool EITEventDescriptorList::conditionalAccessIdentifier() const {
    Descriptor d = descriptor(CA_IDENTIFIER_TAG);
    return !d.isNull() && CAIdentifierDescriptor(d).numberOfSystemIds() > 0;
}

unsigned EITEventDescriptorList::preferredServiceNameId() const {
    Descriptor d = descriptor(PREFERRED_NAME_IDENTIFIER_TAG);
    return d.isNull() ? 0u : PreferredNameIdentifierDescriptor(d).id();
}

Descriptor EITEventDescriptorList::descriptor(unsigned tag, unsigned n) const { return list().descriptor(tag, n); }

Descriptor EITEventDescriptorList::privateDescriptor(unsigned tag, unsigned pds, unsigned n) const {
    return list().privateDescriptor(tag, pds, n);
}

Descriptor EITEventDescriptorList::component(unsigned n) const { return descriptor(COMPONENT_TAG, n); }

unsigned EITEventDescriptorList::numberOfEventLinkages() const {
    DescriptorList l = list();
    unsigned count = 0;
    for (DescriptorList::const_iterator it = l.find(LinkageDescriptor::TAG); it != l.end(); it = l.find(LinkageDescriptor::TAG, ++it)) {
        if (isEventLinkage(it->descriptor())) ++count;
    }
    return count;
}

Descriptor EITEventDescriptorList::eventLinkage(unsigned n) const {
    Descriptor d = descriptor(LinkageDescriptor::TAG, n);
    return !d.isNull() && isEventLinkage(d) ? d : Descriptor();
}

void EITEventDescriptorList::contentIdentifiers(ArrayOfContentIdentifier& out) const {
    DescriptorList l = list();
    for (DescriptorList::const_iterator it = l.find(ContentIdentifierDescriptor::TAG); it != l.end();
         it = l.find(ContentIdentifierDescriptor::TAG, ++it)) {
        ContentIdentifierDescriptor(it->descriptor()).getContentIdentifiers(out);
    }
}

bool EITEventDescriptorList::extendedEventDescription(ExtendedEventDescription& description, const LanguageCode& language,
                                                      bool anyLanguage) const {
    DescriptorList l = list();
    bool taken = false;
    for (DescriptorList::const_iterator it = l.find(ExtendedEventDescriptor::TAG); it != l.end();
         it = l.find(ExtendedEventDescriptor::TAG, ++it)) {
        ExtendedEventDescriptor d(it->descriptor());
        if (!anyLanguage && !(d.languageCode() == language)) continue;
        for (unsigned i = 0; i < d.numberOfItems(); ++i) {
            ExtendedEventItem item;
            SIText::extractLongName(d.item_description(i), item.description);
            SIText::extractLongName(d.item_information(i), item.text);
            description.items.push_back(item);
            taken = true;
        }
        quolt::String raw = d.text();
        if (raw.length() > 0) {
            UString text;
            SIText::extractLongName(raw, text);
            description.text += text;
            taken = true;
        }
    }
    return taken;
}
