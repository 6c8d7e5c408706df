#include "slx/core/MPEG.h"

bool MPEG::isValidPid(unsigned value) { return value < 8192; }
bool MPEG::isValidPCRPid(unsigned value) { return value == 0 || value == 1 || (value >= 16 && value <= 8190); }
bool MPEG::isValidTid(unsigned value) { return value < 255; }
bool MPEG::isValidVersion(unsigned value) { return value < 32; }
bool MPEG::isValidNetworkId(unsigned value) { return value != 0 && value != 0x1FFFF; }
