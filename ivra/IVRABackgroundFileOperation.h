// Background copy and move of a file or a whole folder tree between drives, on a worker thread
// "FileCopy" of its own, so that the UI goes on while it runs.
//
// The work is measured in kilobytes (a byte size rounded up); files are copied in blocks of 8192
// bytes through the porting layer's file calls; the free space of the destination is checked
// before each file (an existing destination file counts as free, it is overwritten) against a
// running count: the drive is asked once per operation, and again only when the count falls
// short (a drive's answer can cost a walk of its files); the
// operation can be cancelled at any block and ends in one final state (the table below), which
// the caller turns into a message. A move is a copy that deletes each copied source file, and at
// the end the emptied source folders; it never renames. Files that the filter excludes are not
// counted, copied or deleted: after a move they and their folders stay at the source.
//
// Progress reaches the listener on the worker thread: at the start of each file and whenever the
// whole percent of the current file changes, but only while the report flag is set; each report
// clears it and each getDetailedState() sets it again, so a reader gets at most one report until
// it has read the state. finished() comes exactly once per started operation, also after a
// cancellation. The worker never holds its state lock while it calls the listener.
#ifndef IVRA_IVRABACKGROUNDFILEOPERATION_H
#define IVRA_IVRABACKGROUNDFILEOPERATION_H

#include "ivra/AnyIVRAFileFilter.h"
#include "ivra/IVRAFilePath.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <cstdint>

// The final state of a background copy or move.
struct IVRAFileOperationDetailedState {
    enum State {
        NO_OPERATION = 0,
        IN_PROGRESS = 1,
        COMPLETED = 2,
        CANCELLED = 3,
        SOURCE_UNAVAILABLE = 4,  // the source's file information cannot be read
        NOT_ENOUGH_SPACE = 5,    // the destination is too small or reported disk full
        READ_ERROR = 6,          // a source too large, unreadable, or a listing failed
        WRITE_ERROR = 7,         // a destination not created or written, a moved source not deleted
        OUT_OF_MEMORY = 8        // the copy buffer could not be had
    };
    int32_t state = NO_OPERATION;
    // The file or folder being worked on when the state was last set, and its destination.
    IVRAFilePath sourcePath;
    IVRAFilePath destinationPath;
    int32_t filesDone = 0;
    int32_t percentDone = 0;
    // With state 5 only: the kilobytes needed on the destination and those found free there.
    uint32_t requiredKb = 0;
    uint32_t freeKb = 0;
};

// The worker's reports; both are called on the worker thread.
class AnyIVRABackgroundFileOperationListener {
public:
    virtual ~AnyIVRABackgroundFileOperationListener() {}
    virtual void progress() = 0;
    virtual void finished() = 0;
};

class IVRABackgroundFileOperationImpl : public ZidadThreadTarget {
public:
    enum : unsigned { BUFFER_SIZE = 8192, THREAD_STACK = 8192 };
    enum : int { THREAD_PRIORITY = 2 };

    // Takes the filter and the listener (both may be null: every file included, nobody told).
    IVRABackgroundFileOperationImpl(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, bool move, AnyIVRAFileFilter* filter,
                                    AnyIVRABackgroundFileOperationListener* listener);
    // Cancels and waits for the worker, then deletes the listener, the filter and the buffer.
    virtual ~IVRABackgroundFileOperationImpl();

    // Sets the state to 1 and starts the worker; false when it could not start.
    bool start();
    // Asks the worker to stop at its next check point and waits until it has ended.
    bool cancel();
    int getState();
    // Copies the record and re-arms the next progress report.
    void getDetailedState(IVRAFileOperationDetailedState& out);
    bool isCancelled();

    // done of total as a whole percent, 0 to 100, without overflow for any 32-bit total.
    static int fractionToPercent(unsigned done, unsigned total);
    // Byte size -> kilobytes rounded up; sizes from this many bytes on are too large.
    static const uint64_t TOO_LARGE_BYTES = 4398046509058ull;
    static uint32_t toKb(uint64_t bytes) { return static_cast<uint32_t>((bytes + 1023) / 1024); }

    void threadMain() override;

private:
    IVRABackgroundFileOperationImpl(const IVRABackgroundFileOperationImpl&) = delete;
    IVRABackgroundFileOperationImpl& operator=(const IVRABackgroundFileOperationImpl&) = delete;

    bool doCopyOrMove();
    bool getDirectorySize(const IVRAFilePath& folder);
    bool copyOrMoveDirectory(const IVRAFilePath& source, const IVRAFilePath& destination);
    bool copyOrMoveFile(const IVRAFilePath& source, const IVRAFilePath& destination);
    bool deleteEmptyDirectories(const IVRAFilePath& folder);
    bool included(const IVRAFilePath& path, const UString& name);
    // The destination partition's free kilobytes by the running count (asked of the drive the
    // first time, or afresh); after a file, spend() takes what it used and gives back what it
    // replaced or, for a move on the same partition, what its deleted source held.
    uint64_t freeKb(const IVRAFilePath& destination, bool afresh);
    void spend(uint64_t usedKb, uint64_t releasedKb);
    // Sets a final state with its paths under the state lock; always false (the caller fails).
    bool fail(int state, const IVRAFilePath& source, const IVRAFilePath& destination);
    bool failSpace(const IVRAFilePath& source, const IVRAFilePath& destination, uint32_t required, uint32_t freeKb);
    void setState(int state);
    // Stores the percent (and, at a file's start, the paths and count); reports when armed.
    void report(int percent, const IVRAFilePath* source, const IVRAFilePath* destination);

    IVRAFileOperationDetailedState m_state;
    ZidadMutex m_stateLock;
    bool m_report = true;
    ZidadMutex m_cancelLock;
    bool m_cancelled = false;
    ZidadThread m_thread;
    AnyIVRAFileFilter* m_filter;
    AnyIVRABackgroundFileOperationListener* m_listener;
    bool m_skipped = false;
    uint32_t m_totalKb = 0;
    uint32_t m_doneKb = 0;
    bool m_freeKnown = false;
    uint64_t m_freeKb = 0;
    int32_t m_completed = 0;
    unsigned char* m_buffer = nullptr;
    unsigned m_bufferSize = 0;
    IVRAFilePath m_source;
    IVRAFilePath m_destinationFolder;
    bool m_move;
};

class IVRABackgroundFileOperation {
public:
    IVRABackgroundFileOperation() {}
    ~IVRABackgroundFileOperation();

    // Ends any earlier operation (cancelled and waited for), then starts this one. Filter and
    // listener belong to the operation in every case; false when it could not start.
    bool startCopy(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRAFileFilter* filter,
                   AnyIVRABackgroundFileOperationListener* listener);
    bool startMove(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRAFileFilter* filter,
                   AnyIVRABackgroundFileOperationListener* listener);
    // The same with every file included.
    bool startCopy(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRABackgroundFileOperationListener* listener);
    bool startMove(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRABackgroundFileOperationListener* listener);

    bool cancel();
    // Whether a cancellation was asked for (also while cancel() still waits).
    bool isCancelled() { return m_impl != nullptr && m_impl->isCancelled(); }
    // 0 (no operation) without one.
    int getState();
    // A default record (state 0) without an operation.
    void getDetailedState(IVRAFileOperationDetailedState& out);

private:
    IVRABackgroundFileOperation(const IVRABackgroundFileOperation&) = delete;
    IVRABackgroundFileOperation& operator=(const IVRABackgroundFileOperation&) = delete;

    bool start(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, bool move, AnyIVRAFileFilter* filter,
               AnyIVRABackgroundFileOperationListener* listener);

    IVRABackgroundFileOperationImpl* m_impl = nullptr;
};

#endif
