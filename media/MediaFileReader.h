// MediaFileReader: lists a folder tree of the porting layer's file system (drive-form
// specifications such as "0,b:/music") for the media browser on its thread "MediaFileReader":
// one entry per accepted file or folder with its kind and size, and for pictures and audio files
// what the image interface and the tag reader tell of them. Entries reach the consumer in batches
// of the inform count through a hand-off buffer; the reader never runs more than one batch ahead.
//
// A sub-folder is walked where it is met, depth first, through a request the reader posts to its
// own queue. Paths are held whole: a folder or file whose specification would exceed 2051 bytes
// is left out (and counted), as are sub-folders deeper than 64 levels and folders that lead back
// into one being walked (a link loop). When the queue refuses a sub-folder request the walk ends
// with its completion event.
#ifndef MEDIA_MEDIAFILEREADER_H
#define MEDIA_MEDIAFILEREADER_H

#include "ivra/AnyMediaFileReader.h"
#include "ivra/CoreDirectoryListEntry.h"
#include "ivra/EXIFDetails.h"
#include "media/MplibWrapper.h"
#include "porting/system/zaz_filesystem.h"
#include "utilities/MessageQueue.h"
#include "utilities/UString.h"
#include "utilities/ZidadSemaphore.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class CoreAnyFileInfo;

class MediaFileReader : public ZidadThreadTarget, public AnyMediaFileReader {
public:
    enum { MAX_OS_PATH = 2051, MAX_DEPTH = 64 };
    enum FileReaderState { IDLE = 0, STARTING = 1, LISTING = 2, CLOSING = 3 };

    MediaFileReader();
    ~MediaFileReader() override;

    bool initialise() override;
    bool attach(AnyMediaFileReaderEventsObserver& observer) override;
    bool detach(AnyMediaFileReaderEventsObserver& observer) override;
    void setFileTypeHelper(CoreFileTypeHelper* helper) override { m_typeHelper = helper; }
    void setMaxFileCount(int count) override { m_maxFileCount = count; }
    void setFileInformCount(int count) override;
    // False for a missing or over-long specification, or when the queue refuses the request.
    bool startQuery(UString path, const char* osPath, bool recursive, MediaFileType kind, AnyImageInterface* image, int characterTable,
                    AnyMediaPlayerInterface* player) override;
    bool stopQuery(bool acknowledge) override;
    CoreDirectoryListEntry* getBuffer(int& count) override;
    void fileReadFromBufferCompleted() override;
    bool postMessage(AnyMessage* message) override;

    void threadMain() override;

    // The wait on the queue before each entry while listing (30 ms); benchmarks set it to 0 to
    // measure the listing itself.
    void setListingWait(int ms) { m_listingWaitMs = ms; }
    // Items left out of the walks so far because their path would be too long, their depth too
    // great or they lead back into the walk.
    unsigned overlongPathsLeftOut() const { return m_overlongLeftOut.load(); }
    unsigned foldersLeftOut() const { return m_foldersLeftOut.load(); }
    // Whether the reader's thread waits for its consumer to take the hand-off buffer.
    bool waitingForConsumer() const { return m_waitingForConsumer.load(); }

protected:
    // Posts a sub-folder request to the reader's own queue; false when the queue refuses it.
    virtual bool postToSelf(AnyMessage* message);

private:
    enum ItemResult { ITEM_DONE, ITEM_DESCENDED, ITEM_ENDED };
    struct FileStackData {
        ZAZ_FsFindHandle handle;
        UString path;
        UString osPath;
        uint64_t device;
        uint64_t inode;
    };

    MediaFileReader(const MediaFileReader&) = delete;
    MediaFileReader& operator=(const MediaFileReader&) = delete;

    void changeState(FileReaderState state);
    void startFolder(const AnyMessage* request);
    void listNext();
    void closeAll();
    bool maximumReached() const;
    ItemResult handleItem();
    bool ignoreFolder() const;
    // Descends into the current item's folder (done when it is left out instead; ended when the
    // walk had to end).
    ItemResult startQueryForDirectory();
    void resumeParent();
    void addItem(MediaFileType kind);
    void handOff();
    void announceCompletion();
    void clearResults();
    // The specification of a child of the current folder.
    UString childOsPath(const char* shortName, bool singleCharacterRule) const;
    static bool identify(const UString& osPath, uint64_t& device, uint64_t& inode);
    bool leadsBackIntoWalk(const UString& osPath) const;

    bool m_threadStarted;
    bool m_recursive;
    MediaFileType m_kind;
    ZidadThread m_thread;
    MessageQueue m_queue;
    AnyMediaFileReaderEventsObserver* m_observers[2];
    std::vector<CoreDirectoryListEntry> m_collect;
    std::vector<CoreDirectoryListEntry> m_handOff;  // with m_batchSize, under m_handOffLock
    std::mutex m_handOffLock;  // the consumer asks for the batch on its own thread
    std::vector<CoreAnyFileInfo*> m_fileInfos;
    std::atomic<FileReaderState> m_state;  // the reader's thread changes it; the setters read it
    std::vector<FileStackData*> m_stack;
    int m_timeoutMs;
    int m_listingWaitMs;
    int m_listed;
    int m_lastHandOff;
    int m_batchSize;
    int m_depth;
    ZidadSemaphore m_semaphore;
    ZAZ_FsStatBuffer m_find;
    ZAZ_FsFindHandle m_handle;
    UString m_osPath;
    UString m_path;
    uint64_t m_device;
    uint64_t m_inode;
    EXIFDetails m_exif;
    AnyImageInterface* m_image;
    int m_characterTable;
    AnyMediaPlayerInterface* m_player;
    CoreFileTypeHelper* m_typeHelper;
    std::atomic<bool> m_waitingForConsumer;
    // Stops posted and not yet taken: a hand-off does not wait for its consumer while one is coming.
    std::atomic<int> m_stopsPending;
    // The running walk (0 none) and the last number given to one: sub-folder requests of an ended
    // walk still in the queue are dropped.
    unsigned m_walk;
    unsigned m_walks;
    MplibWrapper m_mplib;
    UString m_recordingsFolder;
    UString m_internalDrive;
    int m_maxFileCount;
    int m_informCount;
    std::atomic<unsigned> m_overlongLeftOut;
    std::atomic<unsigned> m_foldersLeftOut;
};

#endif
