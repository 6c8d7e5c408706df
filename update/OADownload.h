// OADownload: the process-wide over-air download engine (task "OADownload"). The over-air update
// monitor drives it through DIRU_ZephrinCommenceOadScan, DIRU_ZephrinTSLocked,
// DIRU_ZephrinFinishOadScan and DIRU_ZephrinFree while it tunes one transport stream after
// another. The engine opens a download session in the DSM-CC engine, whose sessions hand it every
// PMT that announces a download carousel; its worker (DownloadServiceProcessor) fetches and
// processes the receiver's DCF from it. The engine keeps the image of the highest version and
// reports the search on the transport stream complete: at once when an image arrives, or once
// the worker has been quiet for a watch period. The version of the highest image written stays
// after the search, while the temporary image waits to be activated: a later search's DCF that
// is not newer is dropped before it overwrites it. Trace module "oad".
//
// Calls to the host are made with no lock of the engine held.
#ifndef UPDATE_OADOWNLOAD_H
#define UPDATE_OADOWNLOAD_H

#include "slx/dsmcc/AnyDiruSoftwareUpdateNotifier.h"
#include "slx/dsmcc/DsmccOadClient.h"
#include "update/AnyOadDownloadReporter.h"
#include "update/Burner.h"
#include "update/DiruZephrin.h"
#include "update/HeldImage.h"
#include "utilities/QuoltTask.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class AnyOadDownloadHost;
class AnyOadDsmccEngine;
class DownloadServiceProcessor;
class QuoltDsmcc;

class OADownload : public QuoltTask,
                   public DsmccOadClient,
                   public AnyDiruSoftwareUpdateNotifier,
                   public AnyOadDownloadReporter {
public:
    enum { STACK_SIZE = 5120 };
    enum : unsigned { WATCH_STEP_MS = 100, WATCH_STEPS = 300 };

    using Use = EngineInstance<OADownload>::Use;

    // The engine, or null before createInstance (a look only: a call on it goes through use()).
    static OADownload* instance();
    // The engine, kept until the use ends (destroyInstance waits for it); empty when there is none.
    static Use use();
    // Made over the receiver's DSM-CC engine, reporting through the host functions; null when it
    // cannot be made or started.
    static OADownload* createInstance(QuoltDsmcc& dsmcc);
    // The engine as use() gives it, made as createInstance makes it when there is none.
    static Use useOrCreate(QuoltDsmcc& dsmcc);
    static void destroyInstance();

    // An engine that is not the process-wide one; its threads start with start().
    OADownload(AnyOadDsmccEngine& dsmcc, AnyOadDownloadHost& host);
    ~OADownload();
    bool start();
    // The watch period's step (WATCH_STEP_MS unless changed; tests shorten it).
    void setWatchStepMs(unsigned ms) { m_watchStepMs.store(ms); }

    bool zephrinCommenceOadScan(int sourceId);
    bool zephrinTSLocked();
    // The held image's handle (its code size and version in info), or null.
    void* zephrinFinishOadScan(DIRU_ZephrinDcfInfo* info);
    void zephrinFree(void* handle);
    // An image the worker wrote: kept when none is held or its version is higher.
    void result(const CountedPointerOfBurner& image);
    // Drops the held image; the version written stays.
    void reset();
    int downloadError() const { return m_downloadError.load(); }
    bool scanActive() const { return m_scanActive.load(); }
    DownloadServiceProcessor& worker() { return *m_worker; }

    // DsmccOadClient.
    void potentialService(unsigned bootPid, const std::vector<unsigned char>& pmt) override;
    void downloadService(const DIRU_DVBService& service) override;
    // AnyDiruSoftwareUpdateNotifier.
    void notifySoftwareUpdateDetected(int downloadType, unsigned version, unsigned textCount,
                                      const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                      const DIRU_SoftwareUpdateSchedule* schedules) override;
    void notifyDownloadError(int code) override;
    // AnyOadDownloadReporter. The kept version is the highest of the images written by this
    // engine, in this search or an earlier one.
    void setDownloadError(int code, bool flag) override;
    bool isEnhancedCarousel() override;
    bool keptImageVersion(unsigned long& version) override;

    void threadMain() override;

private:
    void wake();

    std::unique_ptr<AnyOadDsmccEngine> m_ownedDsmcc;  // the process-wide engine's adapter
    std::unique_ptr<AnyOadDownloadHost> m_ownedHost;
    AnyOadDsmccEngine& m_dsmcc;
    AnyOadDownloadHost& m_host;
    std::unique_ptr<DownloadServiceProcessor> m_worker;
    std::mutex m_lock;  // guards m_woken
    std::condition_variable m_wake;
    bool m_woken;
    HeldImage m_image;
    std::mutex m_writtenLock;  // guards the two below
    bool m_written;
    unsigned long m_writtenVersion;
    std::atomic<bool> m_scanActive;
    std::atomic<bool> m_finishRequested;
    std::atomic<int> m_sourceId;
    std::atomic<int> m_downloadError;
    std::atomic<unsigned> m_watchStepMs;
};

#endif
