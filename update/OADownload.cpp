#include "update/OADownload.h"

#include "update/AnyOadDownloadHost.h"
#include "update/AnyOadDsmccEngine.h"
#include "update/DiruSoftwareUpdate.h"
#include "update/DownloadServiceProcessor.h"
#include "update/QuoltDsmccOadEngine.h"
#include "utilities/QuoltTracer.h"

#include <chrono>
#include <new>

// The host's handle of a found image: a counted reference that keeps the image.
struct DIRU_ZephrinOadHandle_t {
    CountedPointerOfBurner image;
};

namespace {

QuoltTracer s_tracer("oad", false);

EngineInstance<OADownload> g_instance;

// The receiver's host functions.
class DiruOadDownloadHost : public AnyOadDownloadHost {
public:
    void tsSearchComplete(signed char code) override { DIRU_ZephrinTSSearchComplete(code); }
    void softwareUpdateDetected(int sourceId, int downloadType, unsigned version, unsigned textCount,
                                const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                const DIRU_SoftwareUpdateSchedule* schedules) override {
        DIRU_SoftwareUpdateDetected(sourceId, downloadType, version, textCount, texts, scheduleCount, schedules);
    }
    void preferredDvbServiceForDownload(const DIRU_DVBService& service) override {
        DIRU_DVBService copy = service;
        DIRU_ZephrinPreferredDvbServiceForDownload(&copy);
    }
};

}  // namespace

OADownload* OADownload::instance() { return g_instance.get(); }

OADownload::Use OADownload::use() { return g_instance.use(); }

OADownload* OADownload::createInstance(QuoltDsmcc& dsmcc) { return useOrCreate(dsmcc).get(); }

OADownload::Use OADownload::useOrCreate(QuoltDsmcc& dsmcc) {
    return g_instance.useOrMake([&dsmcc]() -> OADownload* {
        std::unique_ptr<AnyOadDsmccEngine> adapter(new (std::nothrow) QuoltDsmccOadEngine(dsmcc));
        std::unique_ptr<AnyOadDownloadHost> host(new (std::nothrow) DiruOadDownloadHost);
        if (!adapter || !host) return nullptr;
        std::unique_ptr<OADownload> engine(new (std::nothrow) OADownload(*adapter, *host));
        if (!engine || !engine->m_worker) return nullptr;
        engine->m_ownedDsmcc = std::move(adapter);
        engine->m_ownedHost = std::move(host);
        if (!engine->start()) return nullptr;
        trace_output(&s_tracer, 3, 1, 0, trace_string("over-air download engine made\n"));
        return engine.release();
    });
}

void OADownload::destroyInstance() { g_instance.destroy(); }

OADownload::OADownload(AnyOadDsmccEngine& dsmcc, AnyOadDownloadHost& host)
    : QuoltTask("OADownload", STACK_SIZE, 0),
      m_dsmcc(dsmcc),
      m_host(host),
      m_woken(false),
      m_written(false),
      m_writtenVersion(0),
      m_scanActive(false),
      m_finishRequested(false),
      m_sourceId(0),
      m_downloadError(0),
      m_watchStepMs(WATCH_STEP_MS) {
    m_worker.reset(new (std::nothrow) DownloadServiceProcessor(dsmcc, *this));
}

OADownload::~OADownload() {
    requestTerminate();
    wake();
    requestTerminateAndWait();
    // The worker goes before the image: a DCF in progress is desisted and its thread ended.
    m_worker.reset();
    m_image.reset();
}

bool OADownload::start() { return m_worker != nullptr && run() && m_worker->run(); }

void OADownload::wake() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_woken = true;
    m_wake.notify_all();
}

bool OADownload::zephrinCommenceOadScan(int sourceId) {
    m_sourceId.store(sourceId);
    bool started = m_dsmcc.startOadScan(sourceId, this);
    trace_output(&s_tracer, 3, 1, 0, trace_string("scan on source %d %s\n", sourceId, started ? "started" : "refused"));
    return started;
}

bool OADownload::zephrinTSLocked() {
    if (!m_dsmcc.isDownloadInProgress()) return false;
    m_dsmcc.stopOadCaching();
    reset();
    m_downloadError.store(1);
    m_scanActive.store(true);
    wake();
    return m_dsmcc.startOadPmtScan();
}

void* OADownload::zephrinFinishOadScan(DIRU_ZephrinDcfInfo* info) {
    m_scanActive.store(false);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_finishRequested.store(true);
        m_wake.notify_all();
    }
    DIRU_ZephrinOadHandle_t* handle = m_image.takeIntoHandle<DIRU_ZephrinOadHandle_t>(info);
    m_worker->desist();
    // With an image the download session stays until the host frees the handle.
    if (handle == nullptr) m_dsmcc.stopOadScan();
    return handle;
}

void OADownload::zephrinFree(void* handle) {
    delete static_cast<DIRU_ZephrinOadHandle_t*>(handle);
    reset();
    m_dsmcc.stopOadScan();
}

void OADownload::result(const CountedPointerOfBurner& image) {
    if (image.isNull()) return;
    if (!m_image.keepIfHigher(image)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("image of version %lu not above the one held\n", image->version()));
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_writtenLock);
        if (!m_written || image->version() > m_writtenVersion) m_writtenVersion = image->version();
        m_written = true;
    }
    // Cleared before the report: the host may lock the next transport stream from it.
    m_scanActive.store(false);
    trace_output(&s_tracer, 3, 1, 0, trace_string("image of version %lu\n", image->version()));
    m_host.tsSearchComplete(0);
}

void OADownload::reset() { m_image.reset(); }

void OADownload::potentialService(unsigned bootPid, const std::vector<unsigned char>& pmt) {
    m_worker->PotentialService(this, bootPid, pmt);
}

void OADownload::downloadService(const DIRU_DVBService& service) { m_host.preferredDvbServiceForDownload(service); }

void OADownload::notifySoftwareUpdateDetected(int downloadType, unsigned version, unsigned textCount,
                                              const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                              const DIRU_SoftwareUpdateSchedule* schedules) {
    m_host.softwareUpdateDetected(m_sourceId.load(), downloadType, version, textCount, texts, scheduleCount, schedules);
}

void OADownload::notifyDownloadError(int code) { m_downloadError.store(code); }

void OADownload::setDownloadError(int code, bool) { m_downloadError.store(code); }

bool OADownload::isEnhancedCarousel() { return m_dsmcc.isEnhancedCarouselMounted(); }

bool OADownload::keptImageVersion(unsigned long& version) {
    std::lock_guard<std::mutex> guard(m_writtenLock);
    if (m_written) version = m_writtenVersion;
    return m_written;
}

void OADownload::threadMain() {
    std::unique_lock<std::mutex> guard(m_lock);
    while (!terminateRequested()) {
        if (!m_scanActive.load()) m_wake.wait(guard, [this] { return m_woken || terminateRequested(); });
        m_woken = false;
        m_finishRequested.store(false);
        // The watch period: a transport stream locked meanwhile starts it again.
        const auto period = std::chrono::milliseconds(uint64_t(m_watchStepMs.load()) * WATCH_STEPS);
        m_wake.wait_for(guard, period, [this] { return m_woken || m_finishRequested.load() || terminateRequested(); });
        if (m_woken || terminateRequested()) continue;
        if (!m_worker->quiescent() || m_finishRequested.load() || !m_scanActive.exchange(false)) continue;
        const int code = m_image.held() ? 0 : (m_downloadError.load() & 0xFF);
        guard.unlock();
        trace_output(&s_tracer, 3, 1, 0, trace_string("search on the transport stream complete, code %d\n", code));
        m_host.tsSearchComplete(static_cast<signed char>(code));
        guard.lock();
    }
}
