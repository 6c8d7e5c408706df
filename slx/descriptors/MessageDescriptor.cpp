#include "slx/descriptors/MessageDescriptor.h"

LanguageCode MessageDescriptor::getLanguageCode() const {
    LanguageCode code("");
    if (holds(4, 3)) code.setFromBytes(body() + 4);
    return code;
}
