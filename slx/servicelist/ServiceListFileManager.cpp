/*
 * Polls a file's version on its own thread, parses the file when the version differs from the last
 * one delivered, and hands the records to the registered observers. In the other direction it
 * turns the finder's reports into messages on the control queue. initialise must come before
 * start, since the polling thread needs the mutex, the semaphore and the last version. The mutex
 * covers the observer list, while the values shared between threads without it are atomic.
 */
#include "slx/servicelist/ServiceListFileManager.h"

#include "profile/ProfileAccessors.h"
#include "profile/nvds/FlashStreamStorage.h"
#include "slx/servicelist/AnyServiceListFileParser.h"
#include "slx/servicelist/AnyServiceListFileUpdateObserver.h"
#include "slx/servicelist/ServiceListFileMessage.h"
#include "slx/servicelist/StoredRecord.h"
#include "utilities/MessageQueue.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("servicelistfilemanager", false);

const char kVersionName[] = "25";

// The network types whose services the manager forwards.
bool forwarded(unsigned type) {
    // Terrestrial and satellite are tested as bits, so a type that carries other bits beside them
    // passes too; the other three must match exactly.
    return type == NETWORK_IP || (type & NETWORK_TERRESTRIAL) != 0 || (type & NETWORK_SATELLITE) != 0 ||
           type == NETWORK_DVB_C || type == NETWORK_ANALOGUE;
}

}  // namespace

ServiceListFileManager::ServiceListFileManager(const UString& path, AnyPersistentStorage& storage,
                                               AnyServiceListFileParser& parser, MessageQueue& controlQueue)
    : m_path(path),
      m_lastVersion(-1),
      m_controlQueue(controlQueue),
      m_storage(storage),
      m_parser(parser),
      m_running(false),
      m_pollInterval(POLL_INTERVAL_MS),
      m_sdns(false) {}

ServiceListFileManager::~ServiceListFileManager() { stop(); }

bool ServiceListFileManager::initialise() {
    if (!m_mutex.initialise() || !m_wake.initialise(1, 0)) return false;
    m_sdns = Profile_IsSdnsSupportEnabled() != 0;
    if (!m_sdns) readLastVersion();
    return true;
}

bool ServiceListFileManager::start() {
    if (m_running) return true;
    // A signal from an earlier stop can be left over when the thread ended without waiting again.
    // It is used up here, or the first wait of the new thread would return at once.
    while (m_wake.wait(0)) {
    }
    // Set before the thread runs, because threadMain leaves its loop as soon as it reads false.
    m_running = true;
    if (!run("ServiceListFileManager", 1, 2048)) {
        m_running = false;
        return false;
    }
    return true;
}

bool ServiceListFileManager::stop() {
    if (!m_running) return false;
    // The flag is cleared before the signal: a thread woken while it was still true would poll
    // again and wait another interval.
    m_running = false;
    m_wake.signal();
    waitForThreadExit();
    return true;
}

void ServiceListFileManager::threadMain() {
    while (m_running) {
        check();
        m_wake.wait(m_pollInterval);
    }
}

void ServiceListFileManager::check() {
    int version = -1;
    // With 7 delivered last, a file of version 7 ends here and one of version 8 is parsed. If that
    // parse fails, 7 stays and the next poll tries version 8 again.
    if (!m_parser.getFileVersion(m_path, version) || version == m_lastVersion) return;
    CountedPointerOfVectorOfServiceListFileData records(new VectorOfServiceListFileData);
    if (!m_parser.parse(m_path, *records)) return;
    deliver(records);
    m_lastVersion = version;
    if (!m_sdns) writeLastVersion(version);
}

void ServiceListFileManager::deliver(CountedPointerOfVectorOfServiceListFileData records) {
    ZidadMutexLock lock(m_mutex);
    for (AnyServiceListFileUpdateObserver* observer : m_observers) observer->serviceListFileUpdated(records);
}

// Delivers on the caller's thread and leaves m_lastVersion as it is, so the next poll still
// decides by the file's version alone.
bool ServiceListFileManager::retrieveServiceListData(CountedPointerOfVectorOfServiceListFileData records) {
    deliver(records);
    return true;
}

bool ServiceListFileManager::registerForUpdates(AnyServiceListFileUpdateObserver* observer) {
    ZidadMutexLock lock(m_mutex);
    // A second registration is refused, so an observer gets one call per delivery. The list holds
    // plain pointers: an observer must deregister before it is destroyed.
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) return false;
    m_observers.push_back(observer);
    return true;
}

bool ServiceListFileManager::deregisterFromUpdates(AnyServiceListFileUpdateObserver* observer) {
    ZidadMutexLock lock(m_mutex);
    auto at = std::find(m_observers.begin(), m_observers.end(), observer);
    if (at == m_observers.end()) return false;
    m_observers.erase(at);
    return true;
}

bool ServiceListFileManager::post(AnyMessage* message) {
    if (m_controlQueue.blockingSend(message)) return true;
    delete message;
    return false;
}

void ServiceListFileManager::foundServices(int, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                                           const UString&) {
    if (!forwarded(address.getNetworkType())) return;
    // The start message goes first, and when the queue refuses it the services are dropped too, so
    // they are not sent for a channel that was not announced.
    if (!post(new ServiceListFileMessage(CountedPointerOfSolvaneServices(), address, ServiceListFileMessage::CHANNEL_STARTING))) {
        return;
    }
    post(new ServiceListFileMessage(services, address, ServiceListFileMessage::CHANNEL_SERVICES));
}

void ServiceListFileManager::findComplete() {
    post(new ServiceListFileMessage(CountedPointerOfSolvaneServices(), TransportStreamAddress(), ServiceListFileMessage::COMPLETE));
}

void ServiceListFileManager::readLastVersion() {
    FlashStreamStorage stream(m_storage);
    // On a failure here m_lastVersion keeps its -1, and the first poll delivers any file with
    // another version.
    if (!stream.initialise() || !stream.open(AnyStreamStorage::MODE_READING, VERSION_TABLE, kVersionName)) return;
    StoredRecord record(4);
    if (!stream.atEndOfStream() && record.readFrom(stream)) m_lastVersion = record.getSigned32(0);
    stream.close();
}

void ServiceListFileManager::writeLastVersion(int version) {
    FlashStreamStorage stream(m_storage);
    if (!stream.initialise() || !stream.open(AnyStreamStorage::MODE_WRITING, VERSION_TABLE, kVersionName)) return;
    StoredRecord record(4);
    record.put32(0, static_cast<uint32_t>(version));
    if (!record.writeTo(stream)) {
        // A partly written record is discarded instead of being closed as a finished one. The
        // version in memory is already set, so polling goes on without delivering the file again.
        stream.discard();
        return;
    }
    if (stream.close() != 1) trace_output(&s_tracer, 1, 1, 0, trace_string("the version cannot be stored\n"));
}
