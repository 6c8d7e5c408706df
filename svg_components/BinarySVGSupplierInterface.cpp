#include "svg_components/BinarySVGSupplierInterface.h"

unsigned BinarySVGSupplierInterface::getMaxFiles() { return kRowCount; }

const char* BinarySVGSupplierInterface::getName(unsigned index) { return kRows[index].name; }

const unsigned char* BinarySVGSupplierInterface::getData(unsigned index) { return kRows[index].data; }

uint32_t BinarySVGSupplierInterface::getDataLength(unsigned index) { return kRows[index].length; }
