#include "slx/descriptors/NetworkNameDescriptor.h"

#include "slx/core/SIText.h"

UString NetworkNameDescriptor::networkName() const {
    if (length() <= 2) return UString();
    SIText text(body() + 2, length() - 2);
    return text.utf8LongName();
}
