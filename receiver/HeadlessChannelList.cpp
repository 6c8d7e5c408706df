#include "receiver/HeadlessChannelList.h"

#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/StandardSettop.h"
#include "slx/servicelist/AnyScanPublisher.h"
#include "slx/servicelist/IVRAServiceListUpdateOptions.h"
#include "slx/servicelist/IVRAServiceUserData.h"

#include <cstring>

namespace {

class NoUserData : public IVRAServiceUserData {
public:
    int write(unsigned char* buffer, unsigned size) override {
        std::memset(buffer, 0, size);
        return static_cast<int>(size);
    }
    int read(const unsigned char*, unsigned size) override { return static_cast<int>(size); }
};

}  // namespace

void HeadlessChannelList::stop() {
    if (m_api != nullptr) {
        if (AnyScanPublisher* scans = m_api->getScanPublisher()) scans->deregisterListener(this);
        m_api = nullptr;
    }
    m_writer.stop();
}

IVRAServiceUserData* HeadlessChannelList::newUserData(int) { return new NoUserData; }

bool HeadlessChannelList::start(StandardSettop& setTop) {
    IVRAControlInterface* facade = setTop.controlInterface();
    if (facade == nullptr) return false;
    IVRAControlInterface& api = *facade;
    if (!initialise(api, IVRAServiceUserDataInfo{1, 4})) return false;
    m_api = &api;
    // The test queries read the list on their own thread while a scan is merged on the writer's.
    api.controlTask().registerIVRAServiceListLock(&m_lock);
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        readFromPersistentStorage();
    }
    m_writer.start([this] {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        updateFromLastScan(IVRAServiceListUpdateOptions{1, 0, 1, 0, 0, nullptr});
        // Numbered as a receiver numbers them: by logical channel number, the rest after them;
        // and listed in the order of their numbers.
        renumberServicesAndRemoveDuplicates(true, false, LCN_FIRST, LCN_LAST, RANGE_FIRST, RANGE_LAST);
        sortByNumber();
        writeToPersistentStorage();
    });
    if (AnyScanPublisher* scans = api.getScanPublisher()) scans->registerListener(this);
    return true;
}

// The services the scan found join the view (services it no longer found on a scanned channel
// leave it), and the list is stored, on the writer's thread; a stop that follows at once still
// stores it.
void HeadlessChannelList::scanFinished() { m_writer.request(); }
