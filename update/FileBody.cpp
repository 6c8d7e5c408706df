#include "update/FileBody.h"

#include "update/AnyOadDsmccEngine.h"
#include "update/DCFProcessor.h"
#include "update/DownloadServiceProcessor.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace {

QuoltTracer s_tracer("OAD", false);

const unsigned kNoServiceGateway = 7000;

std::mutex g_openLock;  // one open at a time
std::mutex g_stateLock;  // guards g_inProgress, g_abort
std::condition_variable g_wake;
bool g_inProgress = false;
bool g_abort = false;
std::atomic<unsigned> g_attemptMs{FileBody::ATTEMPT_MS};

bool aborted() {
    std::lock_guard<std::mutex> guard(g_stateLock);
    return g_abort;
}

}  // namespace

void FileBody::setAttemptIntervalMs(unsigned ms) { g_attemptMs.store(ms); }

CountedPointerOfFileBody FileBody::open(DownloadServiceProcessor* worker, AnyOadDsmccEngine* engine, const char* name,
                                        unsigned budgetSeconds, bool& isSsuModule, AnyModuleBlockReceiver* receiver) {
    if (name == nullptr) return CountedPointerOfFileBody();
    AnyOadDsmccEngine* dsmcc = engine != nullptr ? engine : (worker != nullptr ? &worker->dsmcc() : nullptr);
    std::lock_guard<std::mutex> one(g_openLock);
    {
        std::lock_guard<std::mutex> guard(g_stateLock);
        g_inProgress = true;
        g_abort = false;
    }
    const unsigned maxAttempts = budgetSeconds / SECONDS_PER_ATTEMPT;
    unsigned attempts = 0;
    CountedPointerOfFileBody body;
    while (attempts < maxAttempts && !(worker != nullptr && worker->stopping()) && !aborted()) {
        ++attempts;
        if (dsmcc == nullptr) {
            DCFProcessorInformFilePartiallyLoaded(0);
        } else {
            const unsigned char* data = nullptr;
            unsigned size = 0;
            unsigned error = 0;
            unsigned percent = 0;
            bool ssu = false;
            void* handle = dsmcc->syncDownloadFileOpen(name, &data, &size, &error, &percent, &ssu, receiver);
            isSsuModule = ssu;
            if (handle != nullptr) {
                body = CountedPointerOfFileBody(
                    new (std::nothrow) FileBody(data, size, [dsmcc, handle] { dsmcc->syncDownloadFileClose(handle); }));
                if (body.isNull()) dsmcc->syncDownloadFileClose(handle);
                break;
            }
            if (error != 0 && !(error == kNoServiceGateway && attempts < MAX_NO_GATEWAY_ATTEMPTS)) {
                trace_output(&s_tracer, 2, 1, 0, trace_string("%s: error %u after %u attempts\n", name, error, attempts));
                break;
            }
            DCFProcessorInformFilePartiallyLoaded(percent);
        }
        std::unique_lock<std::mutex> guard(g_stateLock);
        g_wake.wait_for(guard, std::chrono::milliseconds(g_attemptMs.load()), [] { return g_abort; });
    }
    std::lock_guard<std::mutex> guard(g_stateLock);
    g_inProgress = false;
    return body;
}

void FileBody::abortOpen() {
    std::lock_guard<std::mutex> guard(g_stateLock);
    if (!g_inProgress) return;
    g_abort = true;
    g_wake.notify_all();
}

void FileBody::terminate() { abortOpen(); }
