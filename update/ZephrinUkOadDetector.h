// ZephrinUkOadDetector: turns one manufacturer information structure of a UK over-air download
// DSI into an announcement: the structure's OUI must be the receiver's, its user information must
// begin with the receiver's DCF name and its version id must be one the receiver takes; the
// notifier then hears of an update of that version. Runs on the DSM-CC engine thread.
#ifndef UPDATE_ZEPHRINUKOADDETECTOR_H
#define UPDATE_ZEPHRINUKOADDETECTOR_H

#include "slx/dsmcc/AnyUkOadDetector.h"

class AnyDiruSoftwareUpdateNotifier;

class ZephrinUkOadDetector : public AnyUkOadDetector {
public:
    explicit ZephrinUkOadDetector(AnyDiruSoftwareUpdateNotifier& notifier) : m_notifier(notifier) {}
    bool sendDetected(const DownloadServerInitiateUK& dsi, unsigned structureIndex) override;

private:
    AnyDiruSoftwareUpdateNotifier& m_notifier;
};

#endif
