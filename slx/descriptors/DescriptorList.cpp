#include "slx/descriptors/DescriptorList.h"

#include "slx/descriptors/PrivateDataDescriptor.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("DescriptorList", false);
}  // namespace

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
