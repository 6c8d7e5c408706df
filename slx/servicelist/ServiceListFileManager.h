// ServiceListFileManager: watches the XML service-list file from its thread
// "ServiceListFileManager" and delivers its services whenever the version the file announces
// changes: the parser reads the file, the registered observers (the service finder) receive the
// records. The service finder reports the services it built back here, and the manager forwards
// them to the control task's queue as ServiceListFileMessage, waiting while the queue is full.
//
// The version last delivered is kept in table 16 of the data store (stream version "25", four
// bytes, little-endian), so a restart does not deliver an unchanged file again; with SDNS support
// enabled in the software profile it is neither read nor written and every start delivers once.
// A missing or broken file, or one without a version, delivers nothing and is tried again at the
// next poll (every second).
//
// Observers are called on the manager's thread with the observer mutex held: they must not
// register or deregister from the call. foundServices and findComplete run on the service
// finder's thread.
#ifndef SLX_SERVICELISTFILEMANAGER_H
#define SLX_SERVICELISTFILEMANAGER_H

#include "slx/servicelist/AnyServiceFinderObserver.h"
#include "slx/servicelist/ServiceListFileData.h"
#include "utilities/Active.h"
#include "utilities/UString.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadNonBlockingSemaphore.h"

#include <atomic>
#include <vector>

class AnyMessage;
class AnyPersistentStorage;
class AnyServiceListFileParser;
class AnyServiceListFileUpdateObserver;
class MessageQueue;

class ServiceListFileManager : private Active, public AnyServiceFinderObserver {
public:
    enum : unsigned short { VERSION_TABLE = 16 };
    enum : int { POLL_INTERVAL_MS = 1000 };

    ServiceListFileManager(const UString& path, AnyPersistentStorage& storage, AnyServiceListFileParser& parser,
                           MessageQueue& controlQueue);
    // Stops the thread first.
    ~ServiceListFileManager() override;

    // Prepares the mutex and, unless SDNS support is enabled, reads the last version delivered.
    bool initialise();
    // Starts the polling thread; true when it runs (also when it ran already).
    bool start();
    // Stops the polling thread and waits for its end; false when it was not running.
    bool stop();
    bool registerForUpdates(AnyServiceListFileUpdateObserver* observer);
    bool deregisterFromUpdates(AnyServiceListFileUpdateObserver* observer);
    // Forgets the last version, so that the next poll delivers the file again.
    void forceUpdateByFakeVersion() { m_lastVersion = -1; }
    // Hands the records to every observer as a delivery does; true.
    bool retrieveServiceListData(CountedPointerOfVectorOfServiceListFileData records);
    // One poll: asks the parser for the version and delivers the file when it changed.
    void check();

    int lastVersion() const { return m_lastVersion; }
    // The time between polls; tests shorten it.
    void setPollInterval(int milliseconds) { m_pollInterval = milliseconds; }

    void foundServices(int, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                       const UString& networkName) override;
    void foundNoServices(int, const TransportStreamAddress&) override {}
    void findComplete() override;

private:
    void threadMain() override;
    void deliver(CountedPointerOfVectorOfServiceListFileData records);
    // Posts a message to the control queue, waiting for room; deletes it when refused.
    bool post(AnyMessage* message);
    void readLastVersion();
    void writeLastVersion(int version);

    UString m_path;
    std::atomic<int> m_lastVersion;
    MessageQueue& m_controlQueue;
    AnyPersistentStorage& m_storage;
    AnyServiceListFileParser& m_parser;
    std::atomic<bool> m_running;
    std::vector<AnyServiceListFileUpdateObserver*> m_observers;
    ZidadMutex m_mutex;  // guards m_observers
    ZidadNonBlockingSemaphore m_wake;  // ends a poll's wait early when the manager stops
    std::atomic<int> m_pollInterval;
    bool m_sdns;
};

#endif
