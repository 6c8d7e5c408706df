// AnyMediaFileReaderEventsObserver: hears the media file reader's progress on the reader's thread.
#ifndef IVRA_ANYMEDIAFILEREADEREVENTSOBSERVER_H
#define IVRA_ANYMEDIAFILEREADEREVENTSOBSERVER_H

class AnyMediaFileReaderEventsObserver {
public:
    // A batch waits in the hand-off buffer (getBuffer, then fileReadFromBufferCompleted).
    virtual void mediaFileReadProgressEvent() = 0;
    // The walk has ended; its last batch (possibly empty) was handed off before.
    virtual void mediaFileReadCompletedEvent() = 0;
    // An acknowledged stop has been carried out.
    virtual void mediaFileReadStopCompletedEvent() = 0;
    virtual ~AnyMediaFileReaderEventsObserver() {}
};

#endif
