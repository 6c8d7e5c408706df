// DsmccSoftwareUpdateNotifier: the software-update findings of one transport stream. An announced
// update is traced with the stream's source id, counted and handed to the host's update function
// when one is set (the software update subsystem sets it when its download factory is made);
// download errors are not a session's business and are dropped.
#ifndef SLX_DSMCC_DSMCCSOFTWAREUPDATENOTIFIER_H
#define SLX_DSMCC_DSMCCSOFTWAREUPDATENOTIFIER_H

#include "slx/dsmcc/AnyDiruSoftwareUpdateNotifier.h"

#include <atomic>

class DsmccTransportStream;

// The host's function for an announced update: the stream's source id (its tuner), then the
// announcement as the notifier received it.
using DsmccSoftwareUpdateForward = void (*)(int sourceId, int downloadType, unsigned softwareVersion,
                                            unsigned numberOfTexts, const DIRU_SoftwareUpdateMessageText* texts,
                                            unsigned numberOfSchedules, const DIRU_SoftwareUpdateSchedule* schedules);

class DsmccSoftwareUpdateNotifier : public AnyDiruSoftwareUpdateNotifier {
public:
    // Process-wide; null hands nothing on.
    static void setForward(DsmccSoftwareUpdateForward forward);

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
