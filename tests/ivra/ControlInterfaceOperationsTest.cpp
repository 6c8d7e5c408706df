// Every operation of the control facade, from the list of its operations kept as data
// (tests/fixtures/ivra/facade-operations.txt): each name of the list has a call in the table
// below, and each call of the table (every overload, and the facade's operations beyond the list)
// reports its own name to the notify hook, or nothing when the operation is one of the silent
// ones. An operation the facade lacks fails to compile here; one the table lacks fails the test
// by name.
#include "ivra/IPParams.h"
#include "ivra/IVRASoftwareVersionInfo.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "porting/system/zaz_virtual_remote.h"
#include "slx/av/AudioPreferences.h"
#include "slx/guide/EventCacheSettings.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/selection/RFScanParameters.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/servicelist/AnyServiceUserDataFactory.h"
#include "slx/servicelist/IVRALegacyServiceList.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "slx/tables/Guidance.h"
#include "slx/tables/MultiLanguageComponent.h"
#include "slx/tables/EventWindow.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/support/TestRootFolder.h"
#include "utilities/AppNotify.h"
#include "utilities/BasicArrays.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Guards s_reports: recordReport holds it for the append and takeReports for the swap, so a report
// made on another thread cannot collide with a take. It is a plain, non-recursive mutex, so code
// that already holds it must not make a call that reports, or that thread would wait for itself.
std::mutex s_lock;
// The names reported since the last take, oldest first and with repeats kept, since the comparison
// in the test depends on both order and count. It stands at namespace scope because the notify
// hook is a bare function that gets only the name and has no argument through which a fixture
// could be reached. It therefore outlives each fixture, and SetUp has to empty it.
std::vector<std::string> s_reports;

// The notify hook of these tests. It adds one entry per call and filters nothing, so an operation
// that reports twice leaves two entries. The name must not be null, because a std::string is built
// from it. The work under the lock is one append, so a reporting thread is held up only briefly.
void recordReport(const char* name) {
    std::lock_guard<std::mutex> guard(s_lock);
    // The characters are copied into a std::string here, which matters for the callNotifyFunction
    // entry of the table: its text "x" lives in an array local to the lambda and is gone by the
    // time the reports are compared. Keeping the pointer instead would leave it dangling.
    s_reports.push_back(name);
}

// Returns the reports so far and leaves the record empty. It is used in two ways: with the result
// dropped, to clear the record before something is measured, and with the result compared, to see
// what one call reported. A report that arrives after the take waits for the next one. With no
// reports the result is an empty vector, which is what a silent operation is expected to give.
std::vector<std::string> takeReports() {
    std::lock_guard<std::mutex> guard(s_lock);
    std::vector<std::string> taken;
    // The swap with an empty vector reads and clears in one step and copies no strings. Because
    // both happen under the one lock, a report cannot arrive between the reading and the clearing
    // and be lost.
    taken.swap(s_reports);
    return taken;
}

// The names of the list, in order, each once.
std::vector<std::string> listedOperations() {
    // QUOLT_FIXTURES_DIR has to be defined by the build as a string. The open is not checked here:
    // a file that cannot be opened ends as an empty list of names, which the size check in the
    // test turns into a failure.
    std::ifstream file(std::string(QUOLT_FIXTURES_DIR) + "/ivra/facade-operations.txt");
    std::stringstream text;
    // Reads the whole file in one go, line ends included. When the file is not open or is empty,
    // no character is inserted and the string taken from the stream is simply empty.
    text << file.rdbuf();
    // The text needs a named string: the regex iterator and its matches hold positions within it,
    // so it has to stay alive and unchanged until the loop is over. Iterating over a temporary
    // result of str() would leave those positions dangling.
    std::string all = text.str();
    std::vector<std::string> names;
    // Works beside the vector: the set decides whether a name is new, the vector keeps the order
    // of the file. The set alone would return the names sorted by their characters.
    std::set<std::string> seen;
    // Takes a name only when the backquotes enclose nothing but letters and underscores. `setLed`
    // in the file gives setLed, while `setLed(0)`, or a quoted text with a digit or a space, gives
    // no match and so is not required of the table. An operation with a digit in its name would
    // need the character class widened. The parentheses make group 1, the name without its quotes.
    std::regex name("`([A-Za-z_]+)`");
    // Walks the matches from the start of the text to its end; the default-constructed iterator
    // `end` marks that no match is left. The iterator refers to the regex object as well, which is
    // why the pattern is a named variable that outlives the loop.
    for (std::sregex_iterator i(all.begin(), all.end(), name), end; i != end; ++i) {
        // insert() returns a pair whose second part is true only when the name was not yet in the
        // set. If the file quotes `selectService` for each of three overloads, the first adds it
        // to the vector and the other two are passed over. Index 1 is the group inside the
        // backquotes; index 0 would include them.
        if (seen.insert((*i)[1]).second) names.push_back((*i)[1]);
    }
    return names;
}

// What a call reports when it is not the plain case (its own name once, or nothing when silent).
const std::map<std::string, std::vector<std::string>>& particularReports() {
    // Maps an operation's name to its full expected record, in order and with its own name
    // included, because the test uses the value in place of the plain expectation and adds nothing
    // to it. The order counts: the first-channel helper is expected to ask VHF before UHF, the
    // last-channel helper UHF before VHF. An entry holds for every overload of its name, as the
    // table's calls are looked up by name alone. The map is built at the first call and kept for
    // the rest of the process.
    static const std::map<std::string, std::vector<std::string>> reports = {
        // The tuner-channel helpers ask the band helpers; with no channel details both bands are
        // asked.
        {"getFirstTunerChannel", {"getFirstTunerChannel", "getFirstVhfChannel", "getFirstUhfChannel"}},
        {"getLastTunerChannel", {"getLastTunerChannel", "getLastUhfChannel", "getLastVhfChannel"}},
        // The caller's text follows the operation's own name.
        {"callNotifyFunction", {"callNotifyFunction", "x"}},
        // The control task reports these once more from inside.
        {"queryServicePids", {"queryServicePids", "queryServicePids"}},
        {"setTeletextLanguageGroupPreference", {"setTeletextLanguageGroupPreference", "setTeletextLanguageGroupPreference"}},
        {"isMhegProfileSupported", {"isMhegProfileSupported", "isMhegProfileSupported"}},
        {"clearWebAutoUpdateSuccessFlag", {"clearWebAutoUpdateSuccessFlag", "clearWebAutoUpdateSuccessFlag"}},
        // The request message of an internet search reports its making.
        {"searchForWebUpdate", {"searchForWebUpdate", "DoWebUpdateFinderMessage"}},
    };
    // Returned by reference to the one static map. The test compares the iterator from one call
    // with end() from another, which is valid only when both calls give the same map; returning a
    // copy would compare iterators of two different containers.
    return reports;
}

// The application's user data: none.
class NoUserData : public AnyServiceUserDataFactory {
public:
    // Answers each request with null. The factory is there because the service lists built for the
    // writeServiceList and readServiceList entries take one in their constructor. Those entries
    // check only what is reported, so they need no application data behind a service.
    IVRAServiceUserData* createUserData(int) override { return nullptr; }
};

// Fixture of both tests. GoogleTest builds a new object for each test, so each gets its own tuner,
// set-top, task and facade. The notify hook, the record of reports and the virtual remote's
// settings belong to the process instead, and are what SetUp and TearDown look after. The members
// are constructed before SetUp runs, so reports made during construction do not count towards a
// test.
class ControlInterfaceOperations : public ::testing::Test {
protected:
    // Prepares what lies outside the fixture object, before a test calls its first operation: the
    // refusal of a reset, then the virtual remote's settings, then the hook, and last an empty
    // record. The clearing comes after the hook is in place, so that the record is empty when the
    // test begins.
    void SetUp() override {
        // A reset asked for by an operation is refused by the simulated box instead of ending the
        // test's process, and the virtual remote's servers take ports the system chooses.
        std::string refuse = testRootFolder() + "/sys/quolt/refuse";
        // The refusal is a file named reboot in the refuse folder under the test root. `mkdir -p`
        // accepts a folder that exists and `>` overwrites the file, so repeating this for each
        // test works; `&&` makes a failure of either step show in the exit status. The single
        // quotes allow spaces in the root's path, but not a single quote. A failed ASSERT here
        // keeps the test body from running, which matters because the systemReset and warmReset
        // entries have many others after them.
        ASSERT_EQ(0, system(("mkdir -p '" + refuse + "' && echo refused > '" + refuse + "/reboot'").c_str()));
        // (Once: the servers, once started, read the settings for the rest of the process.)
        static std::once_flag configured;
        // SetUp runs once per test but the flag is static, so the settings are passed once per
        // process, whichever test comes first. This has to come before the table's
        // virtualRemoteInit entry is called. The child process of the low-power test runs the
        // program anew with a flag of its own, and so configures the remote for itself.
        std::call_once(configured, [] { zaz_virtual_remote_configure(ZazVirtualRemoteSettings{0, 0, 0, 10000, 30000}); });
        // app_notify is one object for the whole process, so this catches reports from the facade
        // and from the control task behind it alike; the entries that expect a second report
        // depend on that. The table's own setNotifyFunction entry passes recordReport again for
        // the same reason: another function there would cut off the record for the entries after
        // it.
        quolt::app_notify.setNotifyFunction(recordReport);
        // The result is dropped on purpose: s_reports outlives the fixtures, and what an earlier
        // test left in it must not be counted here.
        takeReports();
    }
    // Takes the hook out before the members are destroyed, since GoogleTest calls TearDown ahead
    // of the fixture's destructor. Reports made while the facade and the task go down are
    // therefore not recorded. The record itself is left as it is; the next SetUp empties it.
    void TearDown() override { quolt::app_notify.setNotifyFunction(nullptr); }

    // The four members build on one another in the order they are declared: the set-top gets the
    // address of the tuner, the task gets the set-top and the facade gets the task. C++ constructs
    // them in this order and destroys them in reverse, so moving a line would hand out an object
    // that is not constructed yet, or leave one in use after its destruction.
    TestTuner tuner{0};
    // The inner braces are the list of tuners, here a single one. The list holds an address, so
    // the set-top refers to the tuner member above and does not own a tuner of its own.
    TestSetTop setTop{{&tuner}};
    // Collaborators are passed with their default values only; the test supplies none of its own.
    // What the operations find behind the task is thus what the defaults and the simulated set-top
    // offer, which is enough here because names are checked and results are not.
    IVRAControlTask task{setTop, ControlTaskCollaborators()};
    // The object under test. Both tests call the operations through it, and the hook shows which
    // names come out, whether the facade or something it calls reported them.
    IVRAControlInterface facade{task};
};

}  // namespace

// Runs in three steps: build a table of calls, check that the listed names are all in it, then
// make each call and compare its reports. The calls share one facade and run in table order, so
// whatever an operation changes is still changed for those after it. Return values and output
// arguments are ignored; only the names reported are judged. Most arguments are zeros, nulls,
// empty texts or default objects, so an operation added to the table has to cope with the values
// its entry passes.
TEST_F(ControlInterfaceOperations, EveryListedOperationIsCalledAndReportsItsNameOrIsSilent) {
    // An output argument: silentOperations fills in how many names its array holds. The count is
    // needed because the array comes back as a bare pointer.
    unsigned silentCount = 0;
    // The facade itself says which operations are silent, so the test keeps no second copy of that
    // list. An operation that stops reporting has to be entered there as well, otherwise this test
    // still expects its name and finds an empty record.
    const char* const* silentList = IVRAControlInterface::silentOperations(silentCount);
    // Copies the range from the first pointer up to, but not including, first plus count into
    // strings. The copies make the later lookup compare the text of the names; a set of char
    // pointers would compare addresses and would not find an equal name stored elsewhere.
    const std::set<std::string> silent(silentList, silentList + silentCount);
    // A short name for the fixture's facade, not a copy: the lambdas below capture it by
    // reference, so the calls all reach the same object.
    IVRAControlInterface& f = facade;
    // Declared before the table because two of its lambdas capture it by reference and build a
    // service list with it when they are called. It has to live until the last call has been made.
    NoUserData userData;
    // Building the table calls nothing; each lambda runs later, in the loop at the end of the
    // test. A vector of pairs is used, not a map, because overloads share a name (selectService
    // has three entries) and the calls should keep their order. Output arguments are locals of the
    // lambda, set to empty values with {}, and return values are dropped by std::function<void()>.
    // A new overload needs its own entry by hand: the check against the list goes by name and is
    // already content with one entry of that name.
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"controlTask", [&] { f.controlTask(); }},
        {"reminderManager", [&] { IVRAReminderManager* p0 = nullptr; f.reminderManager(p0); }},
        {"attach", [&] { f.attach(nullptr); }},
        {"detach", [&] { f.detach(nullptr); }},
        {"setNotifyFunction", [&] { f.setNotifyFunction(recordReport); }},
        {"callNotifyFunction", [&] { char text0[64] = "x"; f.callNotifyFunction(text0); }},
        {"getScanPublisher", [&] { f.getScanPublisher(); }},
        {"getTuningUpdatePublisher", [&] { f.getTuningUpdatePublisher(); }},
        {"getServiceStatusPublisher", [&] { f.getServiceStatusPublisher(); }},
        {"getNowNextUpdatePublisher", [&] { f.getNowNextUpdatePublisher(); }},
        {"getScheduleUpdatePublisher", [&] { f.getScheduleUpdatePublisher(); }},
        {"getSocketPublisher", [&] { f.getSocketPublisher(); }},
        {"getMHEGAvailabilityPublisher", [&] { f.getMHEGAvailabilityPublisher(); }},
        {"getMHEGInterruptionStatusPublisher", [&] { f.getMHEGInterruptionStatusPublisher(); }},
        {"getUpdateFinderPublisher", [&] { f.getUpdateFinderPublisher(); }},
        {"getUpdateMonitorPublisher", [&] { f.getUpdateMonitorPublisher(); }},
        {"getVideoEventPublisher", [&] { f.getVideoEventPublisher(); }},
        {"getServiceChangedMessagePublisher", [&] { f.getServiceChangedMessagePublisher(); }},
        {"getServiceInfoUpdatePublisher", [&] { f.getServiceInfoUpdatePublisher(); }},
        {"getExternalVideoStatusChangedPublisher", [&] { f.getExternalVideoStatusChangedPublisher(); }},
        {"getTeletextSubtitleNotificationPublisher", [&] { f.getTeletextSubtitleNotificationPublisher(); }},
        {"getTeletextNotificationPublisher", [&] { f.getTeletextNotificationPublisher(); }},
        {"getAudioFilePlaybackPublisher", [&] { f.getAudioFilePlaybackPublisher(); }},
        {"getImageDecodedNotificationPublisher", [&] { f.getImageDecodedNotificationPublisher(); }},
        {"getRemovableDeviceStatePublisher", [&] { f.getRemovableDeviceStatePublisher(); }},
        {"getMediaPlayerPublisher", [&] { f.getMediaPlayerPublisher(); }},
        {"getReminderPublisher", [&] { f.getReminderPublisher(); }},
        {"getDvrPublisher", [&] { f.getDvrPublisher(); }},
        {"getCAPublisher", [&] { f.getCAPublisher(); }},
        {"getExternalAVSourceStatePublisher", [&] { f.getExternalAVSourceStatePublisher(); }},
        {"getNetworkChangePublisher", [&] { f.getNetworkChangePublisher(); }},
        {"getCommandPublisher", [&] { f.getCommandPublisher(); }},
        {"getCECMessagePublisher", [&] { f.getCECMessagePublisher(); }},
        {"getIPSettingsPublisher", [&] { f.getIPSettingsPublisher(); }},
        {"getRCTSectionPublisher", [&] { f.getRCTSectionPublisher(); }},
        {"getTunerStatusPublisher", [&] { f.getTunerStatusPublisher(); }},
        {"getChannelListChangePublisher", [&] { f.getChannelListChangePublisher(); }},
        {"getServiceListChangePublisher", [&] { f.getServiceListChangePublisher(); }},
        {"getTimeChangePublisher", [&] { f.getTimeChangePublisher(); }},
        {"getGuidancePublisher", [&] { f.getGuidancePublisher(); }},
        {"getTransportStreamMessagePublisher", [&] { f.getTransportStreamMessagePublisher(); }},
        {"getIPTunerEventPublisher", [&] { f.getIPTunerEventPublisher(); }},
        {"getWebUpdateFinderPublisher", [&] { f.getWebUpdateFinderPublisher(); }},
        {"getWebUpdateMonitorPublisher", [&] { f.getWebUpdateMonitorPublisher(); }},
        {"getMouseEventPublisher", [&] { f.getMouseEventPublisher(); }},
        {"getRemoteKeyPressPublisher", [&] { f.getRemoteKeyPressPublisher(); }},
        {"conditionalAccess", [&] { IVRAConditionalAccessInterface* p0 = nullptr; f.conditionalAccess(p0); }},
        {"isDvrEnabled", [&] { f.isDvrEnabled(); }},
        {"dvr", [&] { f.dvr(); }},
        {"getUIAppClient", [&] { f.getUIAppClient(); }},
        {"getResourceManagerInterface", [&] { f.getResourceManagerInterface(); }},
        {"getNumberOfTuners", [&] { f.getNumberOfTuners(); }},
        {"getDlnaInterface", [&] { f.getDlnaInterface(); }},
        {"getTrailerBookingPublisher", [&] { f.getTrailerBookingPublisher(); }},
        {"getMediaFileInformationPublisher", [&] { f.getMediaFileInformationPublisher(); }},
        {"getLastMediaFileDetails", [&] { f.getLastMediaFileDetails(); }},
        {"clearMediaFileDetails", [&] { f.clearMediaFileDetails(); }},
        {"getMediaDataSource", [&] { f.getMediaDataSource(); }},
        {"getMediaDataSink", [&] { f.getMediaDataSink(); }},
        {"getInternetMonitorEventsPublisher", [&] { f.getInternetMonitorEventsPublisher(); }},
        {"getInternetMonitorInterface", [&] { f.getInternetMonitorInterface(); }},
        {"getIPSettingsChanger", [&] { f.getIPSettingsChanger(); }},
        {"getTestMenu", [&] { f.getTestMenu(); }},
        {"pairingProtocolInterface", [&] { f.pairingProtocolInterface(); }},
        {"bookingSystem", [&] { f.bookingSystem(); }},
        {"locationProvider", [&] { f.locationProvider(); }},
        {"selectService", [&] { f.selectService(ServiceSelectionParameters(-1, nullptr), false, 0, static_cast<DecoderSet>(0)); }},
        {"selectService", [&] { f.selectService(ServiceSelectionParameters(-1, nullptr), false); }},
        {"selectService", [&] { f.selectService(0, false); }},
        {"prepareService", [&] { f.prepareService(0, 0); }},
        {"prepareService", [&] { f.prepareService(0); }},
        {"setPrimerServices", [&] { f.setPrimerServices(ArrayOfInt(), 0); }},
        {"deselectService", [&] { f.deselectService(false); }},
        {"deselectService", [&] { f.deselectService(ServiceDeselectionParameters(nullptr, true, false, false)); }},
        {"deselectService", [&] { f.deselectService(ServiceDeselectionParameters(nullptr, true, false, false), 0); }},
        {"queryCurrentServiceHandle", [&] { f.queryCurrentServiceHandle(); }},
        {"queryServiceStatus", [&] { f.queryServiceStatus(); }},
        {"selectTuner", [&] { f.selectTuner(0); }},
        {"getSelectedTuner", [&] { f.getSelectedTuner(); }},
        {"releaseTuner", [&] { f.releaseTuner(); }},
        {"releaseTuner", [&] { f.releaseTuner(0); }},
        {"setTunerIdleProcessingEnabled", [&] { f.setTunerIdleProcessingEnabled(false); }},
        {"suspendTuner", [&] { f.suspendTuner(0); }},
        {"resumeTuner", [&] { f.resumeTuner(0); }},
        {"suspendTunerMonitor", [&] { f.suspendTunerMonitor(0); }},
        {"resumeTunerMonitor", [&] { f.resumeTunerMonitor(0); }},
        {"hasSecondaryDecoderSet", [&] { f.hasSecondaryDecoderSet(); }},
        {"selectVideoDecoder", [&] { f.selectVideoDecoder(static_cast<DecoderSet>(0)); }},
        {"changeVideoDecoder", [&] { f.changeVideoDecoder(0, static_cast<DecoderSet>(0), false); }},
        {"showVideo", [&] { f.showVideo(); }},
        {"hideVideo", [&] { f.hideVideo(); }},
        {"videoToBack", [&] { f.videoToBack(); }},
        {"videoToFront", [&] { f.videoToFront(); }},
        {"isVideoShowing", [&] { f.isVideoShowing(); }},
        {"selectVODService", [&] { f.selectVODService(""); }},
        {"deselectVODService", [&] { f.deselectVODService(); }},
        {"setVODTrickMode", [&] { f.setVODTrickMode(0); }},
        {"getVODTrickMode", [&] { int v0{}; f.getVODTrickMode(v0); }},
        {"setVODPosition", [&] { f.setVODPosition(0); }},
        {"getVODPosition", [&] { int v0{}; f.getVODPosition(v0); }},
        {"getVODDuration", [&] { int v0{}; f.getVODDuration(v0); }},
        {"queryMHEGAvailability", [&] { bool v0{}; f.queryMHEGAvailability(v0); }},
        {"queryMhegSubtitleMode", [&] { SolvaneMhegSubtitleMode v0{}; f.queryMhegSubtitleMode(v0); }},
        {"queryMhegProfile", [&] { SolvaneMHEGProfile v0{}; f.queryMhegProfile(v0); }},
        {"selectMhegSubtitleMode", [&] { f.selectMhegSubtitleMode(static_cast<SolvaneMhegSubtitleMode>(0)); }},
        {"selectMhegProfile", [&] { f.selectMhegProfile(static_cast<SolvaneMHEGProfile>(0)); }},
        {"isMhegProfileSupported", [&] { f.isMhegProfileSupported(static_cast<SolvaneMHEGProfile>(0)); }},
        {"mhegAllowDisplayScaling", [&] { f.mhegAllowDisplayScaling(); }},
        {"mhegOn", [&] { f.mhegOn(); }},
        {"mhegOff", [&] { f.mhegOff(); }},
        {"mhegRestart", [&] { f.mhegRestart(); }},
        {"enableMhegKeypressHandler", [&] { f.enableMhegKeypressHandler(false); }},
        {"mhegHandleKeypress", [&] { ZAZ_keypressId v0{}; f.mhegHandleKeypress(v0); }},
        {"mhegOffForServiceSuperVisor", [&] { f.mhegOffForServiceSuperVisor(); }},
        {"mhegOnForServiceSuperVisor", [&] { f.mhegOnForServiceSuperVisor(); }},
        {"isMhegEnabled", [&] { f.isMhegEnabled(); }},
        {"isMhegEnabledByServiceSuperVisor", [&] { f.isMhegEnabledByServiceSuperVisor(); }},
        {"enableMhegPinProtection", [&] { f.enableMhegPinProtection(false); }},
        {"getNumberOfTunerChannels", [&] { f.getNumberOfTunerChannels(); }},
        {"getFirstVhfChannel", [&] { RFChannelDetails v0{}; f.getFirstVhfChannel(v0); }},
        {"getLastVhfChannel", [&] { RFChannelDetails v0{}; f.getLastVhfChannel(v0); }},
        {"getFirstUhfChannel", [&] { RFChannelDetails v0{}; f.getFirstUhfChannel(v0); }},
        {"getLastUhfChannel", [&] { RFChannelDetails v0{}; f.getLastUhfChannel(v0); }},
        {"getFirstFullBandChannel", [&] { RFChannelDetails v0{}; f.getFirstFullBandChannel(v0); }},
        {"getLastFullBandChannel", [&] { RFChannelDetails v0{}; f.getLastFullBandChannel(v0); }},
        {"getFirstTunerChannel", [&] { RFChannelDetails v0{}; f.getFirstTunerChannel(v0); }},
        {"getLastTunerChannel", [&] { RFChannelDetails v0{}; f.getLastTunerChannel(v0); }},
        {"setRCSystemCode", [&] { f.setRCSystemCode(false, 0); }},
        {"setAudioDelay", [&] { f.setAudioDelay(0); }},
        {"getAudioDelay", [&] { f.getAudioDelay(); }},
        {"conditionalAccessEnterActiveStandby", [&] { f.conditionalAccessEnterActiveStandby(); }},
        {"conditionalAccessCancelActiveStandby", [&] { f.conditionalAccessCancelActiveStandby(); }},
        {"sendIpcMessage", [&] { f.sendIpcMessage(UString("x")); }},
        {"storeEITCache", [&] { f.storeEITCache(); }},
        {"loadEITCache", [&] { f.loadEITCache(); }},
        {"requestDivxDrmInterface", [&] { f.requestDivxDrmInterface(); }},
        {"releaseDivxDrmInterface", [&] { f.releaseDivxDrmInterface(nullptr); }},
        {"selectAudioPid", [&] { f.selectAudioPid(0, static_cast<AudioStreamType>(0)); }},
        {"deselectAudioPid", [&] { f.deselectAudioPid(); }},
        {"freezeAudio", [&] { f.freezeAudio(static_cast<ZAZ_FreezeMode>(0)); }},
        {"selectAudioDeviceSource", [&] { f.selectAudioDeviceSource(static_cast<ZAZ_DeviceSource>(0)); }},
        {"getAvailableAudioSources", [&] { ArrayOfAudioSource v0{}; f.getAvailableAudioSources(v0); }},
        {"selectAudioSource", [&] { f.selectAudioSource(Audio::Source()); }},
        {"setAudioPreference", [&] { f.setAudioPreference(Audio::Preferences()); }},
        {"getAudioPreference", [&] { Audio::Preferences v0{}; f.getAudioPreference(v0); }},
        {"getAudioLanguagePreference", [&] { f.getAudioLanguagePreference(); }},
        {"setPreferredAudioLanguage", [&] { f.setPreferredAudioLanguage(LanguageCode()); }},
        {"setServiceSelectedAudioSource", [&] { f.setServiceSelectedAudioSource(0, Audio::Source()); }},
        {"getSelectedAudioChannelInfo", [&] { AudioChannelInfo v0{}; f.getSelectedAudioChannelInfo(v0); }},
        {"getAudioChannelInfo", [&] { AudioChannelInfo v0{}; f.getAudioChannelInfo(v0); }},
        {"getAudioStreamType", [&] { AudioStreamType v0{}; f.getAudioStreamType(v0); }},
        {"setAudioChannelMode", [&] { f.setAudioChannelMode(static_cast<AudioChannelMode>(0)); }},
        {"getAudioChannelMode", [&] { AudioChannelMode v0{}; f.getAudioChannelMode(v0); }},
        {"queryAACAvailability", [&] { bool v0{}; f.queryAACAvailability(v0); }},
        {"queryHEAACAvailability", [&] { bool v0{}; f.queryHEAACAvailability(v0); }},
        {"setPreferredADLanguage", [&] { f.setPreferredADLanguage(LanguageCode()); }},
        {"selectADSource", [&] { f.selectADSource(Audio::Source()); }},
        {"getAvailableADSources", [&] { ArrayOfAudioSource v0{}; f.getAvailableADSources(v0); }},
        {"queryADAvailability", [&] { bool v0{}; f.queryADAvailability(v0); }},
        {"startAudioDescription", [&] { f.startAudioDescription(); }},
        {"stopAudioDescription", [&] { f.stopAudioDescription(); }},
        {"setADRelativeVolume", [&] { f.setADRelativeVolume(0); }},
        {"setVolume", [&] { f.setVolume(0); }},
        {"getVolume", [&] { f.getVolume(); }},
        {"isMuted", [&] { f.isMuted(); }},
        {"muteOn", [&] { f.muteOn(); }},
        {"muteOff", [&] { f.muteOff(); }},
        {"subtitlesOn", [&] { f.subtitlesOn(); }},
        {"subtitlesOff", [&] { f.subtitlesOff(); }},
        {"querySubtitleAvailability", [&] { bool v0{}; f.querySubtitleAvailability(v0); }},
        {"getAvailableSubtitleSources", [&] { ArrayOfSubtitleSource v0{}; f.getAvailableSubtitleSources(v0); }},
        {"selectSubtitleSource", [&] { f.selectSubtitleSource(SubtitleSource()); }},
        {"setSubtitlePreference", [&] { f.setSubtitlePreference(SubtitlePreference()); }},
        {"getSubtitlePreference", [&] { SubtitlePreference v0{}; f.getSubtitlePreference(v0); }},
        {"setSubtitleLanguagePreference", [&] { f.setSubtitleLanguagePreference(LanguageCode()); }},
        {"setSubtitleContentPreference", [&] { f.setSubtitleContentPreference(static_cast<SubtitlingTypeContent>(0)); }},
        {"getSubtitleLanguagePreference", [&] { f.getSubtitleLanguagePreference(); }},
        {"selectSubtitlePid", [&] { f.selectSubtitlePid(0); }},
        {"deselectSubtitlePid", [&] { f.deselectSubtitlePid(); }},
        {"selectSubtitleDeviceSource", [&] { f.selectSubtitleDeviceSource(static_cast<ZAZ_DeviceSource>(0)); }},
        {"registerSubtitleOSDHandler", [&] { f.registerSubtitleOSDHandler(nullptr); }},
        {"deRegisterSubtitleOSDHandler", [&] { f.deRegisterSubtitleOSDHandler(); }},
        {"teletextOn", [&] { f.teletextOn(); }},
        {"teletextOff", [&] { f.teletextOff(); }},
        {"isTeletextEnabled", [&] { f.isTeletextEnabled(); }},
        {"queryTeletextAvailability", [&] { bool v0{}; f.queryTeletextAvailability(v0); }},
        {"setTeletextPreference", [&] { f.setTeletextPreference(TeletextPreference()); }},
        {"getTeletextPreference", [&] { TeletextPreference v0{}; f.getTeletextPreference(v0); }},
        {"setTeletextLanguagePreference", [&] { f.setTeletextLanguagePreference(LanguageCode()); }},
        {"getTeletextLanguagePreference", [&] { f.getTeletextLanguagePreference(); }},
        {"setTeletextLanguageGroupPreference", [&] { f.setTeletextLanguageGroupPreference(static_cast<TeletextLanguageGroup>(0)); }},
        {"getTeletextLanguageGroupPreference", [&] { f.getTeletextLanguageGroupPreference(); }},
        {"getAvailableTeletextSources", [&] { ArrayOfTeletextSource v0{}; f.getAvailableTeletextSources(v0); }},
        {"selectTeletextSource", [&] { f.selectTeletextSource(TeletextSource()); }},
        {"setTeletextFont", [&] { f.setTeletextFont(nullptr); }},
        {"selectVideoPid", [&] { f.selectVideoPid(0, static_cast<ZAZ_VideoStreamType>(0)); }},
        {"deselectVideoPid", [&] { f.deselectVideoPid(); }},
        {"selectPcrPid", [&] { f.selectPcrPid(0); }},
        {"clearPcrPid", [&] { f.clearPcrPid(); }},
        {"setPCR", [&] { f.setPCR(0); }},
        {"clearPCR", [&] { f.clearPCR(); }},
        {"getDecoderClock", [&] { unsigned v1{}; unsigned v2{}; f.getDecoderClock(static_cast<DecoderSet>(0), v1, v2); }},
        {"selectVideoDeviceSource", [&] { f.selectVideoDeviceSource(static_cast<ZAZ_DeviceSource>(0)); }},
        {"getAvailableVideoSources", [&] { std::vector<VideoSource> v0{}; f.getAvailableVideoSources(v0); }},
        {"selectVideoSource", [&] { f.selectVideoSource(VideoSource()); }},
        {"requestVideo", [&] { f.requestVideo(); }},
        {"releaseVideo", [&] { f.releaseVideo(nullptr); }},
        {"setNativeResolution", [&] { f.setNativeResolution(0, 0); }},
        {"setVideoPosition", [&] { f.setVideoPosition(IVRARect(), IVRARect()); }},
        {"getVideoPosition", [&] { IVRARect v0{}; IVRARect v1{}; f.getVideoPosition(v0, v1); }},
        {"getVideoDecodeWidth", [&] { f.getVideoDecodeWidth(); }},
        {"getVideoDecodeHeight", [&] { f.getVideoDecodeHeight(); }},
        {"isVideoDecodingPresent", [&] { f.isVideoDecodingPresent(static_cast<DecoderSet>(0)); }},
        {"isVideoProgressive", [&] { f.isVideoProgressive(); }},
        {"videoFreeze", [&] { f.videoFreeze(false); }},
        {"setVideoFrozenStatus", [&] { f.setVideoFrozenStatus(false); }},
        {"getVideoFrozenStatus", [&] { f.getVideoFrozenStatus(); }},
        {"setVideoEncodingMode", [&] { f.setVideoEncodingMode(static_cast<ZAZ_VideoEncodingMode>(0)); }},
        {"getVideoEncodingCapability", [&] { f.getVideoEncodingCapability(nullptr); }},
        {"getVideoEncodingMode", [&] { ZAZ_VideoEncodingMode v0{}; f.getVideoEncodingMode(v0); }},
        {"getTVAspectRatio", [&] { TVAspectRatio v0{}; f.getTVAspectRatio(v0); }},
        {"setTVAspectRatio", [&] { f.setTVAspectRatio(static_cast<TVAspectRatio>(0)); }},
        {"getVideoAspectRatio", [&] { ZAZ_VideoAspectRatio v0{}; f.getVideoAspectRatio(v0); }},
        {"getVideoExactAspectRatio", [&] { float v0{}; f.getVideoExactAspectRatio(v0); }},
        {"setVideoScalingEnabled", [&] { f.setVideoScalingEnabled(false); }},
        {"setAFDEnabled", [&] { f.setAFDEnabled(false); }},
        {"setVideoDisplayFormat", [&] { f.setVideoDisplayFormat(static_cast<VideoDisplayFormat>(0)); }},
        {"getVideoConversionScheme", [&] { VideoConversion v0{}; f.getVideoConversionScheme(v0); }},
        {"setVideoConversionScheme", [&] { f.setVideoConversionScheme(VideoConversion()); }},
        {"performDisplayScalingInDecoder", [&] { f.performDisplayScalingInDecoder(false); }},
        {"setDisplayScalingMode", [&] { f.setDisplayScalingMode(static_cast<DisplayScalingConversionMode>(0)); }},
        {"setVideoDecoderConversionAndSignalling", [&] { f.setVideoDecoderConversionAndSignalling(VideoDecoderConversionAndSignalling()); }},
        {"setHdmiOutputResolution", [&] { f.setHdmiOutputResolution(static_cast<ZAZ_HDMIOutputResolution>(0), false, false); }},
        {"getCurrentHDMIOutputResolution", [&] { f.getCurrentHDMIOutputResolution(); }},
        {"getSupportedHDMIOutputResolutions", [&] { f.getSupportedHDMIOutputResolutions(); }},
        {"getBestHDMIOutputResolution", [&] { f.getBestHDMIOutputResolution(); }},
        {"setHDMIAudioOutput", [&] { f.setHDMIAudioOutput(static_cast<AudioOutputType>(0)); }},
        {"muteHDMI", [&] { f.muteHDMI(); }},
        {"unmuteHDMI", [&] { f.unmuteHDMI(); }},
        {"getSPDIFMaximumAudioDelay", [&] { f.getSPDIFMaximumAudioDelay(); }},
        {"getSPDIFDefaultAudioDelay", [&] { f.getSPDIFDefaultAudioDelay(); }},
        {"getSPDIFAudioDelay", [&] { f.getSPDIFAudioDelay(); }},
        {"setSPDIFAudioDelay", [&] { f.setSPDIFAudioDelay(0); }},
        {"setSPDIFAudioOutput", [&] { f.setSPDIFAudioOutput(static_cast<AudioOutputType>(0)); }},
        {"setScartOn", [&] { f.setScartOn(0); }},
        {"setScartOff", [&] { f.setScartOff(0); }},
        {"setScartVideoOutputMode", [&] { f.setScartVideoOutputMode(0, static_cast<ZAZ_ScartVideoOutputMode>(0)); }},
        {"setHDCPDefaultBehaviour", [&] { f.setHDCPDefaultBehaviour(false); }},
        {"queryVBICopyProtectionCGMSA", [&] { uint32_t v0{}; f.queryVBICopyProtectionCGMSA(v0); }},
        {"queryNordigContentProtectionLevel", [&] { uint8_t v0{}; f.queryNordigContentProtectionLevel(v0); }},
        {"getOSDScreenResolution", [&] { int v1{}; int v2{}; f.getOSDScreenResolution(0, v1, v2); }},
        {"getOSDCapability", [&] { f.getOSDCapability(nullptr); }},
        {"stopMediaPlayer", [&] { f.stopMediaPlayer(); }},
        {"audioFileLoad", [&] { f.audioFileLoad(nullptr, 0); }},
        {"audioFilePlay", [&] { f.audioFilePlay(0); }},
        {"audioFileStop", [&] { f.audioFileStop(false); }},
        {"requestImageInterface", [&] { f.requestImageInterface(false); }},
        {"releaseImageInterface", [&] { f.releaseImageInterface(nullptr); }},
        {"requestMediaPlayerInterface", [&] { f.requestMediaPlayerInterface(); }},
        {"releaseMediaPlayerInterface", [&] { f.releaseMediaPlayerInterface(nullptr); }},
        {"isMediaPlayerInUse", [&] { f.isMediaPlayerInUse(); }},
        {"setFileTypeHelper", [&] { f.setFileTypeHelper(nullptr); }},
        {"startMediaFileQuery", [&] { f.startMediaFileQuery(UString("x"), "", false, static_cast<MediaFileType>(0), nullptr, 0, nullptr); }},
        {"stopMediaFileQuery", [&] { f.stopMediaFileQuery(false); }},
        {"setMaxFileCount", [&] { f.setMaxFileCount(0); }},
        {"setFileInformCount", [&] { f.setFileInformCount(0); }},
        {"getMediaFileBuffer", [&] { int v0{}; f.getMediaFileBuffer(v0); }},
        {"fileReadFromBufferCompleted", [&] { f.fileReadFromBufferCompleted(); }},
        {"disableInteractiveMediaOSDPlanes", [&] { f.disableInteractiveMediaOSDPlanes(); }},
        {"displayIFrame", [&] { f.displayIFrame(nullptr, 0); }},
        {"hideIFrame", [&] { f.hideIFrame(); }},
        {"getImageWidth", [&] { f.getImageWidth(); }},
        {"getImageHeight", [&] { f.getImageHeight(); }},
        {"enableEventCache", [&] { f.enableEventCache(EventCacheSettings()); }},
        {"disableEventCache", [&] { f.disableEventCache(); }},
        {"setEventServices", [&] { f.setEventServices(ArrayOfInt()); }},
        {"setEventWindow", [&] { f.setEventWindow(EventWindow()); }},
        {"clearEventWindow", [&] { f.clearEventWindow(); }},
        {"setTunerForEventAcquisition", [&] { f.setTunerForEventAcquisition(0); }},
        {"setEITThreadDelay", [&] { f.setEITThreadDelay(0); }},
        {"suspendEitCache", [&] { f.suspendEitCache(); }},
        {"resumeEitCache", [&] { f.resumeEitCache(); }},
        {"suspendEITFilters", [&] { f.suspendEITFilters(); }},
        {"resumeEITFilters", [&] { f.resumeEITFilters(); }},
        {"clearEitCache", [&] { f.clearEitCache(); }},
        {"queryEITAvailability", [&] { f.queryEITAvailability(); }},
        {"getEventLanguages", [&] { f.getEventLanguages(); }},
        {"setNowNextUpdateFilter", [&] { f.setNowNextUpdateFilter(0); }},
        {"cancelNowNextUpdateFilter", [&] { f.cancelNowNextUpdateFilter(); }},
        {"setScheduleUpdateFilter", [&] { f.setScheduleUpdateFilter(DateTime(), 0, ArrayOfInt()); }},
        {"cancelScheduleUpdateFilter", [&] { f.cancelScheduleUpdateFilter(); }},
        {"querySchedule", [&] { ServiceEventList v3{}; f.querySchedule(DateTime(), 0, 0, v3); }},
        {"queryNowNextFromSchedule", [&] { ServiceEventList v3{}; f.queryNowNextFromSchedule(DateTime(), 0, 0, v3); }},
        {"queryScheduleForGenre", [&] { ServiceEventList v3{}; f.queryScheduleForGenre(DateTime(), 0, 0, v3, static_cast<GenreCode>(0), 0); }},
        {"querySchedule", [&] { ServiceEvent v2{}; f.querySchedule(0, 0, v2); }},
        {"queryNowNext", [&] { ServiceEvent v1{}; ServiceEvent v2{}; f.queryNowNext(0, v1, v2); }},
        {"queryScheduleProgrammeCrid", [&] { ServiceEventList v2{}; f.queryScheduleProgrammeCrid(UString("x"), UString("x"), v2); }},
        {"queryScheduleSeriesCrid", [&] { ServiceEventList v2{}; f.queryScheduleSeriesCrid(UString("x"), UString("x"), v2); }},
        {"getRecommendations", [&] { f.getRecommendations(nullptr); }},
        {"queryHdSimulcastAlternative", [&] { ServiceEventList v1{}; f.queryHdSimulcastAlternative(ServiceEvent(), v1); }},
        {"getServiceHandle", [&] { f.getServiceHandle(ServiceEvent()); }},
        {"getGuidance", [&] { Guidance v1{}; f.getGuidance(ServiceEvent(), v1); }},
        {"queryService", [&] { Service v1{}; f.queryService(0, v1); }},
        {"queryServiceName", [&] { UString v1{}; f.queryServiceName(0, v1); }},
        {"queryServiceShortName", [&] { UString v1{}; f.queryServiceShortName(0, v1); }},
        {"queryServiceRawName", [&] { quolt::String v1{}; f.queryServiceRawName(0, v1); }},
        {"queryServiceProvider", [&] { UString v1{}; f.queryServiceProvider(0, v1); }},
        {"queryCurrentEventServiceName", [&] { UString v1{}; f.queryCurrentEventServiceName(0, v1); }},
        {"queryCurrentEventServiceShortName", [&] { UString v1{}; f.queryCurrentEventServiceShortName(0, v1); }},
        {"queryChannelNetworkName", [&] { UString v1{}; f.queryChannelNetworkName(0, v1); }},
        {"queryServiceDefaultAuthority", [&] { UString v1{}; f.queryServiceDefaultAuthority(0, v1); }},
        {"queryServiceDefaultAuthority", [&] { UString v2{}; f.queryServiceDefaultAuthority(0, 0, v2); }},
        {"queryServiceRelocated", [&] { int v1{}; int v2{}; int v3{}; f.queryServiceRelocated(0, v1, v2, v3); }},
        {"queryServiceGuidanceInformation", [&] { UString v1{}; unsigned char v2{}; bool v3{}; f.queryServiceGuidanceInformation(0, v1, v2, v3); }},
        {"queryServiceId", [&] { int v1{}; f.queryServiceId(0, v1); }},
        {"queryServiceOriginalNetworkId", [&] { int v1{}; f.queryServiceOriginalNetworkId(0, v1); }},
        {"queryServiceTransportStreamId", [&] { int v1{}; f.queryServiceTransportStreamId(0, v1); }},
        {"queryServiceNetworkId", [&] { int v1{}; f.queryServiceNetworkId(0, v1); }},
        {"queryServiceChannelHandle", [&] { int v1{}; f.queryServiceChannelHandle(0, v1); }},
        {"queryServiceLogicalChannelNumber", [&] { int v1{}; f.queryServiceLogicalChannelNumber(0, v1); }},
        {"queryServiceType", [&] { ServiceType v1{}; f.queryServiceType(0, v1); }},
        {"queryServiceCountry", [&] { CountryCode v1{}; f.queryServiceCountry(0, v1); }},
        {"queryServiceNetworkType", [&] { NetworkType v1{}; f.queryServiceNetworkType(0, v1); }},
        {"queryServiceChannel", [&] { int v1{}; f.queryServiceChannel(0, v1); }},
        {"areServicesOnSameChannel", [&] { f.areServicesOnSameChannel(0, 0); }},
        {"queryServiceFrequency", [&] { int v1{}; f.queryServiceFrequency(0, v1); }},
        {"getServiceHandleFromDvbService", [&] { int v3{}; f.getServiceHandleFromDvbService(0, 0, 0, v3); }},
        {"queryServicePids", [&] { unsigned v1{}; unsigned v2{}; ZAZ_VideoStreamType v3{}; unsigned v4{}; MultiLanguageComponent v5{}; MultiLanguageComponent v6{}; MultiLanguageComponent v7{}; f.queryServicePids(0, v1, v2, v3, v4, v5, v6, v7); }},
        {"queryServiceVideoPID", [&] { int v1{}; f.queryServiceVideoPID(0, v1); }},
        {"queryServiceAudioPID", [&] { int v1{}; f.queryServiceAudioPID(0, v1); }},
        {"queryServicePCRPID", [&] { int v1{}; f.queryServicePCRPID(0, v1); }},
        {"queryServiceVisible", [&] { bool v1{}; f.queryServiceVisible(0, v1); }},
        {"queryServiceNumericSelection", [&] { bool v1{}; f.queryServiceNumericSelection(0, v1); }},
        {"queryServiceIsbProtected", [&] { bool v1{}; f.queryServiceIsbProtected(0, v1); }},
        {"queryServiceXMLProtected", [&] { bool v1{}; f.queryServiceXMLProtected(0, v1); }},
        {"queryServiceCiPlusProtected", [&] { bool v1{}; f.queryServiceCiPlusProtected(0, v1); }},
        {"queryServiceEncryption", [&] { bool v1{}; f.queryServiceEncryption(0, v1); }},
        {"queryServiceEITPresentFollowingStatus", [&] { bool v1{}; f.queryServiceEITPresentFollowingStatus(0, v1); }},
        {"queryHDSimulcastLogicalChannelPresent", [&] { bool v1{}; f.queryHDSimulcastLogicalChannelPresent(0, v1); }},
        {"queryHDSimulcastLogicalChannelServiceVisible", [&] { bool v1{}; f.queryHDSimulcastLogicalChannelServiceVisible(0, v1); }},
        {"queryHDSimulcastLogicalChannelLcn", [&] { int v1{}; f.queryHDSimulcastLogicalChannelLcn(0, v1); }},
        {"queryNordigSimulcastReplacementServiceId", [&] { int v1{}; f.queryNordigSimulcastReplacementServiceId(0, v1); }},
        {"isHDSimulcastReplacedService", [&] { f.isHDSimulcastReplacedService(0); }},
        {"setHDSimulcastReplacedService", [&] { f.setHDSimulcastReplacedService(0, false); }},
        {"getHDSimulcastServiceInformation", [&] { VectorOfHDSimulcastServiceInformation v0{}; f.getHDSimulcastServiceInformation(v0); }},
        {"queryServiceTargetRegions", [&] { ArrayOfTargetRegion v1{}; f.queryServiceTargetRegions(0, v1); }},
        {"queryRegionNames", [&] { ArrayOfRegionName v1{}; f.queryRegionNames(TargetRegion(0, static_cast<CountryCode>(13), 0, 0, 0), v1); }},
        {"markServiceUIDeletedState", [&] { f.markServiceUIDeletedState(0, false, false, false); }},
        {"getServiceUIDeletedState", [&] { bool v1{}; bool v2{}; f.getServiceUIDeletedState(0, v1, v2); }},
        {"updateServiceChannelNo", [&] { int v1{}; f.updateServiceChannelNo(0, v1); }},
        {"setLanguageSelectionPriorities", [&] { f.setLanguageSelectionPriorities(ArrayOfLanguageCode()); }},
        {"queryRCTLinkInfo", [&] { ArrayOfRCTLinkInfo v1{}; f.queryRCTLinkInfo(0, v1); }},
        {"queryRCTIconInfo", [&] { RCTIconInfo v2{}; f.queryRCTIconInfo(0, 0, v2); }},
        {"upgradeSoftware", [&] { f.upgradeSoftware(nullptr); }},
        {"getAlternativesForFrequency", [&] { ArrayOfInt v0{}; int v1{}; f.getAlternativesForFrequency(v0, v1); }},
        {"backUpFileExists", [&] { f.backUpFileExists(); }},
        {"uiServiceListFactory", [&] { f.uiServiceListFactory(); }},
        {"registerIVRAServiceList", [&] { f.registerIVRAServiceList(nullptr); }},
        {"uiServiceList", [&] { f.uiServiceList(); }},
        {"uiServiceListChanged", [&] { f.uiServiceListChanged(); }},
        {"writeServiceList", [&] { IVRALegacyServiceList list(f.serviceListControl(), userData); f.writeServiceList(list); }},
        {"readServiceList", [&] { IVRALegacyServiceList list(f.serviceListControl(), userData); f.readServiceList(list); }},
        {"removeServiceFromList", [&] { f.removeServiceFromList(0); }},
        {"addDownloadedServiceToList", [&] { Service v1{}; f.addDownloadedServiceToList(TransportStreamAddress(), v1, UString("x")); }},
        {"newServiceWillBeAdded", [&] { f.newServiceWillBeAdded(TransportStreamAddress()); }},
        {"newServiceAdded", [&] { Service v1{}; f.newServiceAdded(TransportStreamAddress(), v1); }},
        {"newServicesDownloadCompleted", [&] { f.newServicesDownloadCompleted(); }},
        {"addServiceToCommonServiceList", [&] { f.addServiceToCommonServiceList(TransportStreamAddress(), 0, quolt::String("x"), 0, 0); }},
        {"createIPChannel", [&] { f.createIPChannel("", nullptr); }},
        {"isNITServiceUpdateRequired", [&] { f.isNITServiceUpdateRequired(); }},
        {"serviceListControl", [&] { f.serviceListControl(); }},
        {"numberingControl", [&] { f.numberingControl(); }},
        {"queryServiceTransportStreamAddress", [&] { TransportStreamAddress v1{}; f.queryServiceTransportStreamAddress(0, v1); }},
        {"queryCachedSignalInfo", [&] { ZAZ_SignalParams v1{}; f.queryCachedSignalInfo(TransportStreamAddress(), v1); }},
        {"getCountry", [&] { f.getCountry(); }},
        {"setCountry", [&] { f.setCountry(static_cast<CountryCode>(0)); }},
        {"startRFChannelScan", [&] { f.startRFChannelScan(0, 0, false, static_cast<NetworkType>(0)); }},
        {"startRFChannelScan", [&] { f.startRFChannelScan(ArrayOfRFChannelDetails(), false); }},
        {"startRFChannelScan", [&] { f.startRFChannelScan(RFScanParameters()); }},
        {"setSatelliteFastScanAcquisitionMode", [&] { ArrayOfLNBInfoWithOrbitalPosition v1{}; f.setSatelliteFastScanAcquisitionMode(false, v1, 0, static_cast<PreferredNetwork>(0)); }},
        {"stopRFChannelScan", [&] { f.stopRFChannelScan(false); }},
        {"setTuning", [&] { f.setTuning(false, false, false); }},
        {"setFullBandSearchRequest", [&] { f.setFullBandSearchRequest(false); }},
        {"isFullBandSupported", [&] { f.isFullBandSupported(); }},
        {"setCurrentNetwork", [&] { f.setCurrentNetwork(static_cast<NetworkType>(0)); }},
        {"isAutoSearchTestWaitEnabled", [&] { f.isAutoSearchTestWaitEnabled(); }},
        {"queryNetworkScanAvailability", [&] { f.queryNetworkScanAvailability(); }},
        {"getNumberOfTranspondersInNIT", [&] { f.getNumberOfTranspondersInNIT(); }},
        {"startBackgroundServiceListUpdates", [&] { f.startBackgroundServiceListUpdates(); }},
        {"stopBackgroundServiceListUpdates", [&] { f.stopBackgroundServiceListUpdates(); }},
        {"getServiceListUpdatePublisher", [&] { f.getServiceListUpdatePublisher(); }},
        {"getRFChannelDetails", [&] { RFChannelDetails v1{}; f.getRFChannelDetails(0, v1); }},
        {"setAddressFromRFChannelDetails", [&] { TransportStreamAddress v1{}; f.setAddressFromRFChannelDetails(RFChannelDetails(), v1); }},
        {"setRFChannelDetailsFromAddress", [&] { RFChannelDetails v1{}; f.setRFChannelDetailsFromAddress(TransportStreamAddress(), v1); }},
        {"getRFChannelDetailsUsingTsidAndOnid", [&] { RFChannelDetails v2{}; f.getRFChannelDetailsUsingTsidAndOnid(0, 0, v2); }},
        {"queryServiceHandleUsingRfChannelDetails", [&] { int v2{}; f.queryServiceHandleUsingRfChannelDetails(RFChannelDetails(), 0, v2); }},
        {"getFirstTunerFrequency", [&] { RFChannelDetails v0{}; f.getFirstTunerFrequency(v0); }},
        {"getLastTunerFrequency", [&] { RFChannelDetails v0{}; f.getLastTunerFrequency(v0); }},
        {"getFrequencySearchStartIndex", [&] { f.getFrequencySearchStartIndex(); }},
        {"getFrequencySearchRFChannelDetails", [&] { RFChannelDetails v1{}; f.getFrequencySearchRFChannelDetails(0, v1); }},
        {"getFrequencySearchChannelIndex", [&] { int v1{}; f.getFrequencySearchChannelIndex(0, v1, static_cast<NetworkType>(0)); }},
        {"setCurrentTunerChannel", [&] { f.setCurrentTunerChannel(RFChannelDetails(), false); }},
        {"setCurrentTunerChannel", [&] { f.setCurrentTunerChannel(RFChannelDetails()); }},
        {"getCurrentTunerChannel", [&] { RFChannelDetails v0{}; f.getCurrentTunerChannel(v0); }},
        {"getCurrentTransportStreamAddress", [&] { TransportStreamAddress v0{}; f.getCurrentTransportStreamAddress(v0); }},
        {"getSignalParameters", [&] { ZAZ_SignalParams v0{}; f.getSignalParameters(v0, 0); }},
        {"getTunerLockInfo", [&] { ZAZ_TuneToParams v0{}; f.getTunerLockInfo(v0, 0); }},
        {"setAlternativeFrequencyScaningStarted", [&] { f.setAlternativeFrequencyScaningStarted(false); }},
        {"setModulatorChannelNumber", [&] { f.setModulatorChannelNumber(0); }},
        {"getModulatorChannelNumber", [&] { f.getModulatorChannelNumber(); }},
        {"deleteAlternativeFrequencyList", [&] { f.deleteAlternativeFrequencyList(); }},
        {"clearNitVersionList", [&] { f.clearNitVersionList(static_cast<NetworkType>(0)); }},
        {"setParsingServiceDetailsEnabled", [&] { f.setParsingServiceDetailsEnabled(false); }},
        {"clearServiceListUpdateRequiredFlags", [&] { f.clearServiceListUpdateRequiredFlags(); }},
        {"getSizeOfChannelListFromServiceList", [&] { f.getSizeOfChannelListFromServiceList(); }},
        {"clearTunerCache", [&] { f.clearTunerCache(); }},
        {"updateTunerCache", [&] { f.updateTunerCache(); }},
        {"getVhfUhfRange", [&] { f.getVhfUhfRange(); }},
        {"setTunerAntennaVoltage", [&] { f.setTunerAntennaVoltage(static_cast<ZAZ_Voltage>(0)); }},
        {"getTunerErrorStatus", [&] { ZAZ_TunerError v0{}; f.getTunerErrorStatus(v0, 0); }},
        {"getCachedChannelDetails", [&] { RFChannelDetails v1{}; f.getCachedChannelDetails(0, v1); }},
        {"setSDTVersion", [&] { f.setSDTVersion(0, 0, 0); }},
        {"sdtRefresh", [&] { f.sdtRefresh(); }},
        {"getCurrentSatellitePosition", [&] { int v0{}; bool v1{}; f.getCurrentSatellitePosition(v0, v1); }},
        {"getCurrentNetworkName", [&] { UString v0{}; f.getCurrentNetworkName(v0); }},
        {"setLNBConfiguration", [&] { f.setLNBConfiguration(0, LNBConfiguration()); }},
        {"clearLNBConfigurations", [&] { f.clearLNBConfigurations(); }},
        {"startNetworkServiceScan", [&] { f.startNetworkServiceScan(static_cast<NetworkType>(0)); }},
        {"stopNetworkServiceScan", [&] { f.stopNetworkServiceScan(static_cast<NetworkType>(0)); }},
        {"forceUpdateByFakeVersion", [&] { f.forceUpdateByFakeVersion(); }},
        {"searchForSoftwareUpgrade", [&] { f.searchForSoftwareUpgrade("", 0, "", nullptr, nullptr); }},
        {"cancelUpgradeSoftwareOperation", [&] { f.cancelUpgradeSoftwareOperation(); }},
        {"stopUpgradeSoftwareOperation", [&] { f.stopUpgradeSoftwareOperation(); }},
        {"searchForUpdate", [&] { f.searchForUpdate(0, false); }},
        {"getUpdateDescriptionCount", [&] { f.getUpdateDescriptionCount(); }},
        {"getUpdateDescription", [&] { LanguageCode v1{}; UString v2{}; f.getUpdateDescription(0, v1, v2); }},
        {"getUpdateSoftwareVersion", [&] { int v0{}; f.getUpdateSoftwareVersion(v0); }},
        {"activateUpdate", [&] { f.activateUpdate(); }},
        {"stopSearchForUpdate", [&] { f.stopSearchForUpdate(); }},
        {"isOadScanInProgress", [&] { f.isOadScanInProgress(0); }},
        {"getSoftwareVersionInfo", [&] { IVRASoftwareVersionInfo v0{}; f.getSoftwareVersionInfo(v0); }},
        {"getSoftwareVersionPostfix", [&] { unsigned char v0{}; f.getSoftwareVersionPostfix(v0); }},
        {"getDCFName", [&] { UString v0{}; f.getDCFName(v0); }},
        {"searchForWebUpdate", [&] { f.searchForWebUpdate(static_cast<WebUpdateTriggerType>(0), static_cast<WebSearchType>(0)); }},
        {"activateWebUpdate", [&] { f.activateWebUpdate(); }},
        {"stopSearchForWebUpdate", [&] { f.stopSearchForWebUpdate(); }},
        {"isWebScanInProgress", [&] { f.isWebScanInProgress(); }},
        {"isAnyWebUpdateServerAvailable", [&] { f.isAnyWebUpdateServerAvailable(); }},
        {"isWebAutoUpdateSuccess", [&] { f.isWebAutoUpdateSuccess(); }},
        {"getWebUpdateSoftwareVersion", [&] { int v0{}; f.getWebUpdateSoftwareVersion(v0); }},
        {"clearWebAutoUpdateSuccessFlag", [&] { f.clearWebAutoUpdateSuccessFlag(); }},
        {"getCurrentDateTime", [&] { f.getCurrentDateTime(); }},
        {"getStoredDateTime", [&] { f.getStoredDateTime(); }},
        {"setTimezone", [&] { f.setTimezone(static_cast<Timezone>(0)); }},
        {"overrideTimezoneOffset", [&] { f.overrideTimezoneOffset(false); }},
        {"setOverrideTimezoneOffsetValue", [&] { f.setOverrideTimezoneOffsetValue(0); }},
        {"localDateTime", [&] { f.localDateTime(DateTime(), nullptr); }},
        {"utcDateTime", [&] { f.utcDateTime(DateTime(), nullptr, static_cast<TimeConversionAmbiguity>(0)); }},
        {"isLocalTimeOffsetKnown", [&] { f.isLocalTimeOffsetKnown(); }},
        {"isBroadcastTimeKnown", [&] { f.isBroadcastTimeKnown(); }},
        {"setCurrentDateTime", [&] { f.setCurrentDateTime(DateTime()); }},
        {"getCachedLocalTimeOffsetDetails", [&] { unsigned short v0{}; unsigned v1{}; unsigned short v2{}; unsigned short v3{}; int v4{}; f.getCachedLocalTimeOffsetDetails(v0, v1, v2, v3, v4); }},
        {"enableCurrentDateTimeAutoUpdate", [&] { f.enableCurrentDateTimeAutoUpdate(false); }},
        {"isCurrentDateTimeAutoUpdateEnabled", [&] { f.isCurrentDateTimeAutoUpdateEnabled(); }},
        {"setFrontPanelDisplay", [&] { f.setFrontPanelDisplay(nullptr, false); }},
        {"setLed", [&] { f.setLed(0, 0); }},
        {"enterStandbyMode", [&] { f.enterStandbyMode(0); }},
        {"activeStandby", [&] { f.activeStandby(static_cast<ZAZ_HardwareActiveStandbyAction>(0)); }},
        {"powerUpReason", [&] { f.powerUpReason(); }},
        {"systemReset", [&] { f.systemReset(); }},
        {"warmReset", [&] { f.warmReset(); }},
        {"dropPrivileges", [&] { f.dropPrivileges(false); }},
        {"queryLowPowerExitType", [&] { f.queryLowPowerExitType(); }},
        {"queryLowPowerKeypress", [&] { ZAZ_keypressId v0{}; f.queryLowPowerKeypress(v0); }},
        {"queryLowPowerModeVersion", [&] { f.queryLowPowerModeVersion(); }},
        {"setPowerUpMode", [&] { f.setPowerUpMode(0); }},
        {"initialiseLowPowerLocalKeys", [&] { f.initialiseLowPowerLocalKeys(); }},
        {"setLowPowerState", [&] { f.setLowPowerState(false); }},
        {"setKeyRepeatParameters", [&] { f.setKeyRepeatParameters(0, 0); }},
        {"setKeyRepeatOn", [&] { f.setKeyRepeatOn(static_cast<ZAZ_keypressId>(0)); }},
        {"setKeyRepeatOff", [&] { f.setKeyRepeatOff(static_cast<ZAZ_keypressId>(0)); }},
        {"isKeyRepeatOn", [&] { f.isKeyRepeatOn(static_cast<ZAZ_keypressId>(0)); }},
        {"writeToPersistentStorage", [&] { f.writeToPersistentStorage(0, 0, 0, 0, nullptr); }},
        {"readFromPersistentStorage", [&] { f.readFromPersistentStorage(0, 0, 0, 0, nullptr); }},
        {"resetPersistentStorage", [&] { f.resetPersistentStorage(); }},
        {"removeFromPersistentStorage", [&] { f.removeFromPersistentStorage(0); }},
        {"restorePersistentStorage", [&] { f.restorePersistentStorage(); }},
        {"setDefaultSITextTable", [&] { f.setDefaultSITextTable(0); }},
        {"setIsFtiCompleted", [&] { f.setIsFtiCompleted(false, false); }},
        {"playBeep", [&] { f.playBeep(); }},
        {"suspendDsmccFilters", [&] { f.suspendDsmccFilters(0); }},
        {"resumeDsmccFilters", [&] { f.resumeDsmccFilters(0); }},
        {"setHttpProxySettings", [&] { f.setHttpProxySettings(IPProxyParams()); }},
        {"IsiPhoneConnected", [&] { f.IsiPhoneConnected(); }},
        {"IsStartUrlValid", [&] { f.IsStartUrlValid(); }},
        {"UpdateProfileFiles", [&] { f.UpdateProfileFiles(""); }},
        {"isIPTVEnabled", [&] { f.isIPTVEnabled(); }},
        {"getBrowserUserAgent", [&] { char text0[64] = "x"; f.getBrowserUserAgent(text0); }},
        {"sendSocket", [&] { f.sendSocket(0, UString("x")); }},
        {"isRetentionLimitEnable", [&] { f.isRetentionLimitEnable(); }},
        {"getRetentionLimit", [&] { f.getRetentionLimit(); }},
        {"postConnectivityLog", [&] { UString v0{}; f.postConnectivityLog(v0); }},
        {"postChannelInfoLog", [&] { UString v0{}; f.postChannelInfoLog(v0); }},
        {"postPortalUrlLog", [&] { UString v0{}; f.postPortalUrlLog(v0); }},
        {"postExtendedTvLog", [&] { UString v0{}; f.postExtendedTvLog(v0); }},
        {"sendReplyToKalvixer", [&] { f.sendReplyToKalvixer(UString("x")); }},
        {"setURIMacrovisionUsage", [&] { f.setURIMacrovisionUsage(false); }},
        {"uploadHWConfig", [&] { f.uploadHWConfig(); }},
        {"downloadHWConfig", [&] { f.downloadHWConfig(""); }},
        {"reReadHWConfiguration", [&] { f.reReadHWConfiguration(); }},
        {"backUpFlashFiles", [&] { f.backUpFlashFiles(false); }},
        {"recoverFlashFiles", [&] { f.recoverFlashFiles(false); }},
        {"clearBackedUpFlashFiles", [&] { f.clearBackedUpFlashFiles(); }},
        {"setParentalRating", [&] { f.setParentalRating(static_cast<ParentalRatingCode>(0)); }},
        {"getParentalRating", [&] { f.getParentalRating(); }},
        {"virtualRemoteInit", [&] { f.virtualRemoteInit(); }},
        {"startHDD", [&] { f.startHDD(); }},
        {"stopHDD", [&] { f.stopHDD(); }},

    };
    // Every listed operation has a call in the table (low-power mode halts the box: its call has a
    // test of its own).
    std::set<std::string> called;
    // Reduces the table to its distinct names. The three selectService entries become one, so a
    // lookup in this set gives 0 or 1 and says only whether a name has a call, not how many
    // overloads are covered.
    for (const auto& call : calls) called.insert(call.first);
    // Read once the table stands. The comparison goes one way, from the list to the table, so the
    // table may hold more names than the list does.
    std::vector<std::string> listed = listedOperations();
    // Keeps the loop below from passing without checking anything. A file that cannot be read, or
    // one that quotes its names differently, yields few names or none, and looping over none would
    // succeed. 399 distinct names stop the test here and 400 let it go on. ASSERT is used because
    // the rest would say little once the list is wrong. If operations are deliberately taken off
    // the list, this bound may have to come down too.
    ASSERT_GE(listed.size(), 400u);
    // Names that are in the table but not in the list do not come up in this loop; they are still
    // called and checked in the one below.
    for (const std::string& name : listed) {
        // Without this line the name would be reported as lacking a call, because the table leaves
        // it out on purpose. It must not be added there either: the call ends the process, and the
        // entries after it would not run.
        if (name == "enterLowPowerMode") continue;
        // EXPECT lets the loop go on, so one run names all the operations that still need an
        // entry. The count comes from a set and is 1 even where the table has several overloads of
        // the name.
        EXPECT_EQ(1u, called.count(name)) << "the table has no call of " << name;
    }
    // Every call of the table, listed or not, reports its own name first, or nothing when silent;
    // the facade's accessors of its own views of the service list report nothing either.
    const std::set<std::string> ownViews = {"serviceListControl", "numberingControl"};
    // One round per entry, so each overload is called and compared by itself. A failed comparison
    // does not end the loop, and the entries after it are still checked.
    for (const auto& call : calls) {
        // Adds the operation's name to each failure message of this round and drops it again at
        // the round's end. The comparison below shows two lists of names, and when one is empty
        // they would not tell which call was meant. Overloads share their name, so for these the
        // trace gives the name but not which of them failed.
        SCOPED_TRACE(call.first);
        // Throws away whatever came in since the last comparison, for example a report that
        // another thread made late. Without it such a report would be charged to this operation.
        // It cannot hold back one that arrives while the call itself is running.
        takeReports();
        // The call runs on the test's own thread and the record is read right after it returns,
        // with no waiting. A report that belongs to the expected record must therefore have been
        // made by then, which includes the second reports of entries such as searchForWebUpdate.
        call.second();
        // Starts empty, which is already the expectation for a silent operation and for the
        // facade's own views; the branches below fill it only for the others.
        std::vector<std::string> expected;
        // The special cases are looked up first, so an entry there outweighs both the silent list
        // and ownViews. The iterator stays valid because the map is static and is not changed
        // after it is built.
        auto particular = particularReports().find(call.first);
        if (particular != particularReports().end()) {
            // Takes the whole record from the special case. For callNotifyFunction that is its own
            // name and then "x", so the operation's own name must not be added a second time.
            expected = particular->second;
        } else if (silent.count(call.first) == 0 && ownViews.count(call.first) == 0) {
            // The plain case: one report, the operation's own name. setVolume, if it is not on the
            // silent list, is expected to leave exactly one entry, "setVolume". The name in the
            // table must therefore match the reported text letter for letter, as IsiPhoneConnected
            // does with its capital I.
            expected.push_back(call.first);
        }
        // Compares whole vectors, so number, order and spelling all have to agree:
        // queryServicePids must be there twice, and a single report fails. A silent operation that
        // starts to report fails as well, because the expected vector is empty. Taking the reports
        // also leaves the record empty.
        EXPECT_EQ(expected, takeReports());
    }
}

namespace {

// The hook for the low-power test. That call runs in a child process, whose s_reports the parent
// cannot see, while GoogleTest does capture the child's standard error. The name goes out at once
// and with a line end, so the text is there before the process stops. The "report: " prefix has to
// stay in step with the pattern in the test below.
void reportOnStandardError(const char* name) { fprintf(stderr, "report: %s\n", name); }

}  // namespace

// Low-power mode halts the box, and with it the process: the report comes first.
TEST_F(ControlInterfaceOperations, LowPowerModeReportsBeforeTheBoxHalts) {
    // Must be set before EXPECT_EXIT. In the "threadsafe" style the child starts the test program
    // again and runs this test up to the death statement, SetUp included. The "fast" style only
    // forks, and a forked child has just the calling thread: a lock held by another thread at that
    // moment would stay locked in it for good. Threads may well be about when the table test has
    // already run in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child only, so the exchange of the hook does not reach the parent,
    // where recordReport stays in place. Three things have to hold: the call does not return, the
    // process exits with code 0 and not by a signal, and its standard error contains the pattern.
    // As nothing can be written after the exit, finding the text proves that the report came
    // first. The hook has to be set ahead of the call, or the name would go to the child's own
    // s_reports and be lost with it.
    EXPECT_EXIT(
        {
            quolt::app_notify.setNotifyFunction(reportOnStandardError);
            facade.enterLowPowerMode(0);
        },
        ::testing::ExitedWithCode(0), "report: enterLowPowerMode");
}
