#include "slx/descriptors/ContentIdentifierDescriptor.h"

#include "slx/descriptors/DescriptorText.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {
QuoltTracer s_tracer("slx/ContentIdentifierDescriptor", false);

const unsigned CARRIED_HERE = 0;
const unsigned CARRIED_BY_REFERENCE = 1;
}  // namespace

void ContentIdentifierDescriptor::getContentIdentifiers(ArrayOfContentIdentifier& out) const {
    unsigned end = length();
    for (unsigned p = 2; p < end;) {
        unsigned typeAndLocation = byteAt(p);
        unsigned location = typeAndLocation & 0x03u;
        if (location == CARRIED_HERE) {
            unsigned n = byteAt(p + 1);
            quolt::String bytes = DescriptorText::raw(*this, p + 2, n);
            // The text ends at a zero byte, if there is one.
            unsigned textLength = static_cast<unsigned>(strnlen(bytes.charArray(), bytes.length()));
            UString crid(bytes.charArray(), textLength);
            crid.toLower();
            out.push_back(ContentIdentifier(crid, typeAndLocation >> 2));
            p += 2 + n;
        } else if (location == CARRIED_BY_REFERENCE) {
            p += 3;
        } else {
            break;
        }
    }
}
