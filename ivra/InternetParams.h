// InternetParams: the internet monitor's report: four flags, then two values (least form until
// the networking glue lands).
#ifndef IVRA_INTERNETPARAMS_H
#define IVRA_INTERNETPARAMS_H

#include <cstdint>

struct InternetParams {
    uint8_t flags[4] = {};
    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

#endif
