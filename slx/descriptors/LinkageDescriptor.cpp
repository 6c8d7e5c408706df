#include "slx/descriptors/LinkageDescriptor.h"

#include "slx/core/BitReader.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/linkagedescriptor", false);

const unsigned EVENT_LINKAGE_LENGTH = 12;
const unsigned USER_DEFINED_ID_TYPE = 3;
const unsigned TRANSPORT_STREAM_ID_TYPE = 1;
}  // namespace

bool LinkageDescriptor::ssuOui(unsigned& oui) const {
    if (type() != SSU_SERVICE) return false;
    if (length() <= 9 || byteAt(9) <= 3) return false;
    if (!holds(10, 3)) return false;
    BitReader r = readerFrom(10);
    oui = r.getUInt24();
    return true;
}

bool LinkageDescriptor::ssuScanLinkage(unsigned char& tableType, unsigned short& originalNetworkId,
                                       unsigned short& transportStreamId) const {
    if (type() != SSU_SCAN) return false;
    tableType = static_cast<unsigned char>(byteAt(9));
    originalNetworkId = static_cast<unsigned short>(uint16At(4));
    transportStreamId = static_cast<unsigned short>(uint16At(2));
    return true;
}

bool LinkageDescriptor::eventLinkage(unsigned short& transportStreamId, unsigned short& originalNetworkId,
                                     unsigned short& serviceId, unsigned short& targetEventId, zidad_bool& simulcast) const {
    if (type() != EVENT_LINKAGE || length() != EVENT_LINKAGE_LENGTH) return false;
    transportStreamId = static_cast<unsigned short>(uint16At(2));
    originalNetworkId = static_cast<unsigned short>(uint16At(4));
    serviceId = static_cast<unsigned short>(uint16At(6));
    targetEventId = static_cast<unsigned short>(uint16At(9));
    simulcast = (byteAt(11) & 0x40u) != 0;
    return true;
}

// The loop (loop_length bytes from byte 10, cut to the descriptor) holds entries of a target
// event id and a flags byte, followed by the fields the flags call for: the user defined id for
// target id type 3; otherwise the target transport stream id for type 1, the original network
// id when its flag is set and the service id when its flag is set. An entry that runs past the
// loop ends the walk.
bool LinkageDescriptor::extendedEventLinkage(ArrayOfExtendedEventInfo& out) const {
    if (type() != EXTENDED_EVENT_LINKAGE) return false;
    BitReader r = readerFrom(9);
    unsigned loopLength = r.getUInt8();
    BitReader loop = r.getReaderWithLength(loopLength);
    loop = BitReader(loop.data(), loop.size());  // a loop cut by the descriptor's end is still walked
    while (!loop.atEnd()) {
        ExtendedEventInfo info;
        info.targetEventId = static_cast<unsigned short>(loop.getUInt16());
        bool targetListed = loop.getBit();
        info.eventSimulcast = loop.getBit();
        unsigned linkType = loop.getBits(2);
        info.targetIdType = static_cast<unsigned char>(loop.getBits(2));
        bool originalNetworkIdFlag = loop.getBit();
        bool serviceIdFlag = loop.getBit();
        if (info.targetIdType == USER_DEFINED_ID_TYPE) {
            info.userDefinedId = static_cast<unsigned short>(loop.getUInt16());
        } else {
            if (info.targetIdType == TRANSPORT_STREAM_ID_TYPE) info.targetTransportStreamId = static_cast<unsigned short>(loop.getUInt16());
            if (originalNetworkIdFlag) info.targetOriginalNetworkId = static_cast<unsigned short>(loop.getUInt16());
            if (serviceIdFlag) info.targetServiceId = static_cast<unsigned short>(loop.getUInt16());
        }
        if (loop.error()) break;
        if (linkType == 1 && targetListed) out.push_back(info);
    }
    return !out.empty();
}
