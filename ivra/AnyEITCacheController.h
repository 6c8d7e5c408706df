// AnyEITCacheController: how the control task steers the EIT cache (settings, background tuning,
// services, window, country, languages); the interface lives with the cache in the guide.
#ifndef IVRA_ANYEITCACHECONTROLLER_H
#define IVRA_ANYEITCACHECONTROLLER_H

#include "slx/guide/AnyEITCacheController.h"

#endif
