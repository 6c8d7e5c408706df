// AnyDiruSoftwareUpdateNotifier: how software-update findings of a transport stream reach the
// host: an announced update (download type, software version, texts and schedules) or a
// download error code.
#ifndef SLX_DSMCC_ANYDIRUSOFTWAREUPDATENOTIFIER_H
#define SLX_DSMCC_ANYDIRUSOFTWAREUPDATENOTIFIER_H

struct DIRU_SoftwareUpdateMessageText;
struct DIRU_SoftwareUpdateSchedule;

class AnyDiruSoftwareUpdateNotifier {
public:
    virtual void notifySoftwareUpdateDetected(int downloadType, unsigned softwareVersion, unsigned numberOfTexts,
                                              const DIRU_SoftwareUpdateMessageText* texts,
                                              unsigned numberOfSchedules,
                                              const DIRU_SoftwareUpdateSchedule* schedules) = 0;
    virtual void notifyDownloadError(int code) = 0;
    virtual ~AnyDiruSoftwareUpdateNotifier() {}
};

#endif
