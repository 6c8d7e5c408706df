// ScanPublisher: scan progress: a channel started and finished, the scan aborted, finished or
// failed.
#ifndef IVRA_PUBLISHERS_SCANPUBLISHER_H
#define IVRA_PUBLISHERS_SCANPUBLISHER_H

#include "ivra/publishers/AnyScanPublisher.h"
#include "ivra/publishers/AnyScanListener.h"
#include "ivra/publishers/PublisherOf.h"

class ScanPublisher : public PublisherOf<AnyScanPublisher, AnyScanListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void scanChannelStarted(const RFChannelDetails& details);
    void scanChannelFinished(const ChannelServices& services, bool finished);
    void scanAborted();
    void scanFinished();
    void scanFailed();
};

#endif
