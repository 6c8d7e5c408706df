// DownloadServiceProcessor: the over-air download engine's worker thread
// "DownloadServiceProcessor". It takes the PMTs that announce a download carousel one at a time
// from its queue (20 messages), has the DSM-CC engine cache the carousel of the PMT's boot PID,
// fetches the receiver's DCF from it and hands it to the over-air DCF processor, which fetches
// the image files from the same carousel (the worker is its file source); an image goes to the
// engine. A desist drops every PMT posted before it. Trace module "OAD".
#ifndef UPDATE_DOWNLOADSERVICEPROCESSOR_H
#define UPDATE_DOWNLOADSERVICEPROCESSOR_H

#include "update/AnyOadFileSource.h"
#include "update/DCFProcessor.h"
#include "utilities/QuoltTask.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class AnyDiruSoftwareUpdateNotifier;
class AnyOadDsmccEngine;
class OADownload;

class DownloadServiceProcessor : public QuoltTask, public AnyOadFileSource {
public:
    enum { STACK_SIZE = 40960, QUEUE_SIZE = 20 };
    enum : unsigned { DCF_BUDGET_SECONDS = 120 };

    // The thread starts with run().
    DownloadServiceProcessor(AnyOadDsmccEngine& dsmcc, OADownload& engine);
    ~DownloadServiceProcessor();

    // A PMT that announces a download carousel on bootPid; waits for room in the queue. False when
    // the PMT is empty or the worker stops.
    bool PotentialService(AnyDiruSoftwareUpdateNotifier* notifier, unsigned bootPid, const std::vector<unsigned char>& pmt);
    // Drops the PMTs posted so far and stops the open and the DCF in progress.
    void desist();
    // No message waiting and no DCF in progress.
    bool quiescent() const { return m_pending.load() == 0 && !m_busy.load(); }
    bool stopping() const { return m_stopping.load(); }
    AnyOadDsmccEngine& dsmcc() { return m_dsmcc; }

    // AnyOadFileSource: the files of the carousel being cached.
    CountedPointerOfFileBody open(const char* name, unsigned budgetSeconds, bool& isSsuModule,
                                  AnyModuleBlockReceiver* receiver) override;

    void threadMain() override;

private:
    enum Kind { DESIST = 1, POTENTIAL_SERVICE = 2, STOP = 3 };
    struct Service {
        AnyDiruSoftwareUpdateNotifier* notifier;
        unsigned bootPid;
        std::vector<unsigned char> pmt;
    };
    struct Message {
        Kind kind;
        unsigned generation;
        std::unique_ptr<Service> service;
    };

    // Waits for room unless the message is the stop.
    bool post(Message message);
    Message take();
    void processDcf(AnyDiruSoftwareUpdateNotifier* notifier);

    AnyOadDsmccEngine& m_dsmcc;
    OADownload& m_engine;
    DCFProcessor m_processor;
    std::mutex m_lock;  // guards m_queue
    std::condition_variable m_changed;
    std::deque<Message> m_queue;
    std::atomic<bool> m_busy;
    std::atomic<unsigned> m_generation;
    unsigned m_seenGeneration;  // the thread's only
    std::atomic<int> m_pending;
    std::atomic<bool> m_stopping;
};

#endif
