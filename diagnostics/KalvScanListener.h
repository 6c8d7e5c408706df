// KalvScanListener: remembers when the last scan finished, as the middleware's monotonic
// millisecond count at that moment (0 until a scan finishes); the other scan reports change
// nothing. Called on the control task's thread, read on a console thread.
#ifndef DIAGNOSTICS_KALVSCANLISTENER_H
#define DIAGNOSTICS_KALVSCANLISTENER_H

#include "slx/servicelist/AnyScanListener.h"
#include "utilities/DateTime.h"

#include <atomic>

class KalvScanListener : public AnyScanListener {
public:
    KalvScanListener() : m_lastScan(0) {}

    void scanChannelStarted(const RFChannelDetails&) override {}
    void scanChannelFinished(const ChannelServices&, bool) override {}
    void scanAborted() override {}
    void scanFinished() override;
    void scanFailed() override {}

    DateTime lastScan() const { return DateTime(m_lastScan.load()); }

private:
    std::atomic<unsigned> m_lastScan;
};

#endif
