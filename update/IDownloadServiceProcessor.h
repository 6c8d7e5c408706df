// IDownloadServiceProcessor: the internet download engine's worker thread
// "IDownloadServiceProcessor". Per scan it checks the server connection, downloads the receiver's
// DCF and hands it to the internet DCF processor; an image goes to the engine. Trace module "tulve".
#ifndef UPDATE_IDOWNLOADSERVICEPROCESSOR_H
#define UPDATE_IDOWNLOADSERVICEPROCESSOR_H

#include "update/IDCFProcessor.h"
#include "utilities/QuoltTask.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class IDownload;

class IDownloadServiceProcessor : public QuoltTask {
public:
    enum { STACK_SIZE = 204800 };

    explicit IDownloadServiceProcessor(IDownload& engine);
    ~IDownloadServiceProcessor();

    void reStartScan(int serverIndex, int searchType);
    void desist();
    // True when no scan runs.
    bool quiescent() const { return !m_scanning.load(); }
    bool stopping() const { return m_stopping.load(); }

    void threadMain() override;

private:
    void wake();
    void endScan(unsigned generation);

    IDownload& m_engine;
    IDCFProcessor m_processor;
    std::atomic<bool> m_scanning;
    std::atomic<bool> m_stopping;
    std::mutex m_lock;  // guards m_woken, m_serverIndex, m_searchType, m_generation and changes of m_scanning
    std::condition_variable m_wake;
    bool m_woken;
    int m_serverIndex;
    int m_searchType;
    // Counts the scans started and stopped, so that a scan that ends never ends a newer one.
    unsigned m_generation;
};

#endif
