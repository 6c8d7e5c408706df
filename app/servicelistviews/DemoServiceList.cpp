/*
 * Lets the UI thread and the post-scan thread share the middleware's service list. Index-based
 * calls check the index under the recursive lock and answer from the wrapped list or from the
 * service's user data. Once init has succeeded, a finished scan goes from the control task's
 * report through scanFinished to a queued job, whose thread merges, numbers, sorts and stores the
 * list in storeLastScan. stop ends that path and must run before the members it uses are
 * destroyed.
 */
#include "app/servicelistviews/DemoServiceList.h"

#include "app/servicelistviews/TargetRegionSelector.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "slx/servicelist/AnyScanPublisher.h"
#include "slx/servicelist/IVRAServiceListUpdateOptions.h"

namespace {

using ListGuard = std::lock_guard<std::recursive_mutex>;

// The DVB television types: standard and HD MPEG-2, advanced codec SD and HD, frame-compatible 3D
// HD, HEVC. And the radio types: MPEG-1 layer II and advanced codec.
bool isTelevisionType(unsigned type) { return type == 0x01 || type == 0x11 || type == 0x16 || type == 0x19 || type == 0x1C || type == 0x1F; }
bool isRadioType(unsigned type) { return type == 0x02 || type == 0x0A; }

}  // namespace

DemoServiceList::DemoServiceList() = default;

// A second stop finds m_following already false, so an earlier explicit call does no harm here.
DemoServiceList::~DemoServiceList() { stop(); }

bool DemoServiceList::init(IVRAControlInterface& api) {
    {
        ListGuard hold(m_listLock);
        if (m_api != nullptr) return false;
        // m_api is set only after initialise succeeds, so a failed init leaves it null and may be
        // tried again.
        if (!m_impl.initialise(api, IVRAServiceUserDataInfo{DemoServiceUserData::ID, DemoServiceUserData::SIZE})) return false;
        m_api = &api;
        // The test queries read the list on their own thread while a scan is merged on this one's.
        api.controlTask().registerIVRAServiceListLock(&m_listLock);
        m_impl.readFromPersistentStorage();
    }
    // The worker is started before the listener is registered, so the first reported scan already
    // has a thread to serve it. Both steps come after the list lock has been released.
    m_postScan.start([this] { storeLastScan(); });
    if (AnyScanPublisher* scans = api.getScanPublisher()) m_following = scans->registerListener(this);
    return true;
}

void DemoServiceList::stop() {
    // Deregistering comes first so that no new request arrives while the worker finishes.
    // m_following is true only after init has set m_api, so the pointer can be used here.
    if (m_following) {
        if (AnyScanPublisher* scans = m_api->getScanPublisher()) scans->deregisterListener(this);
        m_following = false;
    }
    m_postScan.stop();
}

// The caller holds the list lock. A negative size from the wrapped list puts every index outside.
bool DemoServiceList::inList(int index) const { return index >= 0 && index < m_impl.size(); }

DemoServiceUserData* DemoServiceList::userData(int index) const {
    if (!inList(index)) return nullptr;
    CountedPointerOfIVRAServiceUserData data = m_impl.getUserData(index);
    // The list makes every service's data through DemoServiceListImpl::newUserData.
    return data.isNull() ? nullptr : static_cast<DemoServiceUserData*>(data.get());
}

int DemoServiceList::size() const {
    ListGuard hold(m_listLock);
    const int n = m_impl.size();
    // Callers size arrays and loops with this count, so a negative answer from the wrapped list
    // becomes 0.
    return n < 0 ? 0 : n;
}

bool DemoServiceList::isEmpty() const { return size() == 0; }

UString DemoServiceList::name(int index) const {
    ListGuard hold(m_listLock);
    return inList(index) ? m_impl.name(index) : UString();
}

int DemoServiceList::rsn(int index) const {
    ListGuard hold(m_listLock);
    return inList(index) ? m_impl.rsn(index) : -1;
}

int DemoServiceList::handle(int index) const {
    ListGuard hold(m_listLock);
    return inList(index) ? m_impl.handle(index) : -1;
}

bool DemoServiceList::visible(int index) const {
    ListGuard hold(m_listLock);
    return inList(index) && m_impl.visible(index);
}

int DemoServiceList::findHandle(int handle) const {
    ListGuard hold(m_listLock);
    return m_impl.list() != nullptr ? m_impl.findHandle(handle) : -1;
}

int DemoServiceList::findFromRsn(int rsn) const {
    ListGuard hold(m_listLock);
    return m_impl.list() != nullptr ? m_impl.findFromRsn(rsn) : -1;
}

bool DemoServiceList::isLocked(int index) const {
    ListGuard hold(m_listLock);
    DemoServiceUserData* data = userData(index);
    // A service without user data counts as unlocked.
    return data != nullptr && data->locked();
}

void DemoServiceList::toggleLocked(int index) {
    ListGuard hold(m_listLock);
    if (DemoServiceUserData* data = userData(index)) data->setLocked(!data->locked());
}

void DemoServiceList::setLocked(int index, bool locked) {
    ListGuard hold(m_listLock);
    if (DemoServiceUserData* data = userData(index)) data->setLocked(locked);
}

bool DemoServiceList::isInFavouriteList(int index, int list) const {
    ListGuard hold(m_listLock);
    DemoServiceUserData* data = userData(index);
    return data != nullptr && data->inFavouriteList(list);
}

void DemoServiceList::setInFavouriteList(int index, int list, bool member) {
    ListGuard hold(m_listLock);
    if (DemoServiceUserData* data = userData(index)) data->setInFavouriteList(list, member);
}

bool DemoServiceList::rename(int index, const UString& name) {
    ListGuard hold(m_listLock);
    return inList(index) && m_impl.rename(index, name);
}

bool DemoServiceList::removeIndex(int index) {
    ListGuard hold(m_listLock);
    return inList(index) && m_impl.removeIndex(index);
}

bool DemoServiceList::queryServiceEncryption(int index) const {
    // handle() takes and releases the lock itself, so this method does not hold it while the
    // control API is asked.
    const int h = handle(index);
    bool scrambled = false;
    return h != -1 && m_api->queryServiceEncryption(h, scrambled) && scrambled;
}

bool DemoServiceList::queryServiceNumericSelection(int index) const {
    const int h = handle(index);
    bool selectable = false;
    return h != -1 && m_api->queryServiceNumericSelection(h, selectable) && selectable;
}

ServiceType DemoServiceList::simplifiedServiceType(int index) const {
    const int h = handle(index);
    ServiceType type = 0;
    if (h == -1 || !m_api->queryServiceType(h, type)) return 0;
    simplifyServiceType(type);
    return type;
}

// Replaces the type in place: 0x19 becomes 1 and 0x0A becomes 2, and a type in neither group goes
// to the wrapped list. The filters compare against these two values.
void DemoServiceList::simplifyServiceType(ServiceType& type) const {
    if (isTelevisionType(type)) {
        type = 1;
    } else if (isRadioType(type)) {
        type = 2;
    } else {
        m_impl.simplifyServiceType(type);
    }
}

bool DemoServiceList::writeToNVRAM() {
    ListGuard hold(m_listLock);
    if (m_api == nullptr) return false;
    // The obsolete block is removed before the write, so it is gone even when the write then
    // fails.
    m_api->removeFromPersistentStorage(OBSOLETE_BLOCK);
    return m_impl.writeToPersistentStorage();
}

bool DemoServiceList::readFromNVRAM() {
    ListGuard hold(m_listLock);
    if (m_api == nullptr) return false;
    // The old contents go before the read, so unsaved edits are lost and a failed read does not
    // bring them back.
    m_impl.clear();
    return m_impl.readFromPersistentStorage();
}

// The order of the steps matters: services must be merged before they can be numbered, and must
// have their final numbers before they are sorted. One lock covers the whole sequence, since
// indexes shift throughout. Nothing is stored here; the caller does that with writeToNVRAM.
void DemoServiceList::performPostScanOperations(bool fullScan, bool keepEncrypted) {
    ListGuard hold(m_listLock);
    if (m_api == nullptr) return;
    m_impl.updateFromLastScan(IVRAServiceListUpdateOptions{1, 0, 1, 0, 0, nullptr});
    m_impl.renumberServicesAndRemoveDuplicates(fullScan, false, LCN_FIRST, LCN_LAST, RANGE_FIRST, RANGE_LAST);
    if (!keepEncrypted) {
        // Runs from the end because a removal moves the higher indexes down: after index 5 goes,
        // the old 6 sits at 5 but has already been tested, so none is skipped.
        for (int i = m_impl.size() - 1; i >= 0; --i) {
            bool scrambled = false;
            // A service whose scrambling cannot be queried is kept.
            if (m_api->queryServiceEncryption(m_impl.handle(i), scrambled) && scrambled) m_impl.removeIndex(i);
        }
    }
    // The list is kept in channel-number order, the order in which the channel list and the guide
    // show it and channel up and down move through it (a scan finds services multiplex by
    // multiplex, and numbering may move a service to a number far from its neighbours').
    m_impl.sortByNumber();
    for (int i = 0; i < m_impl.size(); ++i) {
        UString current;
        // A failed query or an empty broadcast name leaves the name already in the list.
        if (m_api->queryServiceName(m_impl.handle(i), current) && !current.isEmpty()) m_impl.rename(i, current);
    }
}

void DemoServiceList::registerTargetRegionSelector(TargetRegionSelector* selector) { m_impl.setTargetRegionSelector(selector); }

void DemoServiceList::deregisterTargetRegionSelector() { m_impl.setTargetRegionSelector(nullptr); }

void DemoServiceList::scanFinished() {
    // The selector pointer is atomic, so this test does not wait for the list lock, which the
    // post-scan work may hold for its whole run.
    if (!m_impl.hasTargetRegionSelector()) m_postScan.request();
}

void DemoServiceList::storeLastScan() {
    // Treats the scan as a full one, so services are renumbered, and keeps scrambled services. The
    // lock is free between the two calls, so a UI edit made there is stored as well.
    performPostScanOperations(true, true);
    writeToNVRAM();
}

bool DemoServiceList::stopRequested() { return m_postScan.stopRequested(); }
