/*
 * Reads the name through DescriptorText from byte 2, past tag and length.
 */
#include "slx/BouquetNameDescriptor.h"

#include "slx/DescriptorText.h"

UString BouquetNameDescriptor::bouquetName() const {
    return DescriptorText::decoded(*this, 2, length());
}
