// The image icon descriptor (extension descriptor 0x7F/0x00): one part (descriptor_number of
// last_descriptor_number) of an icon. Descriptor 0 carries the icon's transport mode (0 the data
// here, 1 a URL), its optional position, its type and either the first data bytes or the URL;
// later parts carry more data bytes.
#ifndef SLX_IMAGEICONDESCRIPTOR_H
#define SLX_IMAGEICONDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/UString.h"

class ImageIconDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x7F, EXTENSION = 0x00, NO_VALUE = 255 };
    enum : unsigned { MODE_INLINE = 0, MODE_URL = 1 };

    explicit ImageIconDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned iconId() const { return byteAt(4) & 0x07u; }
    unsigned descriptorNumber() const { return byteAt(3) >> 4; }
    unsigned lastDescriptorNumber() const { return byteAt(3) & 0x0Fu; }
    // 255 for a part other than 0.
    unsigned iconTransportMode() const { return descriptorNumber() == 0 ? byteAt(5) >> 6 : static_cast<unsigned>(NO_VALUE); }
    bool hasPosition() const { return descriptorNumber() == 0 && (byteAt(5) & 0x20u) != 0; }
    // 255 without a position.
    unsigned iconCoordinateSystem() const { return hasPosition() ? (byteAt(5) >> 2) & 0x07u : static_cast<unsigned>(NO_VALUE); }
    unsigned iconHorizontalOrigin() const { return hasPosition() ? (byteAt(6) << 4) | (byteAt(7) >> 4) : 0u; }
    unsigned iconVerticalOrigin() const { return hasPosition() ? ((byteAt(7) & 0x0Fu) << 8) | byteAt(8) : 0u; }
    // The offset of icon_type_length: 9 with a position, 6 without; -1 for a part other than 0.
    int iconTypeLengthOffset() const;
    UString iconType() const;
    // For a later descriptor (number not 0) its data bytes; for descriptor 0 the inline data
    // in transport mode 0. Null with size 0 otherwise. The bytes are cut at the descriptor's end.
    const unsigned char* iconDataBytes(unsigned number, unsigned& size) const;
    // The URL in transport mode 1; empty otherwise.
    UString iconURL() const;

private:
    // The offset of the byte after the icon type (the data or URL length byte).
    unsigned afterType() const;
};

#endif
