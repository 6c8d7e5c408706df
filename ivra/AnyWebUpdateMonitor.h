// AnyWebUpdateMonitor: the internet software update monitor as the control task drives it. It
// runs a search of the update servers when asked and reports on its own thread by posting
// WebUpdateFinderMessage (40) and the announcement message (41) to the control task's queue.
//
// The monitor belongs to the software update subsystem; a build without it hands the task none.
#ifndef IVRA_ANYWEBUPDATEMONITOR_H
#define IVRA_ANYWEBUPDATEMONITOR_H

// Who asked for an internet search; 2 is a search the user started from the menu.
enum WebUpdateTriggerType : int { WEB_UPDATE_TRIGGER_MENU = 2 };
// The kind of internet search; the monitor gives the numbers their meaning.
enum WebSearchType : int {};

class AnyWebUpdateMonitor {
public:
    // False when the search cannot begin.
    virtual bool startWebScan(WebUpdateTriggerType trigger, WebSearchType type) = 0;
    virtual void stopWebScan() = 0;
    virtual bool isWebScanInProgress() const = 0;
    virtual bool isAnyWebUpdateServerAvailable() const = 0;
    virtual bool isWebAutoUpdateSuccess() const = 0;
    virtual void clearWebAutoUpdateSuccessFlag() = 0;
    virtual ~AnyWebUpdateMonitor() {}
};

#endif
