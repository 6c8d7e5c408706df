// The recording drive of the booking tests: a fixed disk in a root folder of the test's own with
// the bookings folder and its backup folder; the python reader of the booking files; a service
// host for the service look-ups; small makers of locators; a recordings side without recordings;
// a location data source answering from the test's table; a UI application refusing reminders;
// a booking system on the drive and the reminders of a manager.
#ifndef TESTS_BOOKING_SYSTEM_BOOKINGTESTSUPPORT_H
#define TESTS_BOOKING_SYSTEM_BOOKINGTESTSUPPORT_H

#include "booking_system/AnyBookingSystemDvr.h"
#include "booking_system/AnyBookingSystemUIApp.h"
#include "booking_system/AnyLocationDataSource.h"
#include "booking_system/BookingCollection.h"
#include "booking_system/BookingSystem.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/TvaDvbLocator.h"
#include "booking_system/TxInstanceCollection.h"
#include "ivra/IVRAFilePath.h"
#include "ivra/diru/DiruServiceIndex.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_filesystem.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/dsmcc/AnyDiruHost.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "tests/support/BuildPaths.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace bookingtest {

const char BOOKINGS[] = "0,a:/DVR/STORAGE/BOOKINGS";
const char BACKUP[] = "0,a:/DVR/STORAGE/BOOKBKUP";

class BookingDriveTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        setFixedDrives(1);
        PlatPartition partitions[] = {{1, "ext2", 400000, false}, {2, "ext2", 400000, false}};
        ASSERT_TRUE(plat_plug_disk("sda", 1000000, partitions, 2));
        ASSERT_EQ(1, ZAZ_FileSystemInit(2));
        for (const char* folder : {"0,a:/DVR", "0,a:/DVR/STORAGE", BOOKINGS, BACKUP}) ZAZ_FsCreateDirectory(folder);
    }
    void TearDown() override {
        zaz_fs_set_cut_countdown(-1);
        PortingRootTest::TearDown();
    }
    static std::string platformPath(const char* driveForm) {
        char path[ZAZ_FS_PATH_SIZE] = {0};
        ZAZ_FsFilespecToPlatformPath(driveForm, path);
        return path;
    }
    static std::string platformPath(const IVRAFilePath& path) { return platformPath(path.getRawPath()); }
    // The names of the plain files of a folder, sorted.
    static std::vector<std::string> listFolder(const char* driveForm) {
        std::vector<std::string> names;
        std::string command = "ls -1 '" + platformPath(driveForm) + "'";
        FILE* pipe = popen(command.c_str(), "r");
        char line[512];
        while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
            std::string name(line);
            if (!name.empty() && name.back() == '\n') name.pop_back();
            names.push_back(name);
        }
        if (pipe != nullptr) pclose(pipe);
        return names;
    }
    static std::string fileBytes(const std::string& platform) {
        std::string bytes;
        FILE* f = std::fopen(platform.c_str(), "rb");
        if (f == nullptr) return bytes;
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes += static_cast<char>(c);
        std::fclose(f);
        return bytes;
    }
    static void writeBytes(const std::string& platform, const std::string& bytes) {
        FILE* f = std::fopen(platform.c_str(), "wb");
        if (f == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

// What the python reader prints for a file, and its exit status.
struct PeerOutput {
    std::vector<std::pair<int, std::string>> records;
    std::string kind;
    int status = -1;
};

inline std::string peerScript() { return std::string(quoltBuildPath("QUOLT_BOOKING_PEERS")) + "/booking_files.py"; }

inline PeerOutput readWithPeer(const std::string& path) {
    PeerOutput out;
    std::string command = "/usr/bin/python3 '" + peerScript() + "' read '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char line[70000];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        size_t tab = text.find('\t');
        if (tab == std::string::npos) continue;
        if (text.compare(0, tab, "kind") == 0) out.kind = text.substr(tab + 1);
        else out.records.push_back(std::make_pair(std::stoi(text.substr(0, tab)), text.substr(tab + 1)));
    }
    int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

inline std::string hexOf(const UString& text) {
    std::string out;
    char two[3];
    for (unsigned i = 0; i < text.byteLength(); ++i) {
        std::snprintf(two, sizeof two, "%02x", text.byteArray()[i]);
        out += two;
    }
    return out;
}

// A service list of services 0x1000 to 0x10FF on network 0x233A: index = service id - 0x1000.
class RangeServiceHost : public AnyDiruHost {
public:
    void* requestFilter(int, const DIRU_FilterDescription&) override { return nullptr; }
    int cancelFilter(void*) override { return 0; }
    bool registerForAllPMTs(int, DIRU_PmtCallback, void*) override { return false; }
    bool deregisterForAllPMTs(int, DIRU_PmtCallback) override { return false; }
    void getPMTforService(int, int) override {}
    unsigned dsmccSectionQueueEntries() override { return 0; }
    unsigned dsmccMaximumCacheSize() override { return 0; }
    int dsmccTargetSpecificModules() override { return 0; }
    void getLanguagePreference(char language[4]) override { language[0] = 0; }
    bool softwareUpdateIsDescriptionApplicable(const DIRU_SsuSignallingDescription&) override { return false; }
    bool siGetDVBService(int index, DIRU_DVBService& service) override {
        if (index < 0 || index > 0xFF) return false;
        service = {-1, 0x233A, 0x1004, 0x1000 + index};
        return true;
    }
    bool siGetDVBServiceIndex(const DIRU_DVBService* service, int* index) override {
        if (service == nullptr || index == nullptr) return false;
        *index = -1;
        if (service->originalNetworkId != 0x233A || service->serviceId < 0x1000 || service->serviceId > 0x10FF) return false;
        *index = service->serviceId - 0x1000;
        return true;
    }
};

// A location data source answering from a table of CRIDs: a series lists CRIDs, a programme
// locations. A hook runs inside each resolveCrid (the tables are then lent to the caller).
class ScriptedLocations : public AnyLocationDataSource {
public:
    void series(const std::string& crid, std::vector<std::string> children) { set(crid, RESOLUTION_GROUP, std::move(children)); }
    void programme(const std::string& crid, std::vector<std::string> locations) { set(crid, RESOLUTION_PROGRAMME, std::move(locations)); }

    bool repopulateData() override { return true; }
    bool startResolutionPhase() override {
        m_phase.lock();
        return true;
    }
    bool resolveCrid(const char* crid, ResolutionType& type, LocationStatus& status, bool& located, LocationAcquire& acquire,
                     ArrayOfUString** results) override {
        if (hook) hook();
        ++resolutions;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_table.find(crid);
        if (it == m_table.end()) return false;
        m_results.emplace_back(new ArrayOfUString());
        for (const std::string& s : it->second.second) m_results.back()->push_back(UString(s.c_str()));
        type = it->second.first;
        status = 0;
        located = true;
        acquire = type == RESOLUTION_PROGRAMME ? 1 : 0;
        *results = m_results.back().get();
        return true;
    }
    bool endResolutionPhase() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_results.clear();
        }
        m_phase.unlock();
        return true;
    }
    void performHouseKeeping(AnyBookingSystem*) override { ++houseKeepings; }
    bool abortResolutionPhase() override { return false; }

    std::function<void()> hook;
    std::atomic<int> resolutions{0};
    std::atomic<int> houseKeepings{0};

private:
    void set(const std::string& crid, ResolutionType type, std::vector<std::string> texts) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_table[crid] = std::make_pair(type, std::move(texts));
    }
    std::mutex m_phase;
    std::mutex m_mutex;
    std::map<std::string, std::pair<ResolutionType, std::vector<std::string>>> m_table;
    std::vector<std::unique_ptr<ArrayOfUString>> m_results;
};

// A recordings side that knows no recordings.
class NoRecordings : public AnyBookingSystemDvr {
public:
    bool recordingQuery(int, DvrRecordingInfo&, DvrRecordingStats&) override { return false; }
    int getRecordingIdForUniqueName(const char*) override { return 0; }
};

// A UI application that refuses to set or update reminders while told to (as the receiver's UI
// does in standby), and passes every other call to the one it wraps.
class RefusingUIApp : public AnyBookingSystemUIApp {
public:
    explicit RefusingUIApp(AnyBookingSystemUIApp& inner) : m_inner(inner) {}
    DateTime getCurrentDateTime() override { return m_inner.getCurrentDateTime(); }
    bool doScheduleReminder(int priority, int existing, IVRAReminder& reminder, int& id, bool last) override {
        ++scheduleCalls;
        return !refusing.load() && m_inner.doScheduleReminder(priority, existing, reminder, id, last);
    }
    bool postScheduleReminder(int priority, int existing, IVRAReminder& reminder, int& id, bool last) override {
        ++scheduleCalls;
        return !refusing.load() && m_inner.postScheduleReminder(priority, existing, reminder, id, last);
    }
    bool deleteRecording(int reminderId, int recordingId, bool recording) override { return m_inner.deleteRecording(reminderId, recordingId, recording); }
    bool postDeleteRecording(int reminderId, int recordingId, bool recording) override {
        return m_inner.postDeleteRecording(reminderId, recordingId, recording);
    }
    int queryIndexFromId(int reminderId) override { return m_inner.queryIndexFromId(reminderId); }
    bool reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString& name, UString& description) override {
        return m_inner.reminderNeedsUpdating(reminderId, eventId, start, end, name, description);
    }
    bool isServiceHD(int onid, int tsid, int sid) override { return m_inner.isServiceHD(onid, tsid, sid); }

    std::atomic<bool> refusing{true};
    std::atomic<int> scheduleCalls{0};

private:
    AnyBookingSystemUIApp& m_inner;
};

// A booking system over the drive's bookings folders and its three collections; a stop and a
// start again is a restart of the receiver.
struct BookingSystemOnDrive {
    // Whether the booking system read its files.
    bool start(AnyBookingSystemDvr& dvr, AnyLocationDataSource& source, AnyBookingSystemUIApp* ui) {
        bookings.reset(new BookingCollection(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), BookingSystem::getNextBookingSystemId));
        contents.reset(new ContentCollection(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), BookingSystem::getNextBookingSystemId));
        instances.reset(new TxInstanceCollection(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), BookingSystem::getNextBookingSystemId));
        system.reset(new BookingSystem(dvr, *bookings, *contents, *instances, source, IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP)));
        return system->initialise(ui);
    }
    void stop() {
        system.reset();
        instances.reset();
        contents.reset();
        bookings.reset();
    }
    BookingSystem* operator->() const { return system.get(); }

    std::unique_ptr<BookingCollection> bookings;
    std::unique_ptr<ContentCollection> contents;
    std::unique_ptr<TxInstanceCollection> instances;
    std::unique_ptr<BookingSystem> system;
};

// The reminders the manager holds, in its order.
inline std::vector<IVRAReminder> remindersOf(IVRAReminderManager& manager) {
    std::vector<IVRAReminder> all;
    for (int i = 0; i < manager.queryTotal(); ++i) {
        IVRAReminder r;
        if (manager.getReminderByIndex(i, r)) all.push_back(r);
    }
    return all;
}

// Installs the range host for the life of the object.
struct ServiceHostScope {
    ServiceHostScope() { DIRU_SetServiceHost(&host); }
    ~ServiceHostScope() { DIRU_SetServiceHost(nullptr); }
    RangeServiceHost host;
};

}  // namespace bookingtest

#endif
