#include "slx/descriptors/DescriptorText.h"

#include "slx/core/SIText.h"

namespace DescriptorText {

UString decoded(const Descriptor& d, unsigned offset, unsigned n) {
    unsigned count = available(d, offset, n);
    if (count == 0) return UString();
    SIText text(d.body() + offset, count);
    return text.utf8LongName();
}

}  // namespace DescriptorText
