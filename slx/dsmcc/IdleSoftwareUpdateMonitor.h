// IdleSoftwareUpdateMonitor: the software update monitor of a session while the over-air
// software update is not built into this receiver. It watches nothing: no PMT announces an
// update, no filter is set, the UNT status is 0, no SSU location is known and no SSU DSI is
// meant for this receiver. Its mutex is real,
// as the session takes it while it mounts an enhanced SSU carousel.
#ifndef SLX_DSMCC_IDLESOFTWAREUPDATEMONITOR_H
#define SLX_DSMCC_IDLESOFTWAREUPDATEMONITOR_H

#include "slx/dsmcc/AnySoftwareUpdateMonitor.h"
#include "utilities/ZidadMutex.h"

#include <atomic>

class IdleSoftwareUpdateMonitor : public AnySoftwareUpdateMonitor {
public:
    bool initialise() override { return m_mutex.initialise(); }
    void clear() override {}
    ZidadMutex& getSemaphore() override { return m_mutex; }
    void startMonitoring() override { m_monitoring = true; }
    void stopMonitoring() override { m_monitoring = false; }
    void suspendSoftwareUpdateFilters() override {}
    void resumeSoftwareUpdateFilters() override {}
    bool processChangedPmt(const unsigned char*, unsigned, bool, unsigned& pid) override {
        pid = 0x2000;
        return false;
    }
    UpdateNotificationTable* getUpdateNotificationTable(unsigned) override { return nullptr; }
    int getUntStatus(unsigned) override { return 0; }
    bool getSsuLocationAssociationTag(unsigned, unsigned&) override { return false; }
    bool isCurrentDateTimeWithinSchedule() override { return false; }
    bool readSsuDsi(const unsigned char*, unsigned, int, unsigned, unsigned&) override { return false; }
    void processSection(const unsigned char*, unsigned) override {}
    bool isMonitoring() const { return m_monitoring.load(); }

private:
    ZidadMutex m_mutex;
    std::atomic<bool> m_monitoring{false};
};

#endif
