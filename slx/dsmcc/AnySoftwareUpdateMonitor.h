// AnySoftwareUpdateMonitor: the software-update side of a DSM-CC session. It learns from every
// changed PMT whether the multiplex announces a software update, filters the announcing PID and
// the update notification table (UNT), and tells the host through its notifier. The session
// takes its mutex (getSemaphore) while it mounts an enhanced SSU carousel.
#ifndef SLX_DSMCC_ANYSOFTWAREUPDATEMONITOR_H
#define SLX_DSMCC_ANYSOFTWAREUPDATEMONITOR_H

#include "slx/dsmcc/AnyDsmccSectionProcessor.h"

class UpdateNotificationTable;
class ZidadMutex;

class AnySoftwareUpdateMonitor : public AnyDsmccSectionProcessor {
public:
    virtual bool initialise() = 0;
    virtual void clear() = 0;
    virtual ZidadMutex& getSemaphore() = 0;
    virtual void startMonitoring() = 0;
    virtual void stopMonitoring() = 0;
    virtual void suspendSoftwareUpdateFilters() = 0;
    virtual void resumeSoftwareUpdateFilters() = 0;
    // True when the PMT (length bytes) announces an update; pid is its signalling PID.
    virtual bool processChangedPmt(const unsigned char* pmt, unsigned length, bool oadScanRunning,
                                   unsigned& pid) = 0;
    // The UNT's answers for its PID: status 0 nothing known, 1 the SSU location is known, 2 the
    // carousel is on this multiplex without a location; null, 0 and false for any other PID.
    virtual UpdateNotificationTable* getUpdateNotificationTable(unsigned pid) = 0;
    virtual int getUntStatus(unsigned pid) = 0;
    virtual bool getSsuLocationAssociationTag(unsigned pid, unsigned& tag) = 0;
    virtual bool isCurrentDateTimeWithinSchedule() = 0;
    // Reads the body (length bytes) of an SSU DSI of a data carousel of the type (1 simple, 2 with
    // the UNT of untPid); true with the DII transaction id of the group meant for this receiver.
    // Takes the monitor's mutex.
    virtual bool readSsuDsi(const unsigned char* body, unsigned length, int carouselType, unsigned untPid,
                            unsigned& diiTransactionId) = 0;
};

#endif
