// EITEventDescriptorListBuilder: assembles an event's reduced descriptor loop in a 4,096-byte
// workspace that the caller owns: bytes 0-1 the loop header (its 12-bit length the count of
// descriptor bytes written), then the descriptors, at most 4,094 bytes of them. Every append is
// all or nothing: a refused one leaves the workspace as it was. Private descriptors are written
// in the scope of a private data specifier descriptor, which the builder writes when the
// specifier changes.
#ifndef SLX_EITEVENTDESCRIPTORLISTBUILDER_H
#define SLX_EITEVENTDESCRIPTORLISTBUILDER_H

#include "slx/core/LanguageCode.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/guide/AnyEITPrivateDescriptorSelector.h"

class EITEventDescriptorListBuilder : public AnyEITPrivateDescriptorSelector {
public:
    enum : unsigned {
        WORKSPACE_SIZE = 4096,
        UK_DTG_SPECIFIER = 0x233A,
        GUIDANCE_TAG = 0x89,
        CONTENT_TAG = 0x54,
        SHORT_EVENT_TAG = 0x4D,
        EXTENDED_EVENT_TAG = 0x4E,
        LINKAGE_TAG = 0x4A,
        PRIVATE_DATA_SPECIFIER_TAG = 0x5F
    };

    // Without a workspace; the builder selects private descriptors itself unless given a selector.
    EITEventDescriptorListBuilder();
    explicit EITEventDescriptorListBuilder(const AnyEITPrivateDescriptorSelector& selector);

    // Starts an empty loop in the buffer (WORKSPACE_SIZE bytes).
    void setWorkspaceBuffer(unsigned char* buffer);
    void setPrivateDescriptorValue(unsigned specifier) { m_preferredSpecifier = specifier; }
    // Bytes written, header included.
    unsigned short currentSize() const { return static_cast<unsigned short>(m_start != nullptr ? m_position - m_start : 0); }

    // One descriptor of length bytes (tag and length bytes counted); refused without a workspace,
    // for null, below 3 bytes or when it does not fit.
    bool append(const unsigned char* descriptor, unsigned short length);
    // The same in the scope of the specifier: a private data specifier descriptor is written first
    // when the specifier differs from the last one written.
    bool appendPrivateDescriptor(unsigned specifier, const unsigned char* descriptor, unsigned short length);

    // The first descriptor with the tag (for the content descriptor 0x54, the one the content rule
    // chooses).
    bool appendDescriptorWithTagFrom(unsigned tag, const DescriptorList& source);
    // Every descriptor with the tag; true when any was appended.
    bool appendAllDescriptorsWithTagFrom(unsigned tag, const DescriptorList& source);
    // The event linkages and the extended event linkages that lead to HD events.
    bool appendAllLinkageDescriptors(const DescriptorList& source);
    // The short event descriptor in the language ("und": the first); with nameOnly, its name
    // with an empty text.
    bool appendSEDescriptorWithLanguageCodeFrom(const LanguageCode& language, const DescriptorList& source, bool nameOnly);
    // The extended event descriptors in the language ("und": see the source).
    bool appendEEDescriptorWithLanguageCodeFrom(const LanguageCode& language, const DescriptorList& source);
    // The first descriptor with the tag in the specifier's scope that the selector takes.
    bool appendPrivateDescriptorWithLanguageCodeFrom(unsigned specifier, unsigned tag, const LanguageCode& language,
                                                     const DescriptorList& source);

    // Takes only the UK guidance descriptor in the language (or any, for "und").
    bool select(const DescriptorList::const_iterator& descriptor, unsigned tag, unsigned specifier,
                const LanguageCode& language) const override;

private:
    EITEventDescriptorListBuilder(const EITEventDescriptorListBuilder&) = delete;
    EITEventDescriptorListBuilder& operator=(const EITEventDescriptorListBuilder&) = delete;

    unsigned room() const { return static_cast<unsigned>(m_limit - m_position); }
    void writeHeader();
    bool appendAt(const DescriptorList::const_iterator& it) {
        return append(it.body(), static_cast<unsigned short>(it.length()));
    }

    unsigned m_lastSpecifier;
    unsigned char* m_start;
    unsigned char* m_position;
    unsigned char* m_limit;
    const AnyEITPrivateDescriptorSelector* m_selector;
    unsigned m_preferredSpecifier;
};

#endif
