// UkMhegPmtProcessor: reads the selector of a UK MHEG data broadcast id descriptor (0x0106): its
// application entries with their boot priority hints and the network and service boot
// information sub-descriptors. Every loop is bounded by the one that encloses it; an entry or
// sub-descriptor that runs past its end ends the loop.
#ifndef SLX_DSMCC_UKMHEGPMTPROCESSOR_H
#define SLX_DSMCC_UKMHEGPMTPROCESSOR_H

class NetworkBootInfo;
class ServiceBootInfo;

class UkMhegPmtProcessor {
public:
    // Whether the last entry examined counted as MHEG (type codes 0x0101 and 0x0505).
    bool processMhegDataBroadcast(unsigned pid, const unsigned char* selectorStart, const unsigned char* selectorEnd,
                                  unsigned& bootPriority, NetworkBootInfo& networkBootInfo,
                                  ServiceBootInfo& serviceBootInfo) const;
};

#endif
