// AnyMediaFileReader: lists a folder tree of the porting layer's file system for the media
// browser on its own thread, in batches that the consumer takes one at a time.
#ifndef IVRA_ANYMEDIAFILEREADER_H
#define IVRA_ANYMEDIAFILEREADER_H

#include "ivra/MediaFileType.h"
#include "utilities/UString.h"

class AnyImageInterface;
class AnyMediaFileReaderEventsObserver;
class AnyMediaPlayerInterface;
class AnyMessage;
class CoreFileTypeHelper;
struct CoreDirectoryListEntry;

class AnyMediaFileReader {
public:
    virtual ~AnyMediaFileReader() {}
    // Creates the queue, the hand-off semaphore and the thread "MediaFileReader".
    virtual bool initialise() = 0;
    // Fills the first empty of the two observer slots; false when both are taken.
    virtual bool attach(AnyMediaFileReaderEventsObserver& observer) = 0;
    virtual bool detach(AnyMediaFileReaderEventsObserver& observer) = 0;
    // Not owned; null types every file as unknown.
    virtual void setFileTypeHelper(CoreFileTypeHelper* helper) = 0;
    // Entries per query, -1 for no limit.
    virtual void setMaxFileCount(int count) = 0;
    // Entries per batch; taken only while idle and when at least 2.
    virtual void setFileInformCount(int count) = 0;
    // Starts listing the folder osPath (drive form, "0,b:/music"), shown as path.
    virtual bool startQuery(UString path, const char* osPath, bool recursive, MediaFileType kind, AnyImageInterface* image, int characterTable,
                            AnyMediaPlayerInterface* player) = 0;
    // Ends the query (releasing a reader that waits for its consumer); with acknowledge the
    // observers hear mediaFileReadStopCompletedEvent. False when the queue refuses the request.
    virtual bool stopQuery(bool acknowledge) = 0;
    // The hand-off buffer's first entry and, in count, the size of the last batch.
    virtual CoreDirectoryListEntry* getBuffer(int& count) = 0;
    // The consumer has finished with the hand-off buffer.
    virtual void fileReadFromBufferCompleted() = 0;
    // Queues a message without waiting; false when the queue refuses it (the caller keeps it).
    virtual bool postMessage(AnyMessage* message) = 0;
};

#endif
