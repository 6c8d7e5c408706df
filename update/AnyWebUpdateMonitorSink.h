// AnyWebUpdateMonitorSink: where the internet update monitor's reports go (the control task's
// queue, as its messages 40 and 41). Called on the download engine's thread, under the monitor's
// mutex: an implementation only posts and returns.
#ifndef UPDATE_ANYWEBUPDATEMONITORSINK_H
#define UPDATE_ANYWEBUPDATEMONITORSINK_H

#include "slx/core/MultiLanguageString.h"

#include <cstdint>
#include <vector>

// The progress of a search (message 40). error: 0 none, 1 the update found was not valid, 2
// writing it failed.
struct WebUpdateFinderReport {
    int percentageSearched = 0;
    int percentageLoaded = 0;
    bool complete = false;
    int softwareVersion = 0;
    int updateType = 0;
    int downloadType = 0;
    int error = 0;
    std::vector<MultiLanguageString> descriptions;
};

// A report of the search state given; the descriptions copied when given.
inline WebUpdateFinderReport makeFinderReport(int searched, int loaded, bool complete, unsigned version, int updateType,
                                              int downloadType, int error, const std::vector<MultiLanguageString>* descriptions) {
    WebUpdateFinderReport report;
    report.percentageSearched = searched;
    report.percentageLoaded = loaded;
    report.complete = complete;
    report.softwareVersion = static_cast<int>(version);
    report.updateType = updateType;
    report.downloadType = downloadType;
    report.error = error;
    if (descriptions != nullptr) report.descriptions = *descriptions;
    return report;
}

// An update found on a server (message 41): update type 5, the receiver's OUI and the version.
struct WebUpdateAnnouncement {
    int updateType = 5;
    uint32_t oui = 0;
    unsigned version = 0;
    // 1 automatic, 2 the user must agree.
    int downloadType = 0;
    std::vector<MultiLanguageString> texts;
};

class AnyWebUpdateMonitorSink {
public:
    virtual ~AnyWebUpdateMonitorSink() {}
    virtual void postFinderReport(WebUpdateFinderReport report) = 0;
    virtual void postAnnouncement(WebUpdateAnnouncement announcement) = 0;
};

#endif
