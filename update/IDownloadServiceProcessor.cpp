#include "update/IDownloadServiceProcessor.h"

#include "update/DiruTulve.h"
#include "update/IDownload.h"
#include "utilities/QuoltTracer.h"

#include <chrono>
#include <thread>

namespace {

QuoltTracer s_tracer("tulve", false);

}  // namespace

IDownloadServiceProcessor::IDownloadServiceProcessor(IDownload& engine)
    : QuoltTask("IDownloadServiceProcessor", STACK_SIZE, 0),
      m_engine(engine),
      m_processor(engine),
      m_scanning(false),
      m_stopping(false),
      m_woken(false),
      m_serverIndex(0),
      m_searchType(0),
      m_generation(0) {}

IDownloadServiceProcessor::~IDownloadServiceProcessor() {
    requestTerminate();
    m_stopping.store(true);
    m_processor.desist();
    IFileBody::abortOpen();
    wake();
    requestTerminateAndWait();
    IFileBody::terminate();
}

void IDownloadServiceProcessor::wake() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_woken = true;
    m_wake.notify_all();
}

void IDownloadServiceProcessor::reStartScan(int serverIndex, int searchType) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_serverIndex = serverIndex;
        m_searchType = searchType;
        ++m_generation;
        m_scanning.store(true);
    }
    wake();
}

void IDownloadServiceProcessor::desist() {
    IFileBody::abortOpen();
    m_processor.desist();
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_generation;
    m_scanning.store(false);
}

// Ends the scan of generation unless a newer scan began meanwhile.
void IDownloadServiceProcessor::endScan(unsigned generation) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_generation == generation) m_scanning.store(false);
}

void IDownloadServiceProcessor::threadMain() {
    while (!terminateRequested()) {
        int server = 0;
        int searchType = 0;
        unsigned generation = 0;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            if (!m_scanning.load()) {
                m_wake.wait(guard, [this] { return m_woken || terminateRequested(); });
                m_woken = false;
                if (!m_scanning.load()) continue;
            }
            server = m_serverIndex;
            searchType = m_searchType;
            generation = m_generation;
        }
        if (terminateRequested()) break;
        if (DIRU_TulveCheckServerConnection(server, 0) != 1) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("server %d does not answer\n", server));
            m_engine.setDownloadError(1, true);
            endScan(generation);
            continue;
        }
        IDCFProcessorSetTotalFiles(0);
        CountedPointerOfIFileBody body =
            IFileBody::open(this, DIRU_ZephrinGetDCFName(), server, IDCFProcessor::MAX_DCF_SIZE);
        if (body.isNull()) {
            m_engine.setDownloadError(2, true);
            endScan(generation);
            continue;
        }
        CountedPointerOfBurner image = m_processor.process(body, server, searchType);
        body.reset();
        if (image.isNull()) {
            // A DCF that yields no image ends this server's search with the processor's error.
            if (m_engine.downloadError() == 0) m_engine.setDownloadError(3, true);
            endScan(generation);
            continue;
        }
        endScan(generation);
        m_engine.result(image);
    }
}
