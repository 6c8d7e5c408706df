// IDownload: the process-wide internet download engine (task "IDownload"). The internet update
// monitor drives it through DIRU_TulveCommenceWebScan, DIRU_TulveFinishWebScan and DIRU_TulveFree;
// its worker fetches and processes the DCF of one server. It keeps the image of the highest
// version, reports each server's search complete to the host, and stops a host download that
// makes no progress (DownloadWatchdog: 22 polls without a size, 15 without growth, a poll every
// 4 s). Trace module "tulve".
//
// Calls to the host (the monitor) are made with no lock of the engine held.
#ifndef UPDATE_IDOWNLOAD_H
#define UPDATE_IDOWNLOAD_H

#include "update/AnyIDownloadReporter.h"
#include "update/Burner.h"
#include "update/DiruTulve.h"
#include "update/DownloadWatchdog.h"
#include "update/HeldImage.h"
#include "utilities/QuoltTask.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class IDownloadServiceProcessor;

class IDownload : public QuoltTask, public AnyIDownloadReporter {
public:
    enum { STACK_SIZE = 102400 };

    using Use = EngineInstance<IDownload>::Use;

    // The engine, or null before createInstance (a look only: a call on it goes through use()).
    static IDownload* instance();
    // The engine, kept until the use ends (destroyInstance waits for it); empty when there is none.
    static Use use();
    static IDownload* createInstance();
    // The engine as use() gives it, made as createInstance makes it when there is none.
    static Use useOrCreate();
    static void destroyInstance();

    ~IDownload();

    void tulveCommenceWebScan(int serverIndex, int searchType);
    DIRU_TulveWebHandle_t* tulveFinishWebScan(DIRU_ZephrinDcfInfo* info);
    void tulveFree(DIRU_TulveWebHandle_t* handle);
    // An image the worker made: kept when its version is higher than the one held.
    void result(const CountedPointerOfBurner& image);
    void reset();

    void setDownloadError(int code, bool flag) override;
    void notifySoftwareUpdateDetected(DIRU_SoftwareUpdateDownloadType type, unsigned version, unsigned textCount,
                                      const DIRU_SoftwareUpdateMessageText* texts) override;
    int downloadError() const { return m_downloadError.load(); }

    void threadMain() override;

private:
    IDownload();
    void watchdogPoll();

    std::unique_ptr<IDownloadServiceProcessor> m_worker;
    std::mutex m_lock;  // guards m_woken; held while a scan starts and while its end is checked
    std::condition_variable m_wake;
    bool m_woken;
    HeldImage m_image;
    std::atomic<bool> m_scanActive;
    std::atomic<int> m_downloadError;
    DownloadWatchdog m_watchdog;  // the engine task's only
};

#endif
