// The service list control of the control task through the facade and the UI's
// list view: registration, storage with its notifications and a restart, the
// type simplification, services added one by one and from the service-list
// file, and the IP channel list built line by line.
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/IVRAServiceList.h"
#include "slx/scan/MultiNetworkHelper.h"
#include "slx/selection/TerrestrialHelper.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/DvbServiceStorageAdapter.h"
#include "slx/servicelist/IVRALegacyServiceListFactory.h"
#include "slx/servicelist/ServiceListFileMessage.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/ivra/ScanEventLog.h"
#include "tests/slx/acquisition/StorageTestSupport.h"
#include "tests/slx/servicelist/FakeServiceListControl.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace servicelistcontroltest {

namespace {

const int UK_ONID = 0x233A;

class ListSetTop : public NullSetTop {
public:
  ListSetTop(ServiceList &list, AnyTuner &tuner)
      : NullSetTop(&list), m_tuner(tuner) {}
  AnyTuner *tuner(unsigned index) override {
    return index == 0 ? &m_tuner : nullptr;
  }
  unsigned numberOfTuners() override { return 1; }

private:
  AnyTuner &m_tuner;
};

// The UI's view: user data of the test's own; the viewer's region is never
// asked for here.
class UIList : public IVRAServiceList {
public:
  IVRAServiceUserData *newUserData(int handle) override {
    return new FakeUserData(handle);
  }
  void getTargetRegionPreference(const ArrayOfTargetRegion &,
                                 TargetRegion &) override {
    ++regionQuestions;
  }
  int regionQuestions = 0;
};

// The control task over a service list and the data store, with its facade.
class Box {
public:
  Box(storagetest::DataStore &store)
      : list(0x9000), setTop(list, tuner), helper(list) {
    list.initialise(1000);
    list.addServiceStorageAdapter(new DvbServiceStorageAdapter());
    helper.addHelper(NETWORK_TERRESTRIAL, terrestrial);
    ControlTaskCollaborators collaborators;
    collaborators.storage = &store.storage();
    collaborators.serviceListFactory = &factory;
    collaborators.networkHelper = &helper;
    task.reset(new IVRAControlTask(setTop, collaborators));
    initialised = task->initialise();
    api.reset(new IVRAControlInterface(*task));
    task->getScanPublisher()->registerListener(&log);
    task->getServiceListChangePublisher()->registerListener(&log);
    task->getChannelListChangePublisher()->registerListener(&log);
  }
  ~Box() {
    task->getScanPublisher()->deregisterListener(&log);
    task->getServiceListChangePublisher()->deregisterListener(&log);
    task->getChannelListChangePublisher()->deregisterListener(&log);
  }
  // A terrestrial service on RF channel 21 with its LCN.
  int addService(const char *name, unsigned id, int lcn) {
    Service s(quolt::String(name), quolt::String("P"), id, -1, lcn, -1, -1,
              UK_ONID, 0x1001, 0x3001, 256, -1, 13, static_cast<ServiceType>(1),
              NETWORK_DVB_T, 7);
    list.addDownloadedService(
        TransportStreamAddress(21, ZAZ_Network(NETWORK_DVB_T)), s,
        UString("Net"));
    return s.handle();
  }

  CommonServiceList list;
  TestTuner tuner{0};
  ListSetTop setTop;
  IVRALegacyServiceListFactory factory;
  TerrestrialHelper terrestrial;
  MultiNetworkHelper helper;
  std::unique_ptr<IVRAControlTask> task;
  std::unique_ptr<IVRAControlInterface> api;
  ScanEventLog log;
  bool initialised = false;
};

class ServiceListControl : public ::testing::Test {
protected:
  void SetUp() override {
    box.reset(new Box(store));
    ASSERT_TRUE(box->initialised);
  }
  void TearDown() override { box.reset(); }

  storagetest::DataStore store;
  std::unique_ptr<Box> box;
};

} // namespace

TEST_F(ServiceListControl, TheFirstListRegisteredStays) {
  UIList first, second;
  ASSERT_TRUE(first.initialise(*box->api, IVRAServiceUserDataInfo{1, 4}));
  EXPECT_FALSE(first.initialise(*box->api, IVRAServiceUserDataInfo{1, 4}));
  ASSERT_TRUE(second.initialise(*box->api, IVRAServiceUserDataInfo{1, 4}));
  EXPECT_EQ(first.list(), box->task->uiServiceList());
  EXPECT_NE(second.list(), box->task->uiServiceList());

  // Without a wrapped list the view answers with its defaults.
  UIList none;
  EXPECT_EQ(-1, none.size());
  EXPECT_EQ(-1, none.handle(0));
  EXPECT_TRUE(none.visible(0));
  EXPECT_FALSE(none.writeToPersistentStorage());
  EXPECT_EQ(0, none.removeServicesWithSpecialRsnValues());
}

// A write tells the channel-list observers; with notifications enabled also the
// service-list observers. What was written is read back by a new box after a
// restart of the data store.
TEST_F(ServiceListControl, WrittenListIsReadBackAfterARestart) {
  int one = -1;
  {
    UIList ui;
    ASSERT_TRUE(ui.initialise(*box->api, IVRAServiceUserDataInfo{1, 4}));
    AnyServiceList &view = *ui.list();
    one = box->addService("One", 0x101, 1);
    int two = box->addService("Two", 0x102, 2);
    view.clearLastScanInfo();
    VectorOfint found;
    found.push_back(one);
    found.push_back(two);
    view.scanChannelStarted(RFChannelDetails(21));
    view.scanChannelFinished(ChannelServices(found, RFChannelDetails(21)),
                             false);
    view.scanFinished();
    ui.updateFromLastScan(IVRAServiceListUpdateOptions{1, 0, 1, 0, 0, nullptr});
    ASSERT_EQ(2, ui.size());
    ui.renumberServicesAndRemoveDuplicates(false, false, 1, 999, 800, 899);
    EXPECT_EQ(1, ui.rsn(ui.findHandle(one)));
    EXPECT_EQ(2, ui.rsn(ui.findHandle(two)));

    ui.enableServiceListChangedNotifications(false);
    box->log.clear();
    ASSERT_TRUE(ui.writeToPersistentStorage());
    EXPECT_EQ(std::vector<std::string>({"channels changed"}), box->log.lines());
    ui.enableServiceListChangedNotifications(true);
    box->log.clear();
    ASSERT_TRUE(ui.writeToPersistentStorage());
    EXPECT_EQ(
        std::vector<std::string>({"channels changed", "services changed"}),
        box->log.lines());
  } // the UI's view goes before the box it was made for

  box.reset();
  ASSERT_TRUE(store.restart());
  box.reset(new Box(store));
  UIList again;
  ASSERT_TRUE(again.initialise(*box->api, IVRAServiceUserDataInfo{1, 4}));
  ASSERT_TRUE(again.readFromPersistentStorage());
  ASSERT_EQ(2, again.size());
  EXPECT_EQ(UString("One"), again.name(again.findFromRsn(1)));
  EXPECT_EQ(UString("Two"), again.name(again.findFromRsn(2)));
  EXPECT_TRUE(box->list.serviceExists(one));
}

TEST_F(ServiceListControl, ServiceTypesSimplify) {
  UIList ui;
  ASSERT_TRUE(ui.initialise(*box->api, IVRAServiceUserDataInfo{1, 4}));
  struct Case {
    int in, uk, turkey;
  } cases[] = {{0, 0, 0},    {1, 1, 1},       {2, 2, 2},   {3, 3, 3},
               {12, 12, 12}, {129, 129, 129}, {10, 2, 2},  {17, 1, 1},
               {22, 1, 1},   {25, 1, 1},      {211, 1, 1}, {255, 1, 1},
               {130, 0, 2},  {4, 0, 0},       {11, 0, 0},  {128, 0, 0},
               {131, 0, 0},  {200, 0, 0}};
  for (CountryCode country : {CountryCode(13), CountryCode(33)}) {
    box->task->setCountry(country);
    for (const Case &c : cases) {
      ServiceType type = static_cast<ServiceType>(c.in);
      ui.simplifyServiceType(type);
      EXPECT_EQ(country == 33 ? c.turkey : c.uk, static_cast<int>(type))
          << "type " << c.in << " in country " << country;
    }
  }
}

// Each line adds a channel numbered by the counter, its address cut from the
// line; the end line releases the list (no customer mode takes it here) and
// starts the counter again.
TEST_F(ServiceListControl, IPChannelListLineByLine) {
  int number = -7;
  EXPECT_TRUE(box->api->createIPChannel("END OF CHANNEL LIST", &number));
  EXPECT_EQ(-7, number);
  EXPECT_TRUE(box->task->ipChannels().isNull());

  struct Line {
    const char *text;
    const char *address;
  } lines[] = {
      {"udp://@239.1.1.1:1234", "@239.1.1.1"},
      {"rtp://239.255.255.250:5004", "239.255.255.250"},
      {"udp://@1.2.3.4:1", "@1.2."},
      {"short", ""}, // shorter than 11 characters: no address
      {"udp://@239.100.100.100.100.100:1234", "@239.100.100.100.10"},
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(box->api->createIPChannel(lines[i].text, &number));
    EXPECT_EQ(i, number);
  }
  CountedPointerOfVectorOfServiceListFileData channels =
      box->task->ipChannels();
  ASSERT_FALSE(channels.isNull());
  ASSERT_EQ(5u, channels->size());
  for (unsigned i = 0; i < 5; ++i) {
    const ServiceListFileData &d = (*channels)[i];
    EXPECT_EQ(std::string("Channel") + std::to_string(i),
              d.serviceName.charArray());
    EXPECT_STREQ(lines[i].address, d.ipAddress.charArray()) << lines[i].text;
    EXPECT_EQ(1234, d.port);
    EXPECT_EQ(static_cast<int>(i), d.serviceId);
    EXPECT_EQ(static_cast<int>(i), d.logicalChannelNumber);
    EXPECT_EQ(64, d.networkType);
    EXPECT_STREQ("PULMO", d.domainName.charArray());
  }
  EXPECT_TRUE(box->api->createIPChannel("END OF CHANNEL LIST", &number));
  EXPECT_TRUE(box->task->ipChannels().isNull());
  EXPECT_TRUE(box->api->createIPChannel("udp://@239.9.9.9:1234", &number));
  EXPECT_EQ(0, number);
  EXPECT_TRUE(box->api->createIPChannel("END OF CHANNEL LIST", &number));
}

// Services added by hand and from the service-list file are announced like a
// scan's, "scan finished" under the task mutex as a scan's end is (so that no
// report of a running scan comes between).
TEST_F(ServiceListControl, ServicesAddedOneByOneAreAnnouncedAsAScan) {
  std::mutex heardLock;
  std::vector<bool> finishedUnderTaskMutex;
  box->log.onFinished = [&] {
    std::lock_guard<std::mutex> guard(heardLock);
    finishedUnderTaskMutex.push_back(box->task->isTaskMutexHeldByCaller());
  };
  int handle = box->api->addServiceToCommonServiceList(
      TransportStreamAddress(22, ZAZ_Network(NETWORK_DVB_T)), 0x321,
      quolt::String("By hand"), UK_ONID, 0x1002);
  ASSERT_GE(handle, 0);
  Service added;
  ASSERT_TRUE(box->list.lookupService(handle, added));
  EXPECT_STREQ("By hand", added.rawName().charArray());
  EXPECT_EQ(0x321u, added.id());
  EXPECT_EQ(std::vector<std::string>({"finished 22: 1", "scan finished"}),
            box->log.lines());
  EXPECT_EQ(std::vector<int>({handle}), box->log.handles());

  box->log.clear();
  int a = box->addService("A", 0x201, 5), b = box->addService("B", 0x202, 6);
  CountedPointerOfSolvaneServices services(new ArrayOfService);
  Service s;
  box->list.lookupService(a, s);
  services->push_back(s);
  box->list.lookupService(b, s);
  services->push_back(s);
  TransportStreamAddress channel(23, ZAZ_Network(NETWORK_DVB_T));
  ASSERT_TRUE(box->task->postMessage(
      new ServiceListFileMessage(CountedPointerOfSolvaneServices(), channel,
                                 ServiceListFileMessage::CHANNEL_STARTING)));
  ASSERT_TRUE(box->task->postMessage(new ServiceListFileMessage(
      services, channel, ServiceListFileMessage::CHANNEL_SERVICES)));
  ASSERT_TRUE(box->task->postMessage(new ServiceListFileMessage(
      CountedPointerOfSolvaneServices(), TransportStreamAddress(),
      ServiceListFileMessage::COMPLETE)));
  ASSERT_TRUE(eventually([&] { return box->log.has("scan finished"); }));
  EXPECT_EQ(std::vector<std::string>({"started 23", "finished 23: 1",
                                      "finished 23: 1", "channels changed",
                                      "scan finished"}),
            box->log.lines());
  EXPECT_EQ(std::vector<int>({a, b}), box->log.handles());
  std::lock_guard<std::mutex> guard(heardLock);
  EXPECT_EQ(std::vector<bool>({true, true}), finishedUnderTaskMutex);
}

// The country sets the plan options: Ireland both without the full band, France
// and Norway both with it, any other country option 1 alone; a requested
// full-band search turns the full band on.
TEST_F(ServiceListControl, CountrySetsThePlanOptions) {
  struct Case {
    CountryCode country;
    bool option1, option2, fullBand;
  } cases[] = {{37, true, true, false},
               {4, true, true, true},
               {8, true, true, true},
               {13, true, false, false},
               {5, true, false, false}};
  for (const Case &c : cases) {
    box->api->setCountry(c.country);
    bool option1 = false, option2 = false, fullBand = false;
    box->task->getTuning(option1, option2, fullBand);
    EXPECT_EQ(c.country, box->api->getCountry());
    EXPECT_EQ(c.option1, option1) << c.country;
    EXPECT_EQ(c.option2, option2) << c.country;
    EXPECT_EQ(c.fullBand, fullBand) << c.country;
    EXPECT_EQ(c.fullBand, box->api->isFullBandSupported()) << c.country;
  }
  box->api->setFullBandSearchRequest(true);
  box->api->setTuning(true, false, false);
  EXPECT_TRUE(box->api->isFullBandSupported());
}

}  // namespace servicelistcontroltest
