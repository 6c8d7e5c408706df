// AnyScanListener: what a listener of ScanPublisher receives. Scan progress: a channel started
// and finished, the scan aborted, finished or failed.
#ifndef IVRA_PUBLISHERS_ANYSCANLISTENER_H
#define IVRA_PUBLISHERS_ANYSCANLISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyScanListener {
public:
    virtual ~AnyScanListener() {}
    virtual void scanChannelStarted(const RFChannelDetails& details) = 0;
    virtual void scanChannelFinished(const ChannelServices& services, bool finished) = 0;
    virtual void scanAborted() = 0;
    virtual void scanFinished() = 0;
    virtual void scanFailed() = 0;
};

#endif
