// What the service view tests stand on: the control task over a real common service list and
// the data store on block files, with terrestrial services of the test's own (television, HD,
// radio, data; free or scrambled) and a scan of them fed to the application's list as the scan
// control feeds it; a tuner manager and view preferences of the test's own.
#ifndef TESTS_APP_SERVICELISTVIEWS_SERVICELISTVIEWSTESTBOX_H
#define TESTS_APP_SERVICELISTVIEWS_SERVICELISTVIEWSTESTBOX_H

#include "app/servicelistviews/STBTunerManager.h"
#include "app/servicelistviews/AnyServiceSelectionControl.h"
#include "app/servicelistviews/AnyTunerViewPreferences.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"
#include "app/servicelistviews/TargetRegionSelector.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/publishers/ScanPublisher.h"
#include "slx/scan/MultiNetworkHelper.h"
#include "slx/selection/TerrestrialHelper.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/ChannelServices.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/DvbServiceStorageAdapter.h"
#include "slx/servicelist/IVRALegacyServiceListFactory.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/slx/acquisition/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace servicelistviewstest {

const int UK_ONID = 0x233A;
const int RF_CHANNEL = 21;

class BoxSetTop : public NullSetTop {
public:
    BoxSetTop(ServiceList& list, AnyTuner& tuner) : NullSetTop(&list), m_tuner(tuner) {}
    AnyTuner* tuner(unsigned index) override { return index == 0 ? &m_tuner : nullptr; }
    unsigned numberOfTuners() override { return 1; }

private:
    AnyTuner& m_tuner;
};

// One service of the test broadcast.
struct BoxService {
    const char* name;
    unsigned id;
    int lcn;
    unsigned type;  // DVB service type
    bool scrambled;
};

// The control task over a common service list and the data store, with its facade.
class Box {
public:
    // The control task stores through the data store, or through storage when one is given (a
    // test's own layer over the data store).
    explicit Box(storagetest::DataStore& store, AnyPersistentStorage* storage = nullptr) : list(0x9000), setTop(list, tuner), helper(list) {
        list.initialise(1000);
        list.addServiceStorageAdapter(new DvbServiceStorageAdapter());
        helper.addHelper(NETWORK_TERRESTRIAL, terrestrial);
        ControlTaskCollaborators collaborators;
        collaborators.storage = storage != nullptr ? storage : &store.storage();
        collaborators.serviceListFactory = &factory;
        collaborators.networkHelper = &helper;
        task.reset(new IVRAControlTask(setTop, collaborators));
        initialised = task->initialise();
        api.reset(new IVRAControlInterface(*task));
        api->setCountry(13);
    }

    // Adds a terrestrial service on the test's RF channel; its handle.
    int addService(const BoxService& b) {
        const int flags = Service::NUMERIC_SELECTION | Service::VISIBLE | Service::AVAILABLE | (b.scrambled ? static_cast<int>(Service::SCRAMBLED_COMPONENTS) : 0);
        Service s(quolt::String(b.name), quolt::String("P"), b.id, -1, b.lcn, -1, -1, UK_ONID, 0x1001, 0x3001, 256, -1, 13,
                  static_cast<ServiceType>(b.type), NETWORK_DVB_T, flags);
        list.addDownloadedService(TransportStreamAddress(RF_CHANNEL, ZAZ_Network(NETWORK_DVB_T)), s, UString("Net"));
        return s.handle();
    }

    // A scan that found the handles on the test's channel. Reported: as the scan control reports
    // it, through the control task's publisher to every listener (the application list's view
    // first, registered when it was made); else fed to the view alone.
    void scan(const std::vector<int>& handles, bool report = true) {
        AnyServiceList* view = task->uiServiceList();
        ASSERT_NE(nullptr, view);
        VectorOfint found;
        for (int h : handles) found.push_back(h);
        view->clearLastScanInfo();
        const RFChannelDetails details(RF_CHANNEL);
        const ChannelServices services(found, details);
        if (report) {
            ScanPublisher& publisher = *static_cast<ScanPublisher*>(task->getScanPublisher());
            publisher.scanChannelStarted(details);
            publisher.scanChannelFinished(services, false);
            publisher.scanFinished();
        } else {
            view->scanChannelStarted(details);
            view->scanChannelFinished(services, false);
            view->scanFinished();
        }
    }

    CommonServiceList list;
    TestTuner tuner{0};
    BoxSetTop setTop;
    IVRALegacyServiceListFactory factory;
    TerrestrialHelper terrestrial;
    MultiNetworkHelper helper;
    std::unique_ptr<IVRAControlTask> task;
    std::unique_ptr<IVRAControlInterface> api;
    bool initialised = false;
};

// The test broadcast: two television services (one HD), two radio, one data, one scrambled
// television service; every kind the views tell apart.
inline std::vector<BoxService> broadcastServices() {
    return {{"BBC ONE", 0x1001, 1, 0x01, false}, {"HD One", 0x1002, 50, 0x19, false}, {"Radio 4", 0x1003, 704, 0x02, false},
            {"Radio X", 0x1004, 705, 0x0A, false}, {"Text Data", 0x1005, 100, 0x0C, false}, {"Pay TV", 0x1006, 60, 0x16, true}};
}

// The tuner manager of the tests: the plain receiver's, with a number of tuners, each on a set
// of service indexes, and a choice whether a tuner is free.
class FakeTunerManager : public STBTunerManager {
public:
    int getNumberOfTuners() const override { return tuners; }
    bool isATunerFree() const override { return free; }
    bool isServiceIndexOnCurrentTransportStream(int tuner, int service) const override {
        auto at = onStream.find(tuner);
        return at != onStream.end() && at->second.count(service) != 0;
    }
    int tuners = 1;
    bool free = true;
    std::map<int, std::set<int>> onStream;
};

// The view preferences of the tests: the stored values, with a count of the stores.
class FakeViewPreferences : public AnyTunerViewPreferences {
public:
    bool favouriteMode() const override { return mode; }
    void setFavouriteMode(bool on) override {
        mode = on;
        ++stores;
    }
    int favouritesList() const override { return list; }
    void setFavouritesList(int l) override {
        list = l;
        ++stores;
    }
    int channelListType() const override { return type; }
    void setChannelListType(int t) override {
        type = t;
        ++stores;
    }
    bool additionalFavourites() const override { return additional; }
    void setCurrentService(int service) override { current = service; }
    void setPreviousService(int service) override { previous = service; }
    bool mode = false;
    int list = 0;
    int type = 0;
    bool additional = true;
    int stores = 0;
    int current = -2;  // -2: never set
    int previous = -2;
};

// The middleware's selections for the tests: the handles it was asked to select, in order; it
// accepts every call.
class SelectedHandles : public AnyServiceSelectionControl {
public:
    bool selectService(const CountedPointerOfUIMessageTargetPtr&, int serviceHandle, int, DecoderSet) override {
        selected.push_back(serviceHandle);
        return true;
    }
    bool deselectService(int) override { return true; }
    bool setTunerForEventAcquisition(int) override { return true; }
    std::vector<int> selected;
};

// The box with the application's list made over it and the test broadcast scanned into it.
class ScannedBox {
public:
    explicit ScannedBox(storagetest::DataStore& store, AnyPersistentStorage* storage = nullptr) : box(store, storage) {
        for (const BoxService& s : broadcastServices()) handles.push_back(box.addService(s));
        made = box.initialised && services.init(*box.api);
    }
    // Scans the test broadcast and runs the post-scan operations here (not on the list's thread).
    void scanAll(bool keepEncrypted = true) {
        services.registerTargetRegionSelector(&noRegions);
        box.scan(handles, false);
        services.performPostScanOperations(true, keepEncrypted);
        services.deregisterTargetRegionSelector();
    }
    // The service-list index of a service by name; -1 when absent.
    int indexOf(const char* name) const {
        for (int i = 0; i < services.size(); ++i) {
            if (services.name(i) == UString(name)) return i;
        }
        return -1;
    }

    class NoRegions : public TargetRegionSelector {
    public:
        bool getTargetRegionPreference(const ArrayOfTargetRegion&, TargetRegion&) override { return false; }
    };

    Box box;
    std::vector<int> handles;
    DemoServiceList services;
    NoRegions noRegions;
    bool made = false;
};

// The fixture of the view tests: the box over a real data store with the application's list made,
// and the test broadcast scanned into it unless the test asks for an empty list.
class ScannedBoxFixture : public ::testing::Test {
protected:
    explicit ScannedBoxFixture(bool scanFirst = true) : m_scanFirst(scanFirst) {}
    void SetUp() override {
        ASSERT_TRUE(store.started());
        box.reset(new ScannedBox(store));
        ASSERT_TRUE(box->made);
        if (!m_scanFirst) return;
        box->scanAll();
        ASSERT_EQ(6, box->services.size());
    }
    void TearDown() override { box.reset(); }

    storagetest::DataStore store;
    std::unique_ptr<ScannedBox> box;

private:
    bool m_scanFirst;
};

// The names of a view in view order, joined by commas; "(none)" without a view.
inline std::string viewNames(const ServiceListView* view) {
    if (view == nullptr) return "(none)";
    std::string names;
    for (int i = 0; i < view->size(); ++i) names += std::string(i ? "," : "") + view->serviceName(i).charArray();
    return names;
}

}  // namespace servicelistviewstest

#endif
