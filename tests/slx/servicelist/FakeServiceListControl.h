// The control interface and control task as the application's list, duplicate removal and the
// region comparer see them, answering from a common service list of the test's own: names,
// visibility, addresses and ids of its services, target regions and signal scores the test sets,
// a scan publisher that records its listeners, and a control task that forwards the UI deleted
// marks to the list and keeps the messages posted to it.
#ifndef TESTS_SLX_SERVICELIST_FAKESERVICELISTCONTROL_H
#define TESTS_SLX_SERVICELIST_FAKESERVICELISTCONTROL_H

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/AnyScanPublisher.h"
#include "slx/servicelist/AnyServiceListControl.h"
#include "slx/servicelist/AnyServiceListControlTask.h"
#include "slx/servicelist/AnyServiceUserDataFactory.h"
#include "slx/servicelist/AnySignalQualityComparator.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/IVRAServiceUserData.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "utilities/AnyMessage.h"
#include "utilities/UString.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

// Keeps the listeners in order of registration and never calls them; a test looks at the list
// itself to see who is registered.
class FakeScanPublisher : public AnyScanPublisher {
public:
    bool registerListener(AnyScanListener* listener) override {
        // A second registration is refused rather than stored twice, so one deregistration is
        // enough to take a listener off completely.
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) return false;
        listeners.push_back(listener);
        return true;
    }
    bool deregisterListener(AnyScanListener* listener) override {
        auto at = std::find(listeners.begin(), listeners.end(), listener);
        if (at == listeners.end()) return false;
        listeners.erase(at);
        return true;
    }
    std::vector<AnyScanListener*> listeners;
};

// Works on the caller's list by reference, so that list has to outlive the task. It owns the
// messages it has accepted.
class FakeControlTask : public AnyServiceListControlTask {
public:
    explicit FakeControlTask(ServiceList& list) : m_list(list) {}
    ~FakeControlTask() override {
        // Deletes whatever is still in posted. A test that deletes a message itself must also take
        // it out of the vector, or it would be deleted twice.
        for (AnyMessage* m : posted) delete m;
    }
    void markServiceUIDeletedState(int handle, bool deleted, bool all, bool mark) override {
        // Counted before forwarding, so the count covers every call, whatever the list makes of
        // it.
        ++markCalls;
        m_list.markServiceUIDeletedState(handle, deleted, all, mark);
    }
    // Terrestrial channels by number and type; cable by frequency; IP by address and port.
    bool setAddressFromRFChannelDetails(const RFChannelDetails& d, TransportStreamAddress& address) const override {
        // Types without a case of their own, satellite ones included, take the default branch and
        // are built from the channel number.
        switch (d.networkType()) {
            case NETWORK_DVB_C:
                // Frequency and symbol rate come from the details, while the modulation is QAM64
                // whatever they hold.
                address = TransportStreamAddress(static_cast<unsigned>(d.frequency()), static_cast<unsigned>(d.symbolRate()), 8000,
                                                 MODULATION_QAM64);
                break;
            case NETWORK_ANALOGUE:
                address = TransportStreamAddress(d.channelNumber(), ANALOG_TV_SYSTEM_DEFAULT);
                break;
            case NETWORK_IP:
                address = TransportStreamAddress(d.ipAddress(), d.ipPort());
                break;
            default:
                address = TransportStreamAddress(d.channelNumber(), static_cast<ZAZ_Network>(d.networkType()));
                // The constructor used here takes no hierarchy, so it is set afterwards, and in
                // this branch alone.
                address.setHierarchy(d.isHierarchical());
                break;
        }
        return true;
    }
    bool isNITServiceUpdateRequired() override { return nitUpdateRequired; }
    bool postMessage(AnyMessage* message) override {
        // A refused message isn't stored and stays the caller's to delete; ownership passes only
        // when the result is true.
        if (refusePosts) return false;
        posted.push_back(message);
        return true;
    }

    bool nitUpdateRequired = false;
    bool refusePosts = false;
    int markCalls = 0;
    std::vector<AnyMessage*> posted;

private:
    ServiceList& m_list;
};

class FakeSignalQuality : public AnySignalQualityComparator {
public:
    // The difference is positive when a is the better: scores of 90 and 10 give 80. If either
    // handle has no score the result is false and difference is left untouched, so it must not be
    // read then.
    bool compare(int a, int b, int& difference) const override {
        auto x = scores.find(a);
        auto y = scores.find(b);
        if (x == scores.end() || y == scores.end()) return false;
        difference = x->second - y->second;
        return true;
    }
    // Keyed by service handle, not by position in the view, so entries stay right when services
    // are removed or moved.
    std::map<int, int> scores;
};

class FakeServiceListControl : public AnyServiceListControl {
public:
    // Inside the parentheses list means the parameter, which hides the member of the same name;
    // control and task thus work on the same caller's list, which must outlive both.
    explicit FakeServiceListControl(CommonServiceList& list) : list(list), task(list) {}

    bool queryServiceName(int handle, UString& name) const override {
        Service s;
        if (!list.lookupService(handle, s)) return false;
        // The length is passed along with the characters, so the conversion doesn't have to look
        // for a terminator. For an unknown handle the function has already returned and name is
        // unchanged.
        name = UString(s.rawName().charArray(), s.rawName().length());
        return true;
    }
    bool queryServiceVisible(int handle, bool& visible) const override {
        Service s;
        if (!list.lookupService(handle, s)) return false;
        visible = s.visibleService();
        return true;
    }
    bool queryServiceTransportStreamAddress(int handle, TransportStreamAddress& address) const override {
        return list.lookup(handle, address);
    }
    bool queryServiceTargetRegions(int handle, ArrayOfTargetRegion& out) const override {
        auto at = regions.find(handle);
        if (at == regions.end()) return false;
        // Regions are appended and out isn't cleared first, so a reused array keeps its old
        // contents. A handle with an empty entry gives true and adds nothing, whereas one without
        // an entry gives false.
        for (const TargetRegion& r : at->second) out.push_back(r);
        return true;
    }
    bool queryServiceId(int handle, int& id) const override { return field(handle, id, [](const Service& s) { return static_cast<int>(s.id()); }); }
    bool queryServiceTransportStreamId(int handle, int& tsid) const override { return field(handle, tsid, [](const Service& s) { return s.tsid(); }); }
    bool queryServiceOriginalNetworkId(int handle, int& onid) const override { return field(handle, onid, [](const Service& s) { return s.onid(); }); }
    bool queryServiceType(int handle, ServiceType& type) const override {
        Service s;
        if (!list.lookupService(handle, s)) return false;
        type = s.type();
        return true;
    }
    bool queryServiceNetworkType(int handle, NetworkType& type) const override {
        Service s;
        if (!list.lookupService(handle, s)) return false;
        type = s.networkType();
        return true;
    }
    AnyScanPublisher& getScanPublisher() override { return scans; }
    // With withTask off the caller gets null and can be tested without a control task; the task
    // object itself still exists and can be inspected.
    AnyServiceListControlTask* controlTask() override { return withTask ? &task : nullptr; }
    const AnySignalQualityComparator& signalQualityComparator() const override { return quality; }

    CommonServiceList& list;
    FakeScanPublisher scans;
    FakeControlTask task;
    FakeSignalQuality quality;
    std::map<int, std::vector<TargetRegion>> regions;
    bool withTask = true;

private:
    // The common path of the integer queries: get is called only once the service has been found,
    // so out keeps its old value for an unknown handle.
    template <typename Get>
    bool field(int handle, int& out, Get get) const {
        Service s;
        if (!list.lookupService(handle, s)) return false;
        out = get(s);
        return true;
    }
};

// User data of a fixed size: its bytes are the service handle's low byte plus a counter set by
// the test; it refuses to be written or read when told to.
class FakeUserData : public IVRAServiceUserData {
public:
    // Only the low byte is kept: handle 0x1234 gives 0x34, and handles 256 apart give equal data.
    explicit FakeUserData(int handle) : value(static_cast<unsigned char>(handle)) {}
    int write(unsigned char* buffer, unsigned size) override {
        if (refuse) return -1;
        // Fills the whole buffer with the one byte, so any size asked for is met and reported back
        // as written.
        memset(buffer, value, size);
        return static_cast<int>(size);
    }
    int read(const unsigned char* buffer, unsigned size) override {
        // Refusal wins over an empty buffer: -1 when refusing, even for size 0, otherwise 0 for no
        // data. In both cases value is kept and the buffer isn't touched.
        if (refuse || size == 0) return refuse ? -1 : 0;
        // One byte is enough to restore what write() produced, since it made them all equal; the
        // full size is still reported as read.
        value = buffer[0];
        return static_cast<int>(size);
    }
    unsigned char value;
    bool refuse = false;
};

class FakeUserDataFactory : public AnyServiceUserDataFactory {
public:
    IVRAServiceUserData* createUserData(int handle) override {
        // Counted before the refusal, so made gives the number of requests and not of objects
        // created.
        ++made;
        if (refuse) return nullptr;
        // The factory keeps no pointer to what it makes, so deleting the object is up to the
        // receiver.
        return new FakeUserData(handle);
    }
    int made = 0;
    bool refuse = false;
};

#endif
