// What the AIT hub needs of the broadcast: the channel-change and tuner reports, the service id
// of a channel, the PMTs of a tuner and section filters. The HbbTV DVB layer implements it over
// its HBB_DVB functions; the tests over a double.
//
// The reports come back to the hub through the plain call-backs of AitHub.h with the hub as user
// data: AitChannelChangeCallback, TunerStatusCallback, PMTChangedCallback; a section filter hands
// its buffers through the SectionManager's three call-backs (SectionManager.h).
#ifndef AIT_HUB_ANYAITBROADCAST_H
#define AIT_HUB_ANYAITBROADCAST_H

class SectionManager;

class AnyAitBroadcast {
public:
    virtual ~AnyAitBroadcast() {}
    // Registers AitChannelChangeCallback and TunerStatusCallback with hub as their user data.
    virtual bool registerStatusListeners(void* hub) = 0;
    virtual void deregisterStatusListeners(void* hub) = 0;
    // The DVB service id of a channel (-1 when it has none).
    virtual int serviceIdOf(int channelId) = 0;
    // Registers PMTChangedCallback for every PMT of the tuner, with hub as user data.
    virtual bool registerForAllPmts(int tunerIndex, void* hub) = 0;
    virtual void deregisterForAllPmts(int tunerIndex) = 0;
    // A section filter on the PID matching the table id and extension (each -1 for any), any
    // version, that takes its buffers from the manager and hands them back through its
    // call-backs; null when refused.
    virtual void* requestFilter(int tunerIndex, unsigned int pid, int tableId, int tableIdExtension,
                                SectionManager& manager) = 0;
    virtual void cancelFilter(void* handle) = 0;
};

#endif
