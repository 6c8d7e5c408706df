#include "slx/descriptors/ImageIconDescriptor.h"

#include "slx/descriptors/DescriptorText.h"

int ImageIconDescriptor::iconTypeLengthOffset() const {
    if (iconTransportMode() == NO_VALUE) return -1;
    return hasPosition() ? 9 : 6;
}

unsigned ImageIconDescriptor::afterType() const {
    unsigned offset = static_cast<unsigned>(iconTypeLengthOffset());
    return offset + 1 + byteAt(offset);
}

UString ImageIconDescriptor::iconType() const {
    int offset = iconTypeLengthOffset();
    if (offset < 0) return UString();
    quolt::String bytes = DescriptorText::raw(*this, static_cast<unsigned>(offset) + 1, byteAt(static_cast<unsigned>(offset)));
    return UString(bytes.charArray(), bytes.length());
}

const unsigned char* ImageIconDescriptor::iconDataBytes(unsigned number, unsigned& size) const {
    size = 0;
    unsigned lengthAt;
    if (number != 0) {
        lengthAt = 5;
    } else {
        if (iconTypeLengthOffset() < 0 || iconTransportMode() != MODE_INLINE) return nullptr;
        lengthAt = afterType();
    }
    size = DescriptorText::available(*this, lengthAt + 1, byteAt(lengthAt));
    return size > 0 ? body() + lengthAt + 1 : nullptr;
}

UString ImageIconDescriptor::iconURL() const {
    if (iconTypeLengthOffset() < 0 || iconTransportMode() != MODE_URL) return UString();
    unsigned lengthAt = afterType();
    quolt::String bytes = DescriptorText::raw(*this, lengthAt + 1, byteAt(lengthAt));
    return UString(bytes.charArray(), bytes.length());
}
