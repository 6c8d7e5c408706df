#include "slx/descriptors/DefaultAuthorityDescriptor.h"

UString DefaultAuthorityDescriptor::value() const {
    if (length() <= 2) return UString();
    return UString(body() + 2, length() - 2);
}
