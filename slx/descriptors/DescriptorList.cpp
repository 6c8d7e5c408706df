#include "slx/descriptors/DescriptorList.h"

#include "slx/descriptors/PrivateDataDescriptor.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("DescriptorList", false);

const unsigned MINIMUM_SPAN = 3;
const unsigned MAXIMUM_SPAN = 4095;
}  // namespace

DescriptorList::DescriptorList() : m_start(nullptr), m_body(nullptr), m_end(nullptr), m_hasLengthField(false) {}

// Validates the loop: the span (cut to the loop length when there is a length field) must be
// 3 to 4095 bytes, and the descriptors must tile it exactly. The walk reads only length bytes
// that lie inside the span.
DescriptorList::DescriptorList(const unsigned char* start, const unsigned char* end, bool hasLengthField)
    : m_start(start), m_body(nullptr), m_end(nullptr), m_hasLengthField(hasLengthField) {
    if (start == nullptr || end == nullptr || end < start) return;
    unsigned available = static_cast<unsigned>(end - start);
    unsigned span = available;
    if (hasLengthField) {
        if (available < 2) return;
        unsigned loopLength = ((start[0] << 8) | start[1]) & 0x0FFFu;
        if (loopLength + 2 < span) span = loopLength + 2;
    }
    if (span < MINIMUM_SPAN || span > MAXIMUM_SPAN) return;
    // Each descriptor: tag, length, then length bytes, all inside the span.
    const unsigned char* loopEnd = start + span;
    for (const unsigned char* p = start + (hasLengthField ? 2 : 0); p != loopEnd;) {
        unsigned left = static_cast<unsigned>(loopEnd - p);
        if (left < 2 || p[1] > left - 2) return;
        p += 2u + p[1];
    }
    m_body = start + (hasLengthField ? 2 : 0);
    m_end = start + span;
}

DescriptorList::const_iterator DescriptorList::find(unsigned tag, const_iterator from) const {
    for (const_iterator it = from; it != end(); ++it) {
        if (it.tag() == tag) return it;
    }
    return end();
}

DescriptorList::const_iterator DescriptorList::find(unsigned tag, unsigned n) const {
    const_iterator it = find(tag, begin());
    for (unsigned i = 0; i < n && it != end(); ++i) it = find(tag, ++const_iterator(it));
    return it;
}

DescriptorList::const_iterator DescriptorList::findExtension(unsigned tag, unsigned extension, const_iterator from) const {
    for (const_iterator it = from; it != end(); ++it) {
        if (it.tag() == tag && it.length() > 2 && it.tagExtension() == extension) return it;
    }
    return end();
}

DescriptorList::const_iterator DescriptorList::findExtension(unsigned tag, unsigned extension, unsigned n) const {
    const_iterator it = findExtension(tag, extension, begin());
    for (unsigned i = 0; i < n && it != end(); ++i) it = findExtension(tag, extension, ++const_iterator(it));
    return it;
}

// Scopes run from a private data specifier descriptor to the next one; descriptors before the
// first belong to none.
DescriptorList::const_iterator DescriptorList::findPrivate(unsigned specifier, unsigned tag, unsigned n) const {
    unsigned seen = 0;
    const_iterator scope = find(PrivateDataSpecifierDescriptor::TAG, begin());
    while (scope != end()) {
        PrivateDataSpecifierDescriptor pds(Descriptor(scope.body()));
        const_iterator it = scope;
        ++it;
        bool matching = specifier == 0 || pds.value() == specifier;
        for (; it != end() && it.tag() != PrivateDataSpecifierDescriptor::TAG; ++it) {
            if (matching && it.tag() == tag) {
                if (seen == n) return it;
                ++seen;
            }
        }
        scope = it;
    }
    return end();
}
