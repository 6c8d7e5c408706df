// MediaFileInformationPublisher: the progress of a media file query, passed on from the media
// file reader's events on the reader's thread.
#ifndef IVRA_PUBLISHERS_MEDIAFILEINFORMATIONPUBLISHER_H
#define IVRA_PUBLISHERS_MEDIAFILEINFORMATIONPUBLISHER_H

#include "ivra/publishers/AnyMediaFileInformationObserver.h"
#include "ivra/publishers/AnyMediaFileInformationPublisher.h"
#include "ivra/publishers/PublisherOf.h"

class MediaFileInformationPublisher : public PublisherOf<AnyMediaFileInformationPublisher, AnyMediaFileInformationObserver> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void mediaFileReadProgress();
    void mediaFileReadCompleted();
    void mediaFileReadStopCompleted();
};

#endif
