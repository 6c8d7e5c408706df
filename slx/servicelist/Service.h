// Service: the one record by which the receiver describes a broadcast service. The service list
// stores one per service, scans produce them, the control API hands copies to the UI, service
// selection reads them to tune and start components. A plain value: whoever wants to change a
// stored service changes a copy and gives it back to the service list.
//
// Handles: a channel handle (4096 to 32767) names a multiplex in the channel list; a service
// handle is (channel handle x 65536) | service id, so the channel can be read back from its upper
// 16 bits and every valid service handle is positive. -1 means none.
#ifndef SLX_SERVICE_H
#define SLX_SERVICE_H

#include "slx/core/CountryIF.h"
#include "slx/core/TunerTypes.h"
#include "utilities/CountedPointer.h"
#include "utilities/QuoltString.h"
#include "utilities/TypedArray.h"
#include "utilities/UString.h"

// The DVB service_type of a service after Service::mapType: the kinds the receiver knows, else 0.
typedef unsigned ServiceType;

class Service {
public:
    enum : unsigned {
        NUMERIC_SELECTION = 0x1,
        VISIBLE = 0x2,
        AVAILABLE = 0x4,
        SCRAMBLED_COMPONENTS = 0x8,
        HD_SIMULCAST_LCN_PRESENT = 0x10,
        HD_SIMULCAST_LCN_SERVICE_VISIBLE = 0x20,
        USE_STORED_SDT_DETAILS = 0x100,  // a DVB-C update keeps the stored name and SDT details
        ISB_PROTECTED = 0x400,
        XML_PROTECTED = 0x800,
        CI_PLUS_PROTECTED = 0x1000,
        EIT_PRESENT_FOLLOWING = 0x2000
    };
    enum : int { NO_HANDLE = -1 };
    // The service and channel handle of the temporary record a direct-address selection puts in
    // the service list; it is never saved.
    enum : int { TEMPORARY_HANDLE = 2147483647 };
    enum : int { NO_PLP = 256 };
    // The TV system every service reports.
    enum : unsigned { TV_SYSTEM = 6 };

    // Every field at its default: id 0, PLP 256, handles, numbers and ids -1, types and flags 0.
    Service();
    Service(const quolt::String& rawName, const quolt::String& rawProvider, unsigned id, int handle, int logicalChannel,
            int hdSimulcastLcn, int channelHandle, int onid, int tsid, int nid, int plpId, int nordigSimulcastReplacementSid,
            CountryCode country, ServiceType type, NetworkType networkType, int flags);

    const quolt::String& rawName() const { return m_rawName; }
    const quolt::String& rawProvider() const { return m_rawProvider; }
    unsigned id() const { return m_id; }
    int plpId() const { return m_plpId; }
    int handle() const { return m_handle; }
    int logicalChannel() const { return m_logicalChannel; }
    bool isHDSimulcastReplacedService() const { return m_hdSimulcastReplaced; }
    void setHDSimulcastReplacedService(bool replaced) { m_hdSimulcastReplaced = replaced; }
    int hdSimulcastLogicalChannelLcn() const { return m_hdSimulcastLcn; }
    int nordigSimulcastReplacementSid() const { return m_nordigSimulcastReplacementSid; }
    int channelHandle() const { return m_channelHandle; }
    int onid() const { return m_onid; }
    int tsid() const { return m_tsid; }
    int nid() const { return m_nid; }
    CountryCode country() const { return m_country; }
    ServiceType type() const { return m_type; }
    NetworkType networkType() const { return m_networkType; }
    unsigned flags() const { return m_flags; }

    bool numericSelection() const { return (m_flags & NUMERIC_SELECTION) != 0; }
    bool visibleService() const { return (m_flags & VISIBLE) != 0; }
    bool availableService() const { return (m_flags & AVAILABLE) != 0; }
    bool hasScrambledComponents() const { return (m_flags & SCRAMBLED_COMPONENTS) != 0; }
    bool hdSimulcastLogicalChannelPresent() const { return (m_flags & HD_SIMULCAST_LCN_PRESENT) != 0; }
    bool hdSimulcastLogicalChannelServiceVisible() const { return (m_flags & HD_SIMULCAST_LCN_SERVICE_VISIBLE) != 0; }
    bool UseStoredSdtDetails() const { return (m_flags & USE_STORED_SDT_DETAILS) != 0; }
    bool isbProtectedService() const { return (m_flags & ISB_PROTECTED) != 0; }
    bool XMLProtectedService() const { return (m_flags & XML_PROTECTED) != 0; }
    bool ciPlusProtectedService() const { return (m_flags & CI_PLUS_PROTECTED) != 0; }
    bool EITPresentFollowingStatus() const { return (m_flags & EIT_PRESENT_FOLLOWING) != 0; }
    bool analogService() const { return m_networkType == NETWORK_ANALOGUE; }
    bool fmRadioService() const { return m_networkType == NETWORK_FM_RADIO; }
    unsigned tvSystem() const { return TV_SYSTEM; }

    // The ISB and XML setters only ever set their bit (false leaves it); the CI+ setter sets or
    // clears. Each answers true.
    bool setIsbProtectedFlag(bool isProtected);
    bool setXMLProtectedFlag(bool isProtected);
    bool setCiPlusProtectedFlag(bool isProtected);
    // Stores both handles at once.
    void setHandles(int serviceHandle, int channelHandle);

    // Display texts decoded from the raw names; each carriage return shows as one space.
    UString shortName() const;
    UString longName() const;
    UString provider() const;

    // Every field but the HD simulcast LCN and the HD simulcast replaced mark.
    bool operator==(const Service& other) const;
    bool operator!=(const Service& other) const { return !(*this == other); }

    // The stored service type of a DVB service_type byte: the kinds the receiver knows are kept,
    // every other value gives 0.
    static ServiceType mapType(unsigned char dvbServiceType);
    // (channel handle x 65536) | service id; the service id contributes its low 16 bits.
    static int makeHandle(int channelHandle, unsigned serviceId);
    // The channel handle in the upper 16 bits of a service handle.
    static int channelHandleOf(int serviceHandle) { return serviceHandle >> 16; }

private:
    quolt::String m_rawName;
    quolt::String m_rawProvider;
    unsigned m_id;
    int m_plpId;
    int m_handle;
    int m_logicalChannel;
    bool m_hdSimulcastReplaced;
    int m_hdSimulcastLcn;
    int m_nordigSimulcastReplacementSid;
    int m_channelHandle;
    int m_onid;
    int m_tsid;
    int m_nid;
    CountryCode m_country;
    ServiceType m_type;
    NetworkType m_networkType;
    unsigned m_flags;
};

QUOLT_DECLARE_ARRAY(ArrayOfService, Service);
// The services a scan found on one multiplex, shared between the scan and the service list.
QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfSolvaneServices, ArrayOfService);

#endif
