#include "slx/descriptors/BouquetNameDescriptor.h"

#include "slx/descriptors/DescriptorText.h"

UString BouquetNameDescriptor::bouquetName() const {
    return DescriptorText::decoded(*this, 2, length());
}
