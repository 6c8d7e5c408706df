// ReaderBatches: a media file reader for a benchmark (the standard file types, its wait before
// each entry set to 0) and its consumer: each batch the reader hands on is given to take() on the
// reader's event and the buffer handed back; wait() returns at the end of the walk.
#ifndef BENCH_READERBATCHES_H
#define BENCH_READERBATCHES_H

#include "ivra/AnyMediaFileReaderEventsObserver.h"
#include "ivra/CoreDirectoryListEntry.h"
#include "media/CoreFileTypeHelper.h"
#include "media/MediaFileReader.h"
#include "porting/system/zaz_filesystem.h"

#include <condition_variable>
#include <functional>
#include <mutex>

class ReaderBatches : public AnyMediaFileReaderEventsObserver {
public:
    ~ReaderBatches() override { reader.detach(*this); }
    // False when the reader's thread could not be made.
    bool start() {
        zaz_fs_set_initialised(true);
        reader.setListingWait(0);
        if (!reader.initialise()) return false;
        types.addStandardTypes();
        reader.setFileTypeHelper(&types);
        return reader.attach(*this);
    }
    void mediaFileReadProgressEvent() override {
        int count = 0;
        CoreDirectoryListEntry* entries = reader.getBuffer(count);
        if (take) take(entries, entries != nullptr ? count : 0);
        reader.fileReadFromBufferCompleted();
    }
    void mediaFileReadCompletedEvent() override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_done = true;
        m_changed.notify_all();
    }
    void mediaFileReadStopCompletedEvent() override {}
    void wait() {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_done; });
        m_done = false;
    }
    // Called on the reader's thread with each batch.
    std::function<void(CoreDirectoryListEntry* entries, int count)> take;
    CoreFileTypeHelper types;
    MediaFileReader reader;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_done = false;
};

#endif
