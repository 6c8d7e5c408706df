// The AIT hub: acquires the AIT (table 0x74) of the service being presented and hands it to its
// clients. It follows channel changes and tuner lock, registers for the PMTs of the current
// tuner, takes the first stream of type 5 in the current service's PMT as the AIT PID, keeps a
// section filter open on it, assembles the sections into an AitSubtable and tells every client
// when a complete AIT is there, when the service carries none, or when a channel change has given
// no result within 4 s. A filter that brings no section for 2 s is requested again.
//
// Everything runs on "AitHub Thread"; every entry point other threads call only posts a message.
// Sections go through a queue of their own of 256 that drops a section when it is full (it comes
// again with the carousel's next cycle); every other message (service change, tuner, PMT, client,
// timer, exit) goes through a queue that never drops, so the hub always follows the channel. The
// two are read in the order the messages were posted.
//
// Clients are told on the hub's thread from a copy of the client list taken under the hub mutex;
// a client is skipped when it has deregistered since, and deregistering from another thread waits
// for a walk in progress, so a client may be destroyed once deregisterFromUpdates has returned.
#ifndef AIT_HUB_AITHUB_H
#define AIT_HUB_AITHUB_H

#include "ait_hub/AnyAitBroadcast.h"
#include "ait_hub/AnyAitClient.h"
#include "ait_hub/AnyAitHub.h"
#include "ait_hub/CountedPointerOfAitSubtable.h"
#include "ait_hub/SectionManager.h"
#include "utilities/ZidadThread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

typedef std::vector<AnyAitClient*> VectorOfAitClientPtr;

namespace ait {
struct Message;
enum {
    kAitTableId = 0x74,
    kHbbTvApplicationType = 0x0010,
    kAitStreamType = 5,
    kNoPid = 8192,
    kSectionTimeoutMs = 2000,
    kResultTimeoutMs = 4000,
    kSectionQueueCapacity = 256
};
// Channel-change statuses and tuner statuses the hub acts on.
enum { kChangeInterrupted = 6, kServiceRunning = 255, kChangeBegun = 256 };
enum { kTuneStarted = 0, kLockSucceeded = 1, kLockFailed = 2, kLockInProgress = 3, kLockLost = 4 };
}  // namespace ait

class AitHub : public AnyAitHub, public AnySectionListener, public ZidadThreadTarget {
public:
    explicit AitHub(AnyAitBroadcast& broadcast);
    ~AitHub() override;

    bool initialise() override;
    bool registerForUpdates(AnyAitClient& client) override;
    bool deregisterFromUpdates(AnyAitClient& client) override;
    bool requestAitUpdate(AnyAitClient& client) override;

    // Reports, from any thread.
    void sectionReady(unsigned int pid, unsigned char* section) override;
    // Takes a copy of the PMT section's length bytes.
    void pmtUpdated(int serviceId, const unsigned char* pmt, unsigned int length);
    void serviceChanged(int channelId, int tunerIndex, int status);
    void resultTimerFired();
    void sectionTimerFired();
    void tunerStatusChanged(int tunerIndex, int status);
    void threadMain() override;

    // What the hub holds now (any thread).
    CountedPointerOfAitSubtable currentSubtable() const;
    unsigned int aitPid() const;
    int currentServiceId() const;
    SectionManager& sectionManager() { return m_sections; }
    // Sections dropped because their queue was full.
    unsigned int droppedSections() const;
    // Runs body with the initialised hub of the receiver (null when there is none), which stays
    // alive until body returns (for the console).
    static void withRunningHub(void (*body)(AitHub* hub, void* datum), void* datum);

private:
    AitHub(const AitHub&) = delete;
    AitHub& operator=(const AitHub&) = delete;

    bool post(ait::Message* message);
    ait::Message* take();
    void release(ait::Message* message);
    void handle(ait::Message& message);
    void onSection(unsigned int pid, unsigned char* buffer);
    void onPmt(int serviceId, const std::vector<unsigned char>& pmt);
    void onServiceChange(const ait::Message& message);
    void onSectionTimeout();
    void onTunerStatus(int status);
    void openFilter();
    void closeFilter();
    void reset();
    void registerForPmts();
    void setSubtable(const CountedPointerOfAitSubtable& subtable);
    void tellClient(AnyAitClient& client);
    void tellAllClients();
    bool isListed(AnyAitClient& client);
    bool onHubThread() const;

    AnyAitBroadcast& m_broadcast;
    std::mutex m_hubMutex;      // the client list
    std::mutex m_walkMutex;     // held while clients are told
    ZidadThread m_thread;
    std::atomic<pthread_t> m_threadId;
    std::atomic<bool> m_threadStarted;

    // The two queues.
    std::mutex m_queueMutex;
    std::condition_variable m_queueReady;
    std::deque<ait::Message*> m_sectionQueue;
    std::deque<ait::Message*> m_controlQueue;
    uint64_t m_sequence;
    unsigned int m_dropped;

    SectionManager m_sections;
    void* m_filter;
    int m_serviceId;
    int m_tunerIndex;
    int m_channelId;
    int m_lastStatus;
    VectorOfAitClientPtr m_clients;
    bool m_filterActive;
    unsigned int m_aitPid;
    CountedPointerOfAitSubtable m_subtable;
    mutable std::mutex m_stateMutex;  // m_subtable, m_aitPid and m_serviceId for other threads
    bool m_clientsUpdated;
    bool m_pmtRegistered;
    // The tuner the PMT registration was made on (a lock's tuner may be another than the
    // service's): the one it is withdrawn from.
    int m_pmtTuner = -1;
    unsigned int m_resultTimer;
    unsigned int m_sectionTimer;
    bool m_sectionTimerRunning;
    bool m_timersStarted;
    bool m_listenersRegistered;
};

// Null when the hub cannot be allocated.
AitHub* createAitHubInstance(AnyAitBroadcast& broadcast);

// The plain call-backs registered with the broadcast, each doing nothing for a null hub.
void AitChannelChangeCallback(int channelId, int tunerIndex, int status, void* hub);
void TunerStatusCallback(int tunerIndex, int status, void* hub);
void PMTChangedCallback(int serviceId, const unsigned char* pmt, unsigned int length, int, void* hub);
void ResultTimeoutCallback(void* hub);
void AitSectionTimeoutCallback(void* hub);

#endif
