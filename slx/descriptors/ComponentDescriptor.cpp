#include "slx/descriptors/ComponentDescriptor.h"

#include "slx/descriptors/DescriptorText.h"

LanguageCode ComponentDescriptor::langCode() const {
    LanguageCode code("");
    if (holds(5, 3)) code.setFromBytes(body() + 5);
    return code;
}

quolt::String ComponentDescriptor::text() const {
    return DescriptorText::raw(*this, 8, length());
}
