#include "slx/descriptors/LogicalChannelDescriptor.h"

unsigned LogicalChannelDescriptor::logicalChannelNumber(unsigned i) const {
    unsigned word = uint16At(4 + 4 * i);
    bool wide = m_privateDataSpecifier == ITALIAN_SPECIFIER || m_privateDataSpecifier == NORDIG_SPECIFIER;
    return word & (wide ? 0x3FFFu : 0x03FFu);
}

bool LogicalChannelDescriptor::visible(unsigned i) const {
    if (m_privateDataSpecifier == ITALIAN_SPECIFIER || m_privateDataSpecifier == UK_SPECIFIER) return true;
    return (uint16At(4 + 4 * i) & 0x8000u) != 0;
}
