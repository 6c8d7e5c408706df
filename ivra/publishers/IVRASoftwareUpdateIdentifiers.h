// IVRASoftwareUpdateIdentifiers: the five identifiers of an announced software update, in their
// fixed order (least form until the software update subsystem lands).
#ifndef IVRA_PUBLISHERS_IVRASOFTWAREUPDATEIDENTIFIERS_H
#define IVRA_PUBLISHERS_IVRASOFTWAREUPDATEIDENTIFIERS_H

#include <cstdint>

class IVRASoftwareUpdateIdentifiers {
public:
    enum { COUNT = 5 };
    uint32_t values[COUNT] = {};
};

#endif
