// SoftwareUpdateMonitor: the software-update side of a DSM-CC session. From every changed PMT it
// learns whether the multiplex announces an update (UK over-air download, simple DVB SSU, or
// enhanced SSU with an update notification table), filters the announcing PID (or the UNT's) and
// tells the host: a UK OAD DSI through the UK OAD detector, a simple SSU DSI and the UNT through
// the notifier. Trace module "oad_softwareupdatemonitor".
//
// Sections and PMTs arrive on the DSM-CC engine thread; suspend and resume come from the engine's
// filtering control. Every operation that touches the filters, the kind or the version holds the
// monitor's mutex (getSemaphore), which the session also takes while it mounts an enhanced SSU
// carousel; the notifier and the detector are called with it held.
#ifndef UPDATE_SOFTWAREUPDATEMONITOR_H
#define UPDATE_SOFTWAREUPDATEMONITOR_H

#include "slx/dsmcc/AnySoftwareUpdateMonitor.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <memory>

class AnyCompatibilityHost;
class AnyDiruHost;
class AnyDiruSoftwareUpdateNotifier;
class AnySectionFilterSource;
class AnyUkOadDetector;
class DsmccSectionConsumer;
class UpdateNotificationTable;

class SoftwareUpdateMonitor : public AnySoftwareUpdateMonitor {
public:
    enum Kind { KIND_NONE = 0, KIND_SIMPLE_SSU = 1, KIND_ENHANCED_SSU = 2, KIND_UK_OAD = 3 };
    enum { NO_PID = 0x2000, NO_VERSION = 255 };

    SoftwareUpdateMonitor(AnyUkOadDetector& detector, AnyDiruSoftwareUpdateNotifier& notifier,
                          AnySectionFilterSource& stream, AnyDiruHost& host, AnyCompatibilityHost* compatibility);
    ~SoftwareUpdateMonitor() override;

    bool initialise() override;
    void clear() override;
    ZidadMutex& getSemaphore() override { return m_mutex; }
    void startMonitoring() override;
    void stopMonitoring() override;
    void suspendSoftwareUpdateFilters() override;
    void resumeSoftwareUpdateFilters() override;
    bool processChangedPmt(const unsigned char* pmt, unsigned length, bool oadScanRunning, unsigned& pid) override;
    UpdateNotificationTable* getUpdateNotificationTable(unsigned pid) override;
    int getUntStatus(unsigned pid) override;
    bool getSsuLocationAssociationTag(unsigned pid, unsigned& tag) override;
    bool isCurrentDateTimeWithinSchedule() override;
    bool readSsuDsi(const unsigned char* body, unsigned length, int carouselType, unsigned untPid,
                    unsigned& diiTransactionId) override;
    void processSection(const unsigned char* section, unsigned pid) override;
    // The same, answering whether the section led to an announcement or a used UNT section.
    bool processSectionFor(const unsigned char* section, unsigned pid);
    void processEnhancedSsuUnt(unsigned pid, const unsigned char* section);

    int kind() const { return m_kind; }
    unsigned signallingPid() const { return m_pid; }
    bool hasFilter() const { return m_filter != nullptr; }

private:
    void startSoftwareUpdateFilters();
    void cancelSoftwareUpdateFilters();
    void cancelOwnFilter();
    bool ukOadDsi(const unsigned char* section, unsigned length);
    bool simpleSsuDsi(const unsigned char* section, unsigned length);

    AnyUkOadDetector& m_detector;
    AnyDiruSoftwareUpdateNotifier& m_notifier;
    AnySectionFilterSource& m_stream;
    AnyDiruHost& m_host;
    AnyCompatibilityHost* m_compatibility;
    ZidadMutex m_mutex;  // guards everything below
    int m_kind = KIND_NONE;
    unsigned m_pid = NO_PID;
    unsigned m_version = NO_VERSION;
    std::atomic<bool> m_monitoring{false};
    DsmccSectionConsumer* m_consumer = nullptr;
    void* m_filter = nullptr;
    std::unique_ptr<UpdateNotificationTable> m_unt;
};

#endif
