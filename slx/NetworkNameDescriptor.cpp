/*
 * Decodes the name after the two header bytes; empty when none follows.
 */
#include "slx/NetworkNameDescriptor.h"

#include "slx/SIText.h"

UString NetworkNameDescriptor::networkName() const {
    if (length() <= 2) return UString();
    SIText text(body() + 2, length() - 2);
    return text.utf8LongName();
}
