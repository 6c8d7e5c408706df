// PMTSubtableConstIterator: the elementary streams of a whole PMT, with one accessor per
// descriptor of a stream that the receiver reads. Views point into the PMT's stored sections
// and stay valid while the PMT does.
#ifndef SLX_PMTSUBTABLECONSTITERATOR_H
#define SLX_PMTSUBTABLECONSTITERATOR_H

#include "slx/descriptors/AACDescriptor.h"
#include "slx/descriptors/AC3Descriptor.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/descriptors/DescriptorLookup.h"
#include "slx/descriptors/EAC3Descriptor.h"
#include "slx/descriptors/ISO639LanguageDescriptor.h"
#include "slx/tables/SubtableConstIterator.h"

#include <utility>
#include "slx/descriptors/SubtitlingDescriptor.h"
#include "slx/descriptors/SupplementaryAudioDescriptor.h"
#include "slx/descriptors/TeletextDescriptor.h"

class PMTSubtableConstIterator : public SubtableConstIterator, public DescriptorLookup<PMTSubtableConstIterator> {
public:
    enum : unsigned { NO_COMPONENT_TAG = 511 };

    PMTSubtableConstIterator() {}
    PMTSubtableConstIterator(const SubtableConstIterator& other) : SubtableConstIterator(other) {}
    PMTSubtableConstIterator(SectionConstIterator iterator, const CountedPointerOfSection& section, const Subtable* subtable)
        : SubtableConstIterator(std::move(iterator), section, subtable) {}

    unsigned streamType() const;
    // elementary_PID (13 bits).
    unsigned pid() const;
    // The stream's descriptor loop.
    DescriptorList descriptors() const;

    // The n-th descriptor with the tag (with the tag and extension); null view when none.
    Descriptor getDescriptor(unsigned tag, unsigned n = 0) const { return descriptor(tag, n); }
    Descriptor getExtendedDescriptor(unsigned tag, unsigned extension, unsigned n = 0) const {
        return extendedDescriptor(tag, extension, n);
    }

    // component_tag of the n-th stream identifier descriptor; NO_COMPONENT_TAG when none.
    unsigned componentTag(unsigned n = 0) const;
    // data_broadcast_id of the first data broadcast id descriptor; false (id unchanged) when
    // the stream has none.
    bool dataBroadcastId(unsigned short& id) const;
    bool dataBroadcastIdSsuUpdateType(unsigned n, unsigned char& updateType) const;
    bool dataBroadcastIdSsuOui(unsigned n, long& oui) const;

    SubtitlingDescriptor subtitlingDescriptor() const;
    ISO639LanguageDescriptor languageDescriptor() const;
    ISO639LanguageDescriptor languageDescriptor2() const;
    AC3Descriptor ac3Descriptor() const;
    EAC3Descriptor eac3Descriptor() const;
    AACDescriptor aacDescriptor() const;
    SupplementaryAudioDescriptor supplementaryAudioDescriptor() const;
    // The first teletext descriptor (0x56), else the first VBI teletext descriptor (0x46).
    TeletextDescriptor teletextDescriptor() const;
    // The second teletext descriptor (0x56 only).
    TeletextDescriptor teletextDescriptor2() const;
    Descriptor caSystemDescriptor(unsigned n) const;
    // The first related content descriptor (0x74); null view when none.
    Descriptor relatedContentDescriptor() const;
};

#endif
