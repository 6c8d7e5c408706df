// A streamed source (read forwards only, as data arrives) cached in a file on the recording
// drive: a thread copies the stream into the cache file while readers read the file, waiting
// while the copy is behind.
#ifndef MEDIA_FRAMEWORK_ACTIVEFILECACHEDSOURCE_H
#define MEDIA_FRAMEWORK_ACTIVEFILECACHEDSOURCE_H

#include "media/framework/AnySource.h"
#include "porting/system/zaz_filesystem.h"
#include "utilities/UString.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadPointerQueue.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>

namespace Media {

class ActiveFileCachedSource : public ZidadThreadTarget, public AnySource {
public:
    enum { BUFFER_SIZE = 32768, WAIT_MS = 4000 };
    explicit ActiveFileCachedSource(AnySource* wrapped);
    ~ActiveFileCachedSource() override;
    bool open();
    // Hands the wrapped source back to the caller (a wrapper that did not open).
    void forgetWrapped() { m_wrapped = nullptr; }
    // The folder the cache file is made in; by default the recording drive's storage folder.
    static void setCacheFolder(const UString& folder);
    static UString cacheFileName();

    bool canRead(const char* filespec) override { return m_wrapped != nullptr && m_wrapped->canRead(filespec); }
    AnySource* clone(const char*) override { return nullptr; }
    uint32_t read(uint8_t* buffer, uint32_t length) override;
    bool tell(uint32_t& high, uint32_t& low) override;
    bool seek(uint32_t high, uint32_t low, int mode) override;
    bool size(uint32_t& high, uint32_t& low) override { return m_wrapped != nullptr && m_wrapped->size(high, low); }
    const char* mimeType() override { return m_wrapped != nullptr ? m_wrapped->mimeType() : nullptr; }
    const char* filespec() override { return m_wrapped != nullptr ? m_wrapped->filespec() : nullptr; }
    bool isStreamed() override { return m_wrapped != nullptr && m_wrapped->isStreamed(); }
    bool isCached() override { return true; }
    bool getCachedRange(CachedRange& range) override;
    AnyParser* embeddedParser() override { return m_wrapped != nullptr ? m_wrapped->embeddedParser() : nullptr; }
    int getSourceType() override { return 0; }
    void threadMain() override;
    bool isCopying() const { return m_running; }

private:
    ActiveFileCachedSource(const ActiveFileCachedSource&) = delete;
    ActiveFileCachedSource& operator=(const ActiveFileCachedSource&) = delete;
    uint32_t readCache(uint8_t* buffer, uint32_t length);
    void stopCopy();
    void undoOpen();

    AnySource* m_wrapped;
    ZAZ_FsHandle m_write = nullptr;
    ZAZ_FsHandle m_read = nullptr;
    ZidadPointerQueue m_wake;
    ZidadMutex m_lock;
    ZidadMutex m_readLock;
    uint32_t m_pending = 0;
    uint8_t* m_buffer = nullptr;
    ZidadThread m_thread;
    std::atomic<bool> m_running{false};
    bool m_seekPending = false;
    int m_seekMode = 0;
    // The whole 64-bit offset: a cache file of 4 GiB and more is sought where asked.
    uint64_t m_seekOffset = 0;
};

}  // namespace Media

#endif
