// The linkage descriptor (tag 0x4A): a pointer to another service, transport stream or event
// (transport_stream_id, original_network_id, service_id, linkage_type), followed by private
// data whose form depends on the linkage type. The receiver reads the software update (0x09),
// update scan (0x0A), event (0x0D) and extended event (0x0E) linkages.
#ifndef SLX_LINKAGEDESCRIPTOR_H
#define SLX_LINKAGEDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/TypedArray.h"
#include "utilities/os/zidad_os.h"

// One entry of an extended event linkage; fields the entry does not carry are 0.
struct ExtendedEventInfo {
    ExtendedEventInfo()
        : targetEventId(0),
          eventSimulcast(false),
          targetIdType(0),
          userDefinedId(0),
          targetTransportStreamId(0),
          targetOriginalNetworkId(0),
          targetServiceId(0) {}

    unsigned short targetEventId;
    bool eventSimulcast;
    unsigned char targetIdType;
    unsigned short userDefinedId;
    unsigned short targetTransportStreamId;
    unsigned short targetOriginalNetworkId;
    unsigned short targetServiceId;
};

QUOLT_DECLARE_ARRAY(ArrayOfExtendedEventInfo, ExtendedEventInfo);

class LinkageDescriptor : public Descriptor {
public:
    enum : unsigned {
        TAG = 0x4A,
        SSU_SERVICE = 0x09,
        SSU_SCAN = 0x0A,
        EVENT_LINKAGE = 0x0D,
        EXTENDED_EVENT_LINKAGE = 0x0E
    };

    explicit LinkageDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned transportStreamId() const { return uint16At(2); }
    unsigned originalNetworkId() const { return uint16At(4); }
    unsigned serviceId() const { return uint16At(6); }
    unsigned type() const { return byteAt(8); }

    // A software update service linkage with an OUI entry: the first entry's OUI.
    bool ssuOui(unsigned& oui) const;
    // A linkage to the transport stream of an update BAT or NIT: the table type byte and the ids.
    bool ssuScanLinkage(unsigned char& tableType, unsigned short& originalNetworkId, unsigned short& transportStreamId) const;
    // An event linkage of exactly descriptor_length 10: the ids, the target event and the
    // event_simulcast flag.
    bool eventLinkage(unsigned short& transportStreamId, unsigned short& originalNetworkId, unsigned short& serviceId,
                      unsigned short& targetEventId, zidad_bool& simulcast) const;
    // An extended event linkage: appends its listed entries of link type 1; true when the array
    // holds any element afterwards.
    bool extendedEventLinkage(ArrayOfExtendedEventInfo& out) const;
};

#endif
