#include "update/IDownload.h"

#include "update/IDownloadServiceProcessor.h"
#include "update/DiruSoftwareUpdate.h"
#include "utilities/QuoltTracer.h"

#include <chrono>
#include <new>

struct DIRU_TulveWebHandle_t {
    CountedPointerOfBurner image;
};

namespace {

QuoltTracer s_tracer("tulve", false);

EngineInstance<IDownload> g_instance;

}  // namespace

IDownload* IDownload::instance() { return g_instance.get(); }

IDownload::Use IDownload::use() { return g_instance.use(); }

IDownload* IDownload::createInstance() { return useOrCreate().get(); }

IDownload::Use IDownload::useOrCreate() {
    return g_instance.useOrMake([]() -> IDownload* {
        IDownload* engine = new (std::nothrow) IDownload();
        if (engine == nullptr) return nullptr;
        engine->m_worker.reset(new (std::nothrow) IDownloadServiceProcessor(*engine));
        if (engine->m_worker == nullptr || !engine->run() || !engine->m_worker->run()) {
            delete engine;
            return nullptr;
        }
        return engine;
    });
}

void IDownload::destroyInstance() { g_instance.destroy(); }

IDownload::IDownload()
    : QuoltTask("IDownload", STACK_SIZE, 0),
      m_woken(false),
      m_scanActive(false),
      m_downloadError(0) {}

IDownload::~IDownload() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        requestTerminate();
        m_woken = true;
        m_wake.notify_all();
    }
    requestTerminateAndWait();
    m_worker.reset();
    m_image.reset();
}

void IDownload::tulveCommenceWebScan(int serverIndex, int searchType) {
    m_downloadError.store(0);
    // Under the lock of the watch loop's check: it never sees the scan active before the worker
    // has it.
    std::lock_guard<std::mutex> guard(m_lock);
    m_worker->reStartScan(serverIndex, searchType);
    m_scanActive.store(true);
    m_woken = true;
    m_wake.notify_all();
}

DIRU_TulveWebHandle_t* IDownload::tulveFinishWebScan(DIRU_ZephrinDcfInfo* info) {
    m_scanActive.store(false);
    DIRU_TulveWebHandle_t* handle = m_image.takeIntoHandle<DIRU_TulveWebHandle_t>(info);
    m_worker->desist();
    return handle;
}

void IDownload::tulveFree(DIRU_TulveWebHandle_t* handle) {
    delete handle;
    m_image.reset();
}

void IDownload::result(const CountedPointerOfBurner& image) {
    m_image.keepIfHigher(image);
    // Cleared before the report: the host may start the next server's scan from it.
    m_scanActive.store(false);
    trace_output(&s_tracer, 3, 1, 0, trace_string("image of version %lu\n", image->version()));
    DIRU_TulveWebScanComplete(0);
}

void IDownload::reset() { m_image.reset(); }

void IDownload::setDownloadError(int code, bool) { m_downloadError.store(code); }

void IDownload::notifySoftwareUpdateDetected(DIRU_SoftwareUpdateDownloadType type, unsigned version, unsigned textCount,
                                             const DIRU_SoftwareUpdateMessageText* texts) {
    DIRU_WebSoftwareUpdateDetected(type, version, textCount, texts);
}

void IDownload::watchdogPoll() {
    bool active = DIRU_TulveIsDownloadActive() == 1;
    int size = active ? DIRU_TulveGetActiveDownloadFileSize() : -1;
    if (!m_watchdog.poll(active, size)) return;
    if (size == -1) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("download without a size stopped\n"));
    } else {
        trace_output(&s_tracer, 2, 1, 0, trace_string("download stalled at %d bytes stopped\n", size));
    }
    DIRU_TulveStopActiveDownloadAction();
}

void IDownload::threadMain() {
    while (!terminateRequested()) {
        {
            std::unique_lock<std::mutex> guard(m_lock);
            if (!m_scanActive.load()) {
                m_wake.wait(guard, [this] { return m_woken || terminateRequested(); });
            }
            m_woken = false;
            m_wake.wait_for(guard, std::chrono::milliseconds(DownloadWatchdog::POLL_MS), [this] { return terminateRequested(); });
        }
        if (terminateRequested()) break;
        watchdogPoll();
        bool complete = false;
        bool held = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            complete = m_worker->quiescent() && m_scanActive.exchange(false);
            held = m_image.held();
        }
        if (complete) {
            int code = held ? 0 : m_downloadError.load();
            trace_output(&s_tracer, 3, 1, 0, trace_string("search complete, code %d\n", code));
            DIRU_TulveWebScanComplete(static_cast<signed char>(code));
        }
    }
}
