// The type words of the DSM-CC engine's messages (the first word of a ZIDAD_Message).
#ifndef SLX_DSMCC_DSMCCMESSAGETYPES_H
#define SLX_DSMCC_DSMCCMESSAGETYPES_H

enum DsmccMessageType : unsigned {
    kDsmccSectionArrived = 0x10000010,          // received-section record; unused
    kDsmccDestroySectionConsumer = 0x10000011,  // transport stream; consumer
    kDsmccPmtUpdate = 0x10000021,               // DsmccPmtUpdate; PMT processor
    kDsmccPmtRemoved = 0x10000071,              // program number; PMT processor
};

#endif
