// DsmccSoftwareUpdateNotifier: the software-update findings of one transport stream. The host's
// update functions are not built into this receiver: an announced update is traced with the
// stream's source id and counted; download errors are not a session's business and are dropped.
#ifndef SLX_DSMCC_DSMCCSOFTWAREUPDATENOTIFIER_H
#define SLX_DSMCC_DSMCCSOFTWAREUPDATENOTIFIER_H

#include "slx/dsmcc/AnyDiruSoftwareUpdateNotifier.h"

#include <atomic>

class DsmccTransportStream;

class DsmccSoftwareUpdateNotifier : public AnyDiruSoftwareUpdateNotifier {
public:
    explicit DsmccSoftwareUpdateNotifier(DsmccTransportStream& stream) : m_stream(stream) {}

    void notifySoftwareUpdateDetected(int downloadType, unsigned softwareVersion, unsigned numberOfTexts,
                                      const DIRU_SoftwareUpdateMessageText* texts, unsigned numberOfSchedules,
                                      const DIRU_SoftwareUpdateSchedule* schedules) override;
    void notifyDownloadError(int) override {}
    unsigned detections() const { return m_detections.load(); }

private:
    DsmccTransportStream& m_stream;
    std::atomic<unsigned> m_detections{0};
};

#endif
