// WebUpdateMonitor: the control task's agent for software updates from the internet. On request
// it searches the update servers the porting layer knows, one after another, through the internet
// download engine, and reports progress, findings and results to its sink (the control task's
// messages 40 and 41). It keeps whether an automatic internet update succeeded. Trace module
// "slx/webupdatemonitor".
//
// Threads: the control task calls start, stop and the queries; the engine reaches the one
// registered monitor through the static entry points, which hold m_mutex while they call it (so
// a monitor is not destroyed under them). The monitor's own state has a lock of its own, never
// held while calling the engine.
#ifndef UPDATE_WEBUPDATEMONITOR_H
#define UPDATE_WEBUPDATEMONITOR_H

#include "update/AnyWebUpdateMonitorSink.h"
#include "update/DiruSoftwareUpdate.h"

#include <mutex>
#include <vector>

class WebUpdateMonitor {
public:
    // Who asked: 1 an automatic search (no permission may be asked), 2 the user from the menu.
    enum { TRIGGER_AUTOMATIC = 1, TRIGGER_MENU = 2 };

    explicit WebUpdateMonitor(AnyWebUpdateMonitorSink& sink);
    ~WebUpdateMonitor();
    WebUpdateMonitor(const WebUpdateMonitor&) = delete;
    WebUpdateMonitor& operator=(const WebUpdateMonitor&) = delete;

    // Registers the monitor; true.
    bool initialise();

    bool startWebScan(int trigger, int searchType);
    void stopWebScan();
    bool isWebScanInProgress() const;
    int getWhoRequestedWebUpdate() const;
    int getSearchType() const;
    bool isAnyWebUpdateServerAvailable() const;
    bool isWebAutoUpdateSuccess() const;
    void clearWebAutoUpdateSuccessFlag();
    static int convertToDiruWebSearchType(int searchType);

    // Entry points of the host functions: each calls the registered monitor under m_mutex.
    static void percentageComplete(unsigned percentage);
    static bool tulveGetPermissionCalled();
    static void webScanComplete(signed char code);
    static void softwareUpdateFound(DIRU_SoftwareUpdateDownloadType type, unsigned version, unsigned textCount,
                                    const DIRU_SoftwareUpdateMessageText* texts);
    static std::recursive_mutex& getRegisteredWebUpdateMonitorMutex();

private:
    void informWebScanComplete(signed char code);
    void informPercentageComplete(unsigned percentage);
    bool askPermission();
    void softwareUpdateDetected(DIRU_SoftwareUpdateDownloadType type, unsigned version, unsigned textCount,
                                const DIRU_SoftwareUpdateMessageText* texts);
    // The next server's search (the state lock is held); false when none is left.
    bool nextServerLocked();
    void clearUpdateStateLocked();
    WebUpdateFinderReport reportLocked(int loaded, bool complete, int error, bool withDescriptions) const;
    void stopLocked();

    AnyWebUpdateMonitorSink& m_sink;
    mutable std::mutex m_stateLock;  // guards the fields below
    bool m_scanInProgress;
    int m_serverCount;
    int m_serverIndex;
    int m_failedConnections;
    bool m_autoUpdateSuccess;
    int m_percentageSearched;
    int m_percentageLoaded;
    std::vector<MultiLanguageString> m_descriptions;
    unsigned m_softwareVersion;
    int m_updateType;
    int m_downloadType;
    int m_trigger;
    int m_searchType;

    static std::recursive_mutex m_mutex;
    static WebUpdateMonitor* s_registered;  // guarded by m_mutex
};

#endif
