#include "update/DownloadServiceProcessor.h"

#include "update/AnyOadDsmccEngine.h"
#include "update/DiruZephrin.h"
#include "update/OADownload.h"
#include "utilities/QuoltTracer.h"

#include <new>

namespace {

QuoltTracer s_tracer("OAD", false);

}  // namespace

DownloadServiceProcessor::DownloadServiceProcessor(AnyOadDsmccEngine& dsmcc, OADownload& engine)
    : QuoltTask("DownloadServiceProcessor", STACK_SIZE, 0),
      m_dsmcc(dsmcc),
      m_engine(engine),
      m_processor(engine),
      m_busy(false),
      m_generation(0),
      m_seenGeneration(0),
      m_pending(0),
      m_stopping(false) {}

DownloadServiceProcessor::~DownloadServiceProcessor() {
    requestTerminate();
    m_stopping.store(true);
    m_processor.desist();
    FileBody::abortOpen();
    post(Message{STOP, 0, nullptr});
    requestTerminateAndWait();
    FileBody::terminate();
}

bool DownloadServiceProcessor::post(Message message) {
    std::unique_lock<std::mutex> guard(m_lock);
    if (message.kind != STOP) {
        m_changed.wait(guard, [this] { return m_queue.size() < QUEUE_SIZE || m_stopping.load(); });
        if (m_stopping.load()) return false;
        m_pending.fetch_add(1);
    }
    m_queue.push_back(std::move(message));
    m_changed.notify_all();
    return true;
}

DownloadServiceProcessor::Message DownloadServiceProcessor::take() {
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait(guard, [this] { return !m_queue.empty(); });
    Message message = std::move(m_queue.front());
    m_queue.pop_front();
    m_changed.notify_all();
    return message;
}

bool DownloadServiceProcessor::PotentialService(AnyDiruSoftwareUpdateNotifier* notifier, unsigned bootPid,
                                                const std::vector<unsigned char>& pmt) {
    if (pmt.size() < 3) return false;
    const size_t sectionLength = ((size_t(pmt[1]) & 0x0Fu) << 8) | pmt[2];
    if (sectionLength == 0) return false;
    // A section that claims more bytes than it came with is dropped rather than read past.
    if (sectionLength + 3 > pmt.size()) return false;
    std::unique_ptr<Service> service(new (std::nothrow) Service);
    if (!service) return false;
    service->notifier = notifier;
    service->bootPid = bootPid;
    service->pmt.assign(pmt.begin(), pmt.begin() + long(sectionLength + 3));
    return post(Message{POTENTIAL_SERVICE, 0, std::move(service)});
}

void DownloadServiceProcessor::desist() {
    unsigned generation = m_generation.fetch_add(1) + 1;
    post(Message{DESIST, generation, nullptr});
    FileBody::abortOpen();
    m_processor.desist();
}

CountedPointerOfFileBody DownloadServiceProcessor::open(const char* name, unsigned budgetSeconds, bool& isSsuModule,
                                                        AnyModuleBlockReceiver* receiver) {
    return FileBody::open(this, nullptr, name, budgetSeconds, isSsuModule, receiver);
}

void DownloadServiceProcessor::processDcf(AnyDiruSoftwareUpdateNotifier* notifier) {
    DCFProcessorSetTotalFiles(0);
    bool ssu = false;
    CountedPointerOfFileBody body = FileBody::open(this, nullptr, DIRU_ZephrinGetDCFName(), DCF_BUDGET_SECONDS, ssu, nullptr);
    if (body.isNull()) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("no DCF on the carousel\n"));
        m_engine.setDownloadError(2, true);
        return;
    }
    CountedPointerOfBurner image = m_processor.process(body, this, notifier, ssu);
    // The DCF's carousel handle is closed before the caching stops.
    body.reset();
    if (!image.isNull()) m_engine.result(image);
}

void DownloadServiceProcessor::threadMain() {
    while (!terminateRequested()) {
        Message message = take();
        AnyDiruSoftwareUpdateNotifier* notifier = nullptr;
        if (message.kind == DESIST) {
            m_seenGeneration = message.generation;
        } else if (message.kind == POTENTIAL_SERVICE && !m_stopping.load() &&
                   m_seenGeneration == m_generation.load() && message.service->bootPid != 0) {
            const std::vector<unsigned char>& pmt = message.service->pmt;
            m_dsmcc.startOadCaching(pmt.data(), unsigned(pmt.size()), int(message.service->bootPid));
            notifier = message.service->notifier;
            m_busy.store(true);
        }
        message.service.reset();
        if (message.kind != STOP) m_pending.fetch_sub(1);
        if (!m_busy.load()) continue;
        processDcf(notifier);
        m_dsmcc.stopOadCaching();
        m_busy.store(false);
    }
}
