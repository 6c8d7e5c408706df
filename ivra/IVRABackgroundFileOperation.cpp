/*
 * Copies or moves a file or folder tree on a worker thread while other threads poll or cancel it.
 * The facade holds one worker at a time and hands it the filter and the listener. For a folder the
 * worker first adds up the sizes, then creates folders and copies files chunk by chunk; a move
 * deletes each source file after its copy and the emptied folders last. Progress and result sit in
 * m_state under m_stateLock, and the cancel flag has its own lock. The first failure ends the run
 * and leaves finished files in place.
 */
#include "ivra/IVRABackgroundFileOperation.h"

#include "ivra/IVRADirectoryIterator.h"
#include "ivra/IVRAFileInformation.h"
#include "porting/system/zaz_filesystem.h"
#include "utilities/QuoltTracer.h"

#include <new>
#include <utility>
#include <vector>

namespace {
QuoltTracer s_tracer("ivra/backfileop", true);

// In kilobytes this is 4294966272, just below 2^32, so the count still fits the 32-bit totals.
const uint64_t kTooLargeCount = 4398045462528ull;  // 2^42 - 2^20 bytes copied of one file
}  // namespace

// ---- The worker ----

IVRABackgroundFileOperationImpl::IVRABackgroundFileOperationImpl(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, bool move,
                                                                 AnyIVRAFileFilter* filter, AnyIVRABackgroundFileOperationListener* listener)
    : m_filter(filter), m_listener(listener), m_source(source), m_destinationFolder(destinationFolder), m_move(move) {}

IVRABackgroundFileOperationImpl::~IVRABackgroundFileOperationImpl() {
    // Must come first: it waits for the thread, which uses the listener, the filter and the buffer
    // until it ends.
    cancel();
    delete m_listener;
    delete m_filter;
    delete[] m_buffer;
}

bool IVRABackgroundFileOperationImpl::start() {
    if (!m_stateLock.initialise() || !m_cancelLock.initialise()) return false;
    // Set before the thread starts; afterwards it could overwrite the final state of a worker that
    // finished quickly.
    setState(IVRAFileOperationDetailedState::IN_PROGRESS);
    bool started = m_thread.initialise(this, THREAD_STACK, THREAD_PRIORITY, "FileCopy");
    if (!started) setState(IVRAFileOperationDetailedState::NO_OPERATION);
    return started;
}

bool IVRABackgroundFileOperationImpl::cancel() {
    // The destructor also gets here when start() was never called or its locks failed, and then
    // there is no thread to stop.
    if (!m_cancelLock.isInitialised()) return false;
    {
        // The lock is released before the wait below, because the worker needs it in isCancelled()
        // to see the flag.
        ZidadMutexLock hold(m_cancelLock);
        m_cancelled = true;
    }
    if (!m_thread.isStarted()) return false;
    // Blocks until the worker has ended, so this is not a call for a listener callback, which runs
    // on the worker itself.
    m_thread.waitForExit();
    return true;
}

bool IVRABackgroundFileOperationImpl::isCancelled() {
    ZidadMutexLock hold(m_cancelLock);
    return m_cancelled;
}

int IVRABackgroundFileOperationImpl::getState() {
    // Without the lock no worker was ever started, so the plain read has no rival.
    if (!m_stateLock.isInitialised()) return m_state.state;
    ZidadMutexLock hold(m_stateLock);
    return m_state.state;
}

void IVRABackgroundFileOperationImpl::getDetailedState(IVRAFileOperationDetailedState& out) {
    if (!m_stateLock.isInitialised()) {
        out = m_state;
        return;
    }
    ZidadMutexLock hold(m_stateLock);
    out = m_state;
    // Asks for one more progress() call. report() clears the flag when it sends, so a listener
    // that does not read the state is not called again.
    m_report = true;
}

int IVRABackgroundFileOperationImpl::fractionToPercent(unsigned done, unsigned total) {
    if (total == 0) return 0;
    if (done >= total) return 100;
    // Below this bound the product fits 32 bits: 42949671 * 100 = 4294967100, under 2^32. Larger
    // totals are divided first: 50000000 of 100000000 gives 50000000 / 1000000 = 50.
    if (total < 42949672u) return static_cast<int>(done * 100u / total);
    unsigned percent = done / (total / 100u);
    return percent > 100u ? 100 : static_cast<int>(percent);
}

void IVRABackgroundFileOperationImpl::setState(int state) {
    ZidadMutexLock hold(m_stateLock);
    m_state.state = state;
}

// Records the state with the paths concerned and returns false, so that callers can end with
// "return fail(...)".
bool IVRABackgroundFileOperationImpl::fail(int state, const IVRAFilePath& source, const IVRAFilePath& destination) {
    ZidadMutexLock hold(m_stateLock);
    m_state.state = state;
    m_state.sourcePath = source;
    m_state.destinationPath = destination;
    trace_output(&s_tracer, 3, 1, 0, trace_string("state %d at \"%s\" -> \"%s\"\n", state, source.getRawPath(), destination.getRawPath()));
    return false;
}

bool IVRABackgroundFileOperationImpl::failSpace(const IVRAFilePath& source, const IVRAFilePath& destination, uint32_t required, uint32_t freeKb) {
    {
        // The figures go in before the state, so a reader who sees NOT_ENOUGH_SPACE finds them
        // filled. The lock is released first because fail() takes it itself.
        ZidadMutexLock hold(m_stateLock);
        m_state.requiredKb = required;
        m_state.freeKb = freeKb;
    }
    return fail(IVRAFileOperationDetailedState::NOT_ENOUGH_SPACE, source, destination);
}

void IVRABackgroundFileOperationImpl::report(int percent, const IVRAFilePath* source, const IVRAFilePath* destination) {
    bool send = false;
    {
        ZidadMutexLock hold(m_stateLock);
        // The two paths come as a pair: a null source means that only the percentage is updated.
        if (source != nullptr) {
            m_state.sourcePath = *source;
            m_state.destinationPath = *destination;
            m_state.filesDone = m_completed;
        }
        m_state.percentDone = percent;
        send = m_report;
        m_report = false;
    }
    // Called after the lock is released, since the listener may well answer with
    // getDetailedState(), which takes it.
    if (send && m_listener != nullptr) m_listener->progress();
}

bool IVRABackgroundFileOperationImpl::included(const IVRAFilePath& path, const UString& name) {
    return m_filter == nullptr || m_filter->isIncluded(path, name);
}

void IVRABackgroundFileOperationImpl::threadMain() {
    // On false the state has already been set by fail(). On success 100 is written outright,
    // because a job with a total of 0 would otherwise end at 0 percent.
    if (doCopyOrMove()) {
        ZidadMutexLock hold(m_stateLock);
        m_state.filesDone = m_completed;
        m_state.state = IVRAFileOperationDetailedState::COMPLETED;
        m_state.percentDone = 100;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s of \"%s\" ended: %d files\n", m_move ? "move" : "copy", m_source.getRawPath(), m_completed));
    // Reached after success, failure and cancellation alike, when the final state can already be
    // read.
    if (m_listener != nullptr) m_listener->finished();
}

bool IVRABackgroundFileOperationImpl::doCopyOrMove() {
    // The copy keeps the source's own name inside the destination folder.
    IVRAFilePath destination(m_destinationFolder, m_source.getRawFilename());
    IVRAFileInformation information;
    if (m_source.getInformation(information) != IVRAFilePath::SUCCESS)
        return fail(IVRAFileOperationDetailedState::SOURCE_UNAVAILABLE, m_source, m_destinationFolder);
    if (m_buffer == nullptr) {
        m_buffer = new (std::nothrow) unsigned char[BUFFER_SIZE];
        if (m_buffer == nullptr) return fail(IVRAFileOperationDetailedState::OUT_OF_MEMORY, m_source, destination);
        m_bufferSize = BUFFER_SIZE;
    }
    if (destination.isEmpty()) return fail(IVRAFileOperationDetailedState::WRITE_ERROR, m_source, destination);
    if (information.isDirectory()) {
        // The size pass has to come first, as percentages and space figures are measured against
        // m_totalKb.
        if (!getDirectorySize(m_source) || !copyOrMoveDirectory(m_source, destination)) return false;
        return !m_move || deleteEmptyDirectories(m_source);
    }
    if (information.size() >= TOO_LARGE_BYTES) return fail(IVRAFileOperationDetailedState::READ_ERROR, m_source, destination);
    m_totalKb = toKb(information.size());
    return copyOrMoveFile(m_source, destination);
}

bool IVRABackgroundFileOperationImpl::getDirectorySize(const IVRAFilePath& top) {
    // A list of folders still to visit takes the place of recursion, so deep trees do not use up
    // the thread's stack.
    std::vector<IVRAFilePath> folders{top};
    while (!folders.empty()) {
        if (isCancelled()) return fail(IVRAFileOperationDetailedState::CANCELLED, m_state.sourcePath, m_state.destinationPath);
        IVRAFilePath folder = folders.back();
        folders.pop_back();
        IVRADirectoryIterator entries(folder);
        for (; entries.isValid(); entries.next()) {
            if (isCancelled()) return fail(IVRAFileOperationDetailedState::CANCELLED, m_state.sourcePath, m_state.destinationPath);
            if (entries.info().isDirectory()) {
                folders.push_back(entries.path());
            } else if (included(entries.path(), entries.info().name())) {
                if (entries.info().size() >= TOO_LARGE_BYTES) return fail(IVRAFileOperationDetailedState::READ_ERROR, folder, folder);
                uint64_t total = uint64_t(m_totalKb) + toKb(entries.info().size());
                // Held at the 32-bit maximum instead of wrapping round to a small total.
                m_totalKb = total > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(total);
            }
        }
        if (entries.isError()) return fail(IVRAFileOperationDetailedState::READ_ERROR, folder, folder);
    }
    return true;
}

bool IVRABackgroundFileOperationImpl::copyOrMoveDirectory(const IVRAFilePath& source, const IVRAFilePath& destination) {
    // Source folders with their targets. Subfolders are added only after their parent's target
    // exists, so each folder can be created in one step.
    std::vector<std::pair<IVRAFilePath, IVRAFilePath>> pairs{{source, destination}};
    while (!pairs.empty()) {
        if (isCancelled()) return fail(IVRAFileOperationDetailedState::CANCELLED, m_state.sourcePath, m_state.destinationPath);
        std::pair<IVRAFilePath, IVRAFilePath> pair = pairs.back();
        pairs.pop_back();
        int made = pair.second.createDirectory();
        // Reports what is left of the whole job: 5000 KB in total with 1200 done gives 3800. It is
        // at least 1, so the figure is never zero.
        if (made == IVRAFilePath::DISK_FULL)
            return failSpace(pair.first, pair.second, m_doneKb < m_totalKb ? m_totalKb - m_doneKb : 1, pair.second.getFreeSpaceOnPartition());
        // An existing folder is accepted, and the copy then merges into it.
        if (made != IVRAFilePath::SUCCESS && made != IVRAFilePath::ALREADY_EXISTS)
            return fail(IVRAFileOperationDetailedState::WRITE_ERROR, pair.first, pair.second);
        IVRADirectoryIterator entries(pair.first);
        for (; entries.isValid(); entries.next()) {
            if (isCancelled()) return fail(IVRAFileOperationDetailedState::CANCELLED, m_state.sourcePath, m_state.destinationPath);
            std::string name = entries.info().name().charArray();
            IVRAFilePath target(pair.second, name.c_str());
            if (target.isEmpty()) return fail(IVRAFileOperationDetailedState::WRITE_ERROR, entries.path(), pair.second);
            if (entries.info().isDirectory()) {
                pairs.emplace_back(entries.path(), target);
            } else if (included(entries.path(), entries.info().name())) {
                if (!copyOrMoveFile(entries.path(), target)) return false;
            } else {
                // The excluded file stays in the source, so a move must later accept that its
                // folder is not empty.
                m_skipped = true;
            }
        }
        if (entries.isError()) return fail(IVRAFileOperationDetailedState::READ_ERROR, pair.first, pair.second);
    }
    return true;
}

bool IVRABackgroundFileOperationImpl::copyOrMoveFile(const IVRAFilePath& source, const IVRAFilePath& destination) {
    report(fractionToPercent(m_doneKb, m_totalKb), &source, &destination);
    if (isCancelled()) return fail(IVRAFileOperationDetailedState::CANCELLED, source, destination);

    // Added to the free space below, because opening the target with truncation gives up the old
    // content.
    uint64_t existing = destination.getSize();  // 0 for a missing file or a folder
    if (existing >= TOO_LARGE_BYTES) return fail(IVRAFileOperationDetailedState::WRITE_ERROR, source, destination);
    uint64_t size = source.getSize();
    if (size >= TOO_LARGE_BYTES) return fail(IVRAFileOperationDetailedState::READ_ERROR, source, destination);

    uint32_t need = toKb(size);
    uint32_t required = need;
    // The report names the rest of the job, although only this file has to fit: with 5000 in
    // total, 1200 done and a 300 KB file, required is 3800.
    if (m_doneKb < m_totalKb && m_totalKb - m_doneKb > need) required = m_totalKb - m_doneKb;
    uint64_t freeSum = freeKb(destination, false) + toKb(existing);
    // The running figure may be out of date, so the partition is asked again before the file is
    // turned down.
    if (freeSum < need) freeSum = freeKb(destination, true) + toKb(existing);
    // From here on the name means this local value and hides the freeKb() method.
    uint32_t freeKb = freeSum > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(freeSum);
    if (freeKb < need) return failSpace(source, destination, required, freeKb);
    // A disk-full report later in this file always shows more needed than free.
    uint32_t laterRequired = freeKb < required ? required : (freeKb == 0xFFFFFFFFu ? freeKb : freeKb + 1);

    ZAZ_FsHandle in = nullptr, out = nullptr;
    if (ZAZ_FsOpenFile(source.getRawPath(), ZAZ_FS_OPEN_READ, &in) != ZAZ_FS_OK) return fail(IVRAFileOperationDetailedState::READ_ERROR, source, destination);
    ZAZ_FsError opened = ZAZ_FsOpenFile(destination.getRawPath(), ZAZ_FS_OPEN_TRUNCATE, &out);
    if (opened != ZAZ_FS_OK) {
        ZAZ_FsCloseFile(in);
        if (opened == ZAZ_FS_DISK_FULL) return failSpace(source, destination, laterRequired, freeKb);
        return fail(IVRAFileOperationDetailedState::WRITE_ERROR, source, destination);
    }
    // Closes both files before deleting the partial target; the source is still complete at this
    // point, even in a move.
    auto abandon = [&] {
        ZAZ_FsCloseFile(in);
        ZAZ_FsCloseFile(out);
        destination.deleteFile();
    };

    uint64_t count = 0;
    int lastPercent = -1;
    for (;;) {
        uint32_t got = 0;
        ZAZ_FsError read = ZAZ_FsRead(in, m_buffer, m_bufferSize, &got);
        // End of file is not an error here and may come together with a last piece of data, which
        // is still written below.
        if (read != ZAZ_FS_OK && read != ZAZ_FS_END_OF_FILE) {
            abandon();
            return fail(IVRAFileOperationDetailedState::READ_ERROR, source, destination);
        }
        if (read == ZAZ_FS_END_OF_FILE && got == 0) break;
        uint32_t written = 0;
        ZAZ_FsError write = ZAZ_FsWrite(out, m_buffer, got, &written);
        // A short write counts as a failure even when the call itself reports success.
        if (write != ZAZ_FS_OK || written != got) {
            abandon();
            if (write == ZAZ_FS_DISK_FULL) return failSpace(source, destination, laterRequired, freeKb);
            return fail(IVRAFileOperationDetailedState::WRITE_ERROR, source, destination);
        }
        // Checked once per chunk, so cancel() waits for the chunk in hand and not for the whole
        // file.
        if (isCancelled()) {
            abandon();
            return fail(IVRAFileOperationDetailedState::CANCELLED, source, destination);
        }
        count += got;
        // m_doneKb holds finished files only, and this file's bytes are added on top without
        // changing it until the copy is complete.
        uint64_t doneNow = uint64_t(m_doneKb) + count / 1024;
        int percent = fractionToPercent(doneNow > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned>(doneNow), m_totalKb);
        // Starting from -1, the first chunk always reports; after that only a changed percentage
        // does.
        if (percent != lastPercent) {
            lastPercent = percent;
            report(percent, nullptr, nullptr);
        }
        // A partly filled buffer is taken as the end, which saves a further read. A file that
        // exactly fills its last buffer may need one more, and that empty read ends the loop
        // above.
        if (read == ZAZ_FS_END_OF_FILE || got < m_bufferSize) break;
    }
    ZAZ_FsCloseFile(in);
    ZAZ_FsError closed = ZAZ_FsCloseFile(out);
    // Closing can still bring a write error to light, so it is checked before a move deletes the
    // source.
    if (closed != ZAZ_FS_OK) {
        destination.deleteFile();
        if (closed == ZAZ_FS_DISK_FULL) return failSpace(source, destination, laterRequired, freeKb);
        return fail(IVRAFileOperationDetailedState::WRITE_ERROR, source, destination);
    }
    if (count > kTooLargeCount) return fail(IVRAFileOperationDetailedState::WRITE_ERROR, source, destination);
    uint64_t done = uint64_t(m_doneKb) + toKb(count);
    m_doneKb = done > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(done);
    // Keeps the estimate current without asking the partition: 1000 KB free, 200 replaced and 300
    // written leaves 900.
    spend(toKb(count), toKb(existing));
    // If the deletion fails the run ends with the file in both places, and it is not counted as
    // completed.
    if (m_move && source.deleteFile() != IVRAFilePath::SUCCESS) return fail(IVRAFileOperationDetailedState::WRITE_ERROR, source, destination);
    // On the same partition the deleted source gives its space back, so later files of the move
    // can use it.
    if (m_move && source.getDrive() == destination.getDrive() && source.getPartition() == destination.getPartition()) spend(0, toKb(size));
    ++m_completed;
    return true;
}

uint64_t IVRABackgroundFileOperationImpl::freeKb(const IVRAFilePath& destination, bool afresh) {
    // The partition is queried on the first use or on demand; in between, spend() adjusts the
    // stored figure.
    if (afresh || !m_freeKnown) {
        m_freeKb = destination.getFreeSpaceOnPartition();
        m_freeKnown = true;
    }
    return m_freeKb;
}

void IVRABackgroundFileOperationImpl::spend(uint64_t usedKb, uint64_t releasedKb) {
    uint64_t free = m_freeKb + releasedKb;
    // Stops at 0, since the unsigned subtraction would otherwise wrap to a huge amount of free
    // space.
    m_freeKb = free > usedKb ? free - usedKb : 0;
}

bool IVRABackgroundFileOperationImpl::deleteEmptyDirectories(const IVRAFilePath& folder) {
    if (isCancelled()) return fail(IVRAFileOperationDetailedState::CANCELLED, m_state.sourcePath, m_state.destinationPath);
    {
        IVRADirectoryIterator entries(folder);
        // Collected first, so that no folder is deleted while its parent is still being listed.
        // The surrounding block also ends the iterator before this folder itself is deleted.
        std::vector<IVRAFilePath> subfolders;
        for (; entries.isValid(); entries.next())
            if (entries.info().isDirectory()) subfolders.push_back(entries.path());
        if (entries.isError()) return fail(IVRAFileOperationDetailedState::READ_ERROR, folder, folder);
        for (const IVRAFilePath& sub : subfolders)
            if (!deleteEmptyDirectories(sub)) return false;
    }
    if (isCancelled()) return fail(IVRAFileOperationDetailedState::CANCELLED, m_state.sourcePath, m_state.destinationPath);
    int deleted = folder.deleteDirectory();
    // A folder that is not empty passes only if the filter left some file behind; otherwise the
    // remaining content makes the move fail.
    if (deleted == IVRAFilePath::SUCCESS || (deleted == IVRAFilePath::NOT_EMPTY && m_skipped)) return true;
    return fail(IVRAFileOperationDetailedState::WRITE_ERROR, folder, folder);
}

// ---- The facade ----

IVRABackgroundFileOperation::~IVRABackgroundFileOperation() { delete m_impl; }

bool IVRABackgroundFileOperation::start(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, bool move, AnyIVRAFileFilter* filter,
                                        AnyIVRABackgroundFileOperationListener* listener) {
    // Cancels a running operation and waits for it to end before the new one begins.
    delete m_impl;
    m_impl = new (std::nothrow) IVRABackgroundFileOperationImpl(source, destinationFolder, move, filter, listener);
    if (m_impl == nullptr) {
        // The caller gives up both objects in every case: they are deleted here when there is no
        // worker, and by the worker's destructor otherwise, also after a failed start.
        delete filter;
        delete listener;
        return false;
    }
    if (m_impl->start()) return true;
    delete m_impl;
    m_impl = nullptr;
    return false;
}

bool IVRABackgroundFileOperation::startCopy(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRAFileFilter* filter,
                                            AnyIVRABackgroundFileOperationListener* listener) {
    return start(source, destinationFolder, false, filter, listener);
}

bool IVRABackgroundFileOperation::startMove(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRAFileFilter* filter,
                                            AnyIVRABackgroundFileOperationListener* listener) {
    return start(source, destinationFolder, true, filter, listener);
}

bool IVRABackgroundFileOperation::startCopy(const IVRAFilePath& source, const IVRAFilePath& destinationFolder,
                                            AnyIVRABackgroundFileOperationListener* listener) {
    return start(source, destinationFolder, false, new IVRANullFileFilter, listener);
}

bool IVRABackgroundFileOperation::startMove(const IVRAFilePath& source, const IVRAFilePath& destinationFolder,
                                            AnyIVRABackgroundFileOperationListener* listener) {
    return start(source, destinationFolder, true, new IVRANullFileFilter, listener);
}

// The worker object is kept after cancelling, so its last state can still be read until the next
// start.
bool IVRABackgroundFileOperation::cancel() { return m_impl != nullptr && m_impl->cancel(); }

int IVRABackgroundFileOperation::getState() { return m_impl != nullptr ? m_impl->getState() : 0; }

void IVRABackgroundFileOperation::getDetailedState(IVRAFileOperationDetailedState& out) {
    if (m_impl != nullptr)
        m_impl->getDetailedState(out);
    else
        out = IVRAFileOperationDetailedState();
}
