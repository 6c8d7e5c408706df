#include "slx/guide/EITEventDescriptorListBuilder.h"

#include "slx/descriptors/ExtendedEventDescriptor.h"
#include "slx/descriptors/GuidanceDescriptor.h"
#include "slx/descriptors/LinkageDescriptor.h"
#include "slx/descriptors/ShortEventDescriptor.h"

#include <cstring>

namespace {

const unsigned USER_DEFINED_TARGET = 3;
const LanguageCode kUndetermined("und");

// Walks a loop in order, tracking the private data specifier in force (0 at the start, set by
// each private data specifier descriptor); calls visit(iterator, specifier) for every descriptor.
template <class Visit>
void walkWithSpecifier(const DescriptorList& source, Visit visit) {
    unsigned specifier = 0;
    for (DescriptorList::const_iterator it = source.begin(); it != source.end(); ++it) {
        if (it->tag() == EITEventDescriptorListBuilder::PRIVATE_DATA_SPECIFIER_TAG) {
            const unsigned char* b = it->body();
            specifier = it->length() >= 6 ? (unsigned(b[2]) << 24 | unsigned(b[3]) << 16 | unsigned(b[4]) << 8 | b[5]) : 0u;
            continue;
        }
        if (!visit(it, specifier)) return;
    }
}

LanguageCode normalised(LanguageCode code) {
    code.normalise();
    return code;
}

}  // namespace

EITEventDescriptorListBuilder::EITEventDescriptorListBuilder()
    : m_lastSpecifier(0), m_start(nullptr), m_position(nullptr), m_limit(nullptr), m_selector(this), m_preferredSpecifier(0) {}

EITEventDescriptorListBuilder::EITEventDescriptorListBuilder(const AnyEITPrivateDescriptorSelector& selector)
    : EITEventDescriptorListBuilder() {
    m_selector = &selector;
}

void EITEventDescriptorListBuilder::setWorkspaceBuffer(unsigned char* buffer) {
    m_start = buffer;
    m_position = buffer != nullptr ? buffer + 2 : nullptr;
    m_limit = buffer != nullptr ? buffer + WORKSPACE_SIZE : nullptr;
    m_lastSpecifier = 0;
    if (buffer != nullptr) buffer[0] = buffer[1] = 0;
}

void EITEventDescriptorListBuilder::writeHeader() {
    unsigned count = static_cast<unsigned>(m_position - m_start - 2);
    m_start[0] = static_cast<unsigned char>((count >> 8) & 0x0F);
    m_start[1] = static_cast<unsigned char>(count);
}

bool EITEventDescriptorListBuilder::append(const unsigned char* descriptor, unsigned short length) {
    if (m_start == nullptr || descriptor == nullptr || length < 3 || length > room()) return false;
    std::memcpy(m_position, descriptor, length);
    m_position += length;
    writeHeader();
    return true;
}

bool EITEventDescriptorListBuilder::appendPrivateDescriptor(unsigned specifier, const unsigned char* descriptor, unsigned short length) {
    if (m_start == nullptr || descriptor == nullptr || length < 3) return false;
    bool newScope = specifier != m_lastSpecifier;
    if (room() < length + (newScope ? 6u : 0u)) return false;
    if (newScope) {
        const unsigned char scope[6] = {PRIVATE_DATA_SPECIFIER_TAG, 4,
                                        static_cast<unsigned char>(specifier >> 24), static_cast<unsigned char>(specifier >> 16),
                                        static_cast<unsigned char>(specifier >> 8), static_cast<unsigned char>(specifier)};
        append(scope, sizeof scope);
        m_lastSpecifier = specifier;
    }
    return append(descriptor, length);
}

// The content descriptor: one in the preferred specifier's scope wins at once; otherwise the
// last one outside any private scope (for the UK, one whose first nibble is not 15).
bool EITEventDescriptorListBuilder::appendDescriptorWithTagFrom(unsigned tag, const DescriptorList& source) {
    if (tag != CONTENT_TAG) {
        DescriptorList::const_iterator it = source.find(tag);
        return it != source.end() && appendAt(it);
    }
    DescriptorList::const_iterator chosen = source.end(), candidate = source.end();
    walkWithSpecifier(source, [&](const DescriptorList::const_iterator& it, unsigned specifier) {
        if (it->tag() != CONTENT_TAG) return true;
        if (m_preferredSpecifier != 0 && m_preferredSpecifier == specifier) {
            chosen = it;
            return false;
        }
        if (m_preferredSpecifier == UK_DTG_SPECIFIER) {
            if (specifier == 0 && (it->length() < 3 || (it->body()[2] >> 4) != 15)) candidate = it;
        } else if (specifier == 0) {
            candidate = it;
        }
        return true;
    });
    if (chosen != source.end()) return appendAt(chosen);
    return candidate != source.end() && appendAt(candidate);
}

bool EITEventDescriptorListBuilder::appendAllDescriptorsWithTagFrom(unsigned tag, const DescriptorList& source) {
    bool any = false;
    for (DescriptorList::const_iterator it = source.find(tag); it != source.end(); it = source.find(tag, ++it)) {
        any = appendAt(it) || any;
    }
    return any;
}

bool EITEventDescriptorListBuilder::appendAllLinkageDescriptors(const DescriptorList& source) {
    bool any = false;
    walkWithSpecifier(source, [&](const DescriptorList::const_iterator& it, unsigned specifier) {
        if (it->tag() != LINKAGE_TAG) return true;
        LinkageDescriptor linkage(it->descriptor());
        if (linkage.type() == LinkageDescriptor::EVENT_LINKAGE) {
            any = appendAt(it) || any;
        } else if (linkage.type() == LinkageDescriptor::EXTENDED_EVENT_LINKAGE) {
            ArrayOfExtendedEventInfo entries;
            if (linkage.extendedEventLinkage(entries) && entries.size() > 0) {
                bool userDefined = entries[entries.size() - 1].targetIdType == USER_DEFINED_TARGET;
                bool inScope = m_preferredSpecifier != 0 && specifier == m_preferredSpecifier;
                if (!userDefined || inScope) any = appendAt(it) || any;
            }
        }
        return true;
    });
    return any;
}

bool EITEventDescriptorListBuilder::appendSEDescriptorWithLanguageCodeFrom(const LanguageCode& language, const DescriptorList& source,
                                                                          bool nameOnly) {
    LanguageCode wanted = normalised(language);
    bool any = wanted == kUndetermined;
    for (DescriptorList::const_iterator it = source.find(SHORT_EVENT_TAG); it != source.end(); it = source.find(SHORT_EVENT_TAG, ++it)) {
        ShortEventDescriptor event(it->descriptor());
        if (!any && !(normalised(event.langCode()) == wanted)) continue;
        if (!nameOnly) return appendAt(it);
        const unsigned char* b = it->body();
        unsigned n = b[5];
        // A name that is empty, or that with its text length byte would not lie inside the
        // descriptor, gives no name-only copy.
        if (n == 0 || n + 7 > it->length()) continue;
        unsigned char copy[262];
        std::memcpy(copy, b, n + 7);
        copy[1] = static_cast<unsigned char>(n + 5);
        copy[n + 6] = 0;
        if (append(copy, static_cast<unsigned short>(n + 7))) return true;
    }
    return false;
}

bool EITEventDescriptorListBuilder::appendEEDescriptorWithLanguageCodeFrom(const LanguageCode& language, const DescriptorList& source) {
    LanguageCode wanted = normalised(language);
    bool undetermined = wanted == kUndetermined;
    bool any = false;
    for (DescriptorList::const_iterator it = source.find(EXTENDED_EVENT_TAG); it != source.end();
         it = source.find(EXTENDED_EVENT_TAG, ++it)) {
        LanguageCode own = normalised(ExtendedEventDescriptor(it->descriptor()).languageCode());
        if (own == wanted) {
            any = appendAt(it) || any;
        } else if (undetermined && appendAt(it)) {
            return true;
        }
    }
    return any;
}

bool EITEventDescriptorListBuilder::appendPrivateDescriptorWithLanguageCodeFrom(unsigned specifier, unsigned tag, const LanguageCode& language,
                                                                               const DescriptorList& source) {
    for (unsigned n = 0;; ++n) {
        DescriptorList::const_iterator it = source.findPrivate(specifier, tag, n);
        if (it == source.end()) return false;
        if (m_selector->select(it, tag, specifier, language)) {
            return appendPrivateDescriptor(specifier, it.body(), static_cast<unsigned short>(it.length()));
        }
    }
}

bool EITEventDescriptorListBuilder::select(const DescriptorList::const_iterator& descriptor, unsigned tag, unsigned specifier,
                                           const LanguageCode& language) const {
    if (specifier != UK_DTG_SPECIFIER || tag != GUIDANCE_TAG) return false;
    return language == kUndetermined || GuidanceDescriptor(descriptor.descriptor()).languageCode() == language;
}
