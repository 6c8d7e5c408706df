/*
 * Maps type bytes to channel classes: 0x15 counts as 0x05 and gives 2; unlisted codes give 1.
 */
#include "slx/core/AACType.h"

unsigned AACType::numberOfChannels() const {
    switch (m_type & 0xEFu) {
    case 0x00:
    case 0x01:
        return 0;
    case 0x02:
    case 0x03:
    case 0x43:
        return 1;
    case 0x04:
    case 0x05:
        return 2;
    default:
        return 1;
    }
}
