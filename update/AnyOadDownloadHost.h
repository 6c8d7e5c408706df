// AnyOadDownloadHost: where the over-air download engine reports: the end of the search on the
// current transport stream (0 an image is held, else the last download error), an update
// announced on the scanned source, and the DVB service that carries a download.
#ifndef UPDATE_ANYOADDOWNLOADHOST_H
#define UPDATE_ANYOADDOWNLOADHOST_H

struct DIRU_DVBService;
struct DIRU_SoftwareUpdateMessageText;
struct DIRU_SoftwareUpdateSchedule;

class AnyOadDownloadHost {
public:
    virtual ~AnyOadDownloadHost() {}
    virtual void tsSearchComplete(signed char code) = 0;
    virtual void softwareUpdateDetected(int sourceId, int downloadType, unsigned version, unsigned textCount,
                                        const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                        const DIRU_SoftwareUpdateSchedule* schedules) = 0;
    virtual void preferredDvbServiceForDownload(const DIRU_DVBService& service) = 0;
};

#endif
