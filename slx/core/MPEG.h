// Value checks on the numbers of the MPEG-2 transport stream.
#ifndef SLX_MPEG_H
#define SLX_MPEG_H

namespace MPEG {

// A PID (below 8192).
bool isValidPid(unsigned value);
// A PID that may carry the PCR: 0, 1, or 16 to 8190.
bool isValidPCRPid(unsigned value);
// A table id (below 255).
bool isValidTid(unsigned value);
// A version number (below 32).
bool isValidVersion(unsigned value);
// A network id: neither 0 nor 0x1FFFF.
bool isValidNetworkId(unsigned value);

}  // namespace MPEG

#endif
