// AnyIDownloadReporter: how the internet DCF processor reports to its download engine: the
// download error of a failed step, and the texts of an update it found.
#ifndef UPDATE_ANYIDOWNLOADREPORTER_H
#define UPDATE_ANYIDOWNLOADREPORTER_H

#include "update/DiruSoftwareUpdate.h"

class AnyIDownloadReporter {
public:
    virtual ~AnyIDownloadReporter() {}
    virtual void setDownloadError(int code, bool flag) = 0;
    virtual void notifySoftwareUpdateDetected(DIRU_SoftwareUpdateDownloadType type, unsigned version, unsigned textCount,
                                              const DIRU_SoftwareUpdateMessageText* texts) = 0;
};

#endif
