// The message catalogue: every class's type and id against the numbers in use, the ids the
// classes derive from their payload, and that a message keeps its own copies of what its poster
// gave (the poster's arguments are destroyed right after the message is built; ASan checks).
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIAnimatedImageDecoderMessage.h"
#include "ui_framework_src/UIAudioFilePlaybackCompleteMessage.h"
#include "ui_framework_src/UIBrowserInitDoneMessage.h"
#include "ui_framework_src/UIButtonPushedNotifyMessage.h"
#include "ui_framework_src/UIChannelScanMessage.h"
#include "ui_framework_src/UICloseMessageLoopsMessage.h"
#include "ui_framework_src/UICommandMessage.h"
#include "ui_framework_src/UICommandStringMessage.h"
#include "ui_framework_src/UIDlnaBrowseMessage.h"
#include "ui_framework_src/UIDlnaDiscoveryMessage.h"
#include "ui_framework_src/UIDlnaDmrRequestMessage.h"
#include "ui_framework_src/UIDvrMessage.h"
#include "ui_framework_src/UIExternalVideoStatusChangedMessage.h"
#include "ui_framework_src/UIFindTransportStreamMessage.h"
#include "ui_framework_src/UIGuidancePromptMessage.h"
#include "ui_framework_src/UIHbbtvAppChannelChangeMessage.h"
#include "ui_framework_src/UIHbbtvAppContentErrorMessage.h"
#include "ui_framework_src/UIHbbtvAppCreatedMessage.h"
#include "ui_framework_src/UIHbbtvAppDocDoneMessage.h"
#include "ui_framework_src/UIHbbtvAppHostChangedMessage.h"
#include "ui_framework_src/UIHbbtvAppPvrMessage.h"
#include "ui_framework_src/UIHbbtvAppTerminatedMessage.h"
#include "ui_framework_src/UIHbbtvHideProgressIndicatorMessage.h"
#include "ui_framework_src/UIHbbtvNoInternetConnectionWarningMessage.h"
#include "ui_framework_src/UIHbbtvShowProgressIndicatorMessage.h"
#include "ui_framework_src/UIHbbtvTextEntryMessage.h"
#include "ui_framework_src/UIIPSettingsMessage.h"
#include "ui_framework_src/UIIPTunerStatusMessage.h"
#include "ui_framework_src/UIImageDecodedNotificationMessage.h"
#include "ui_framework_src/UIInternetStatusMessage.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIListItemSelectedNotifyMessage.h"
#include "ui_framework_src/UIMHEGAvailabilityMessage.h"
#include "ui_framework_src/UIMHEGInterruptionStatusMessage.h"
#include "ui_framework_src/UIMediaFileDetailsMessage.h"
#include "ui_framework_src/UIMediaFileReadProgressMessage.h"
#include "ui_framework_src/UIMediaFileReadStopCompletedMessage.h"
#include "ui_framework_src/UIMediaPlayerStatusMessage.h"
#include "ui_framework_src/UIMediaPlayerSubtitleMessage.h"
#include "ui_framework_src/UIModalTargetsClosedMessage.h"
#include "ui_framework_src/UIMouseEventMessage.h"
#include "ui_framework_src/UINetworkChangeMessage.h"
#include "ui_framework_src/UINetworkInformationMessage.h"
#include "ui_framework_src/UINewModalTargetMessage.h"
#include "ui_framework_src/UIQuitMessage.h"
#include "ui_framework_src/UIReminderMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UIRemovableDeviceStateMessage.h"
#include "ui_framework_src/UIRunAppMessage.h"
#include "ui_framework_src/UIServiceChangedMessage.h"
#include "ui_framework_src/UIServiceEventUpdateMessage.h"
#include "ui_framework_src/UIServiceInfoUpdateMessage.h"
#include "ui_framework_src/UIServiceListUpdateMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"
#include "ui_framework_src/UISocketMessage.h"
#include "ui_framework_src/UITeletextAciMenuMessage.h"
#include "ui_framework_src/UITeletextAciNotificationMessage.h"
#include "ui_framework_src/UITeletextNotificationMessage.h"
#include "ui_framework_src/UITeletextSubtitleNotificationMessage.h"
#include "ui_framework_src/UITestMenuUpdateMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "ui_framework_src/UITrailerBookingFinishedMessage.h"
#include "ui_framework_src/UITrailerBookingMessage.h"
#include "ui_framework_src/UITransportStreamMessage.h"
#include "ui_framework_src/UIUpdateFinderMessage.h"
#include "ui_framework_src/UIUpdateMonitorMessage.h"
#include "ui_framework_src/UIUsbMouseDetectedMessage.h"
#include "ui_framework_src/UIUsbMouseUnpluggedMessage.h"
#include "ui_framework_src/UIVideoAttributeChangedMessage.h"
#include "ui_framework_src/UIVideoDecodingErrorMessage.h"
#include "ui_framework_src/UIVideoDecodingRestartedMessage.h"
#include "ui_framework_src/UIVideoDecodingStoppedMessage.h"
#include "ui_framework_src/UIVideoScalingNotificationMessage.h"
#include "ui_framework_src/UIVideoShowingNotificationMessage.h"
#include "ui_framework_src/UIWebBrowserLaunchMessage.h"
#include "ui_framework_src/UIWebBrowserSupportMessage.h"
#include "ui_framework_src/UIWebUpdateFinderMessage.h"
#include "ui_framework_src/UIWebUpdateMonitorMessage.h"
#include "ivra/publishers/GuidanceHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace uimessagecataloguetest {

using namespace uiframeworktestsupport;

// The numbers in use within 0x1001 to 0x107F, each by exactly one class; 0x1032 and 0x1033
// belong to the background file operation.
const char* const kInUse =
    "0x1001, 0x1003-0x1004, 0x1006-0x1009, 0x100B-0x100D, 0x100F-0x1012, 0x1014-0x101E, 0x1020-0x1026, 0x1028-0x102C, "
    "0x102F-0x1033, 0x103B-0x103D, 0x1040-0x1044, 0x104D-0x104F, 0x1052-0x105A, 0x105C-0x1061, 0x1064, 0x106E-0x1072, "
    "0x107D-0x107F";

// Expands a list such as "0x1001, 0x1003-0x1004" into the single numbers 0x1001, 0x1003 and
// 0x1004. The text is cut at commas and each piece is read as one number or as an inclusive range.
// A set is returned, so a number listed twice would count once and show up only as a shortfall in
// the size check of the catalogue test. A piece without digits makes std::stoi throw.
std::set<int> parseRanges(const std::string& text) {
    std::set<int> numbers;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(',', pos);
        // The last piece has no comma behind it, so it runs to the end of the text; pos then
        // becomes size + 1 and the loop ends.
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(pos, end - pos);
        size_t dash = item.find('-');
        // Without a dash, dash is npos and substr takes the whole piece. The blank after each
        // comma needs no trimming, since std::stoi skips leading white space, and base 16 accepts
        // the 0x prefix. For " 0x1003-0x1004" the dash is at index 7, so first is 0x1003 and last
        // is 0x1004.
        int first = std::stoi(item.substr(0, dash), nullptr, 16);
        int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1), nullptr, 16);
        for (int n = first; n <= last; ++n) numbers.insert(n);
        pos = end + 1;
    }
    return numbers;
}

// Owns one message together with the id expected from it. The expected id is written by hand in
// samples(), not read from the message, so the comparison in the test means something.
struct Sample {
    std::unique_ptr<UIAnyMessage> message;
    int id;
};

// A request whose destructor counts in an atomic owned by the test, because the object itself is
// gone when the count is read. The counter is held by reference and must therefore outlive every
// holder of the request.
class TestDmrRequest : public IVRADlnaDmrRequest {
public:
    explicit TestDmrRequest(std::atomic<int>& deletions) : m_deletions(deletions) {}
    ~TestDmrRequest() override { ++m_deletions; }
    // The DLNA request message reports this value as its own id, which is why its sample expects
    // 6.
    int getType() const override { return 6; }

private:
    std::atomic<int>& m_deletions;
};

// One instance of every class with the id it must report.
std::vector<Sample> samples() {
    // Static because the sample that holds the TestDmrRequest is destroyed in the caller, after
    // this function has returned; its destructor would otherwise write to a dead local.
    static std::atomic<int> deletions{0};
    CountedPointerOfUIMessageTargetPtr none;
    // The channel number 25 comes back as the id of the channel scan sample further down. These
    // locals die at the return while the messages live on, so the test reads type() and id() from
    // messages whose arguments no longer exist.
    RFChannelDetails channel(25);
    IVRAReminder reminder;
    IVRASoftwareUpdateIdentifiers identifiers;
    VectorOfIVRASoftwareUpdateMessageText texts;
    VectorOfIVRASoftwareUpdateSchedule schedules;
    IVRASoftwareUpdateProprietaryData data;
    MultiLanguageComponent component;
    VectorOfUString items;
    IPParams ip;
    InternetParams internet;
    MediaFileDetails details;
    RelatedContent related(UString("e"), ArrayOfRCTPromoText(), false, UString("u"), 1, 2);
    ZAZ_MouseEventData mouse = {};
    IPTunerStatusMessage tunerStatus(3);
    std::vector<Sample> s;
    // Takes ownership of the raw pointer at once, so the lines below can pass a bare new
    // expression. The second argument is the id the message must report; -1 is expected wherever
    // the class derives no id from its payload.
    auto add = [&s](UIAnyMessage* m, int id) { s.push_back(Sample{std::unique_ptr<UIAnyMessage>(m), id}); };
    add(new UIUpdateFinderMessage(none, UIUpdateFinderMessage::LOADING, 40), -1);
    add(new UIButtonPushedNotifyMessage(12), 12);
    // Of the two numbers the first is the id, so swapping the constructor's arguments would be
    // noticed: 3 is expected, not 9.
    add(new UIListItemSelectedNotifyMessage(3, 9), 3);
    add(new UIServiceChangedMessage(0x10001041, false), 0x10001041);
    // The id is the last argument. 5, 6 and 7 differ from each other so that picking the wrong one
    // fails.
    add(new UIServiceStatusMessage(none, 5, 6, 0, static_cast<DecoderSet>(0), 7), 7);
    add(new UIDvrMessage(&reminder, 1, 2, static_cast<DOREVO_RecordingsMode>(0), static_cast<DvrStatus>(1)), -1);
    add(new UIReminderMessage(reminder, UIReminderMessage::STARTED, IVRAReminder::STYLE_EXACT, 5), -1);
    // With CHANNEL_FINISHED the id is the channel number, here 25. SCAN_FINISHED gives -1 instead,
    // which the payload test checks.
    add(new UIChannelScanMessage(none, nullptr, 0, channel, UIChannelScanMessage::CHANNEL_FINISHED, 50, false), 25);
    add(new UIServiceEventUpdateMessage(none, 5, static_cast<IVRAEventType>(1)), -1);
    add(new UIVideoShowingNotificationMessage(true), -1);
    add(new UIVideoScalingNotificationMessage(true), -1);
    add(new UIUpdateMonitorMessage(static_cast<UpdateType>(0), identifiers, channel, static_cast<IVRASoftwareUpdateDownloadType>(0), texts,
                                   schedules, data, 1, 2, false, 0), -1);
    add(new UITeletextSubtitleNotificationMessage(true, 888), -1);
    add(new UIVideoAttributeChangedMessage(static_cast<ZAZ_VideoAspectRatio>(0), static_cast<ZAZ_VideoAFD>(0)), -1);
    add(new UIVideoDecodingErrorMessage, -1);
    add(new UIVideoDecodingRestartedMessage, -1);
    add(new UIVideoDecodingStoppedMessage, -1);
    add(new UITeletextNotificationMessage(true, 100), -1);
    add(new UITeletextAciNotificationMessage(none, static_cast<TeletextAciState>(1)), -1);
    add(new UITeletextAciMenuMessage(none, items, 10), -1);
    add(new UIMHEGAvailabilityMessage(none, 5, 0, static_cast<DecoderSet>(0), true), -1);
    add(new UIMHEGInterruptionStatusMessage(true), -1);
    add(new UIServiceInfoUpdateMessage(1, static_cast<DecoderSet>(0), 2, 3, component, component, component), 1);
    // Two samples of one type, because the id follows the flag: true gives 1 and false gives 0,
    // with the second argument unchanged. The test has to allow for this type appearing twice.
    add(new UIExternalVideoStatusChangedMessage(true, 2), 1);
    add(new UIExternalVideoStatusChangedMessage(false, 2), 0);
    add(new UIRemovableDeviceStateMessage(UIRemovableDeviceStateMessage::DISCONNECTED, "usb", static_cast<RemovableDeviceType>(0), 1,
                                          static_cast<FileSystemFormatType>(0)), -1);
    add(new UIAudioFilePlaybackCompleteMessage, -1);
    add(new UIImageDecodedNotificationMessage(UIImageDecodedNotificationMessage::FAILED, UString("a.png"), nullptr), -1);
    add(new UIMediaPlayerStatusMessage(static_cast<MediaPlayerStatus>(4), static_cast<ZAZ_MediaPlayerStreamType>(0)), 4);
    add(new UIMediaPlayerSubtitleMessage(UString("t"), 3), -1);
    add(new UINetworkChangeMessage(1, 2, 3, static_cast<NetworkChangeType>(0), false, 4, 5), -1);
    // The long constructor gives id 0 and the three-argument one gives id 1, so both are sampled;
    // this is the other type that appears twice.
    add(new UINetworkInformationMessage(1, 2, 3, static_cast<NetworkChangeType>(1), UString("m"), DateTime(5), DateTime(6)), 0);
    add(new UINetworkInformationMessage(1, 2, 3), 1);
    add(new UIFindTransportStreamMessage(true, 1, 2, false), -1);
    add(new UICommandStringMessage(UString("c")), -1);
    add(new UIAnimatedImageDecoderMessage, -1);
    add(new UIIPSettingsMessage(none, ip), 1);
    add(new UIInternetStatusMessage(none, internet), 1);
    add(new UIGuidancePromptMessage(none, UString("r"), nullptr), -1);
    add(new UIMediaFileReadProgressMessage(true), -1);
    add(new UIMediaFileReadStopCompletedMessage, -1);
    add(new UIMediaFileDetailsMessage(none, details), -1);
    add(new UIWebUpdateFinderMessage(none, UIWebUpdateFinderMessage::COMPLETE, 0), -1);
    add(new UIWebUpdateMonitorMessage(static_cast<UpdateType>(0), identifiers, static_cast<IVRASoftwareUpdateDownloadType>(0), texts), -1);
    add(new UIUsbMouseDetectedMessage(none), -1);
    add(new UIUsbMouseUnpluggedMessage(none), -1);
    add(new UIMouseEventMessage(none, mouse), -1);
    add(new UIHbbtvTextEntryMessage(1, UString("x"), 10, nullptr, nullptr), -1);
    add(new UIHbbtvNoInternetConnectionWarningMessage(17), 17);
    add(new UIHbbtvAppCreatedMessage(quolt::String("http://a"), 2), -1);
    add(new UIHbbtvAppTerminatedMessage(false, 2), -1);
    add(new UIHbbtvAppHostChangedMessage(UString("h")), -1);
    add(new UIHbbtvAppContentErrorMessage(3), -1);
    add(new UIHbbtvAppDocDoneMessage(UString("d")), -1);
    add(new UIHbbtvAppChannelChangeMessage(UIHbbtvAppChannelChangeMessage::NEXT_CHANNEL, nullptr), -1);
    add(new UIBrowserInitDoneMessage, -1);
    // The id is asked of the request, whose getType() answers 6. The message shares the request
    // through the counted pointer and so keeps it alive after this line.
    add(new UIDlnaDmrRequestMessage(IVRADlnaDmrRequestPtr(new TestDmrRequest(deletions))), 6);
    add(new UIDlnaDiscoveryMessage(UIDlnaDiscoveryMessage::DEVICE_REMOVED), 2);
    add(new UIDlnaBrowseMessage(IVRADlnaAsyncBrowsePtr()), -1);
    add(new UIHbbtvShowProgressIndicatorMessage(30), -1);
    add(new UIHbbtvHideProgressIndicatorMessage, -1);
    add(new UIHbbtvAppPvrMessage(UIHbbtvAppPvrMessage::PAUSE), -1);
    add(new UIIPTunerStatusMessage(&tunerStatus), -1);
    add(new UITestMenuUpdateMessage(none, 3, nullptr), -1);
    add(new UITrailerBookingMessage(none, related), -1);
    add(new UITrailerBookingFinishedMessage(none), -1);
    add(new UIServiceListUpdateMessage(static_cast<BackgroundServiceListUpdateType>(0), static_cast<NetworkType>(0)), -1);
    add(new UITransportStreamMessage(UITransportStreamMessage::LOCK_LOST, TransportStreamAddress(30)), -1);
    add(new UIWebBrowserLaunchMessage("http://b", nullptr), 0);
    add(new UIWebBrowserSupportMessage("video/mp4", nullptr), 0);
    add(new UISocketMessage(4660, UString("1001")), -1);
    // The framework's own messages.
    add(new UIRunAppMessage(nullptr), -1);
    add(new UIQuitMessage, -1);
    add(new UICloseMessageLoopsMessage, -1);
    // The key code is the id for both key messages. Different codes, 522 and 523, keep the two
    // samples apart.
    add(new UIRemoteKeyPressMessage(522), 522);
    add(new UIKeyPressMessage(523), 523);
    add(new UITimerMessage(none, 77, nullptr), 77);
    add(new UIModalTargetsClosedMessage(none), -1);
    add(new UINewModalTargetMessage(none), -1);
    add(new UICommandMessage(none, nullptr), -1);
    return s;
}

// Checks the catalogue from both sides: each sample reports its expected id, no type number is
// shared by two classes, and the numbers found equal those listed in kInUse. A new message class
// needs a sample in samples(), its number in kInUse and new totals below, otherwise one of the
// comparisons fails.
TEST(UIMessageCatalogue, EveryClassHasItsOwnNumberAndItsId) {
    std::set<int> inUse = parseRanges(kInUse);
    std::map<int, int> classesOfType;
    for (const Sample& s : samples()) {
        EXPECT_EQ(s.id, s.message->id()) << std::hex << s.message->type();
        // Samples are built either with the empty counted pointer or with no target argument at
        // all; both must read back as a null target.
        EXPECT_EQ(nullptr, s.message->target());
        // operator[] starts a new type at 0, so after the loop each entry holds the number of
        // samples with that type.
        ++classesOfType[s.message->type()];
    }
    // Two samples of the external video status and of the network information.
    EXPECT_EQ(2, classesOfType[0x1023]);
    EXPECT_EQ(2, classesOfType[0x102B]);
    // Brings the two types sampled twice down to 1, so that the loop below can demand exactly one
    // for every type. This has to follow the two checks above, which would otherwise read the
    // changed values.
    classesOfType[0x1023] = classesOfType[0x102B] = 1;
    // The types that lie outside the block beginning at 0x1001. Any other type goes into block, so
    // a class with a stray number makes the comparison with expected fail.
    std::set<int> framework = {0, 1, 11};
    std::set<int> block;
    for (auto& c : classesOfType) {
        EXPECT_EQ(1, c.second) << std::hex << c.first;
        if (framework.count(c.first) == 0) block.insert(c.first);
    }
    // There are 80 samples, two of them second samples of a type, which leaves 78 types: 3 outside
    // the block and 75 inside it.
    EXPECT_EQ(78u, classesOfType.size());
    // The catalogue and the framework fill every number in use but the file operation's two.
    std::set<int> expected = inUse;
    // These two numbers are in use but have no sample here, so they must be taken out before the
    // comparison: 77 numbers in use less 2 leaves the 75 in block.
    expected.erase(0x1032);
    expected.erase(0x1033);
    EXPECT_EQ(expected, block);
    // 50 numbers of the block are free.
    EXPECT_EQ(0x107F - 0x1001 + 1 - 50, static_cast<int>(inUse.size()));
}

// Covers the values a message makes up when its poster gives little or nothing, and the device
// type conversion, which is not reversible for every input.
TEST(UIMessageCatalogue, PayloadIdsAndConversions) {
    RFChannelDetails none;
    UIChannelScanMessage finished(CountedPointerOfUIMessageTargetPtr(), nullptr, 0, none, UIChannelScanMessage::SCAN_FINISHED, 100, false);
    EXPECT_EQ(-1, finished.id());

    // The three-argument constructor takes no change type, text or times, so the getters must give
    // the fixed defaults checked below: type 0, an empty text and both times equal to DateTime(0).
    UINetworkInformationMessage cancel(1, 2, 3);
    EXPECT_EQ(0, static_cast<int>(cancel.changeType()));
    EXPECT_TRUE(cancel.message().isEmpty());
    EXPECT_EQ(DateTime(0), cancel.startTime());
    EXPECT_EQ(DateTime(0), cancel.endTime());

    // A null data pointer is allowed. index() and param() then answer 0, which is also a possible
    // real value, so a receiver has to ask dataGiven() to tell the two apart.
    UITestMenuUpdateMessage noData(CountedPointerOfUIMessageTargetPtr(), 2, nullptr);
    EXPECT_FALSE(noData.dataGiven());
    EXPECT_EQ(0, noData.index());
    EXPECT_EQ(0, noData.param());
    // 4 and 9 are copied into the message as index and param; both differ from the 0 reported when
    // no data is given.
    ZAZ_TestMenuActionData d = {4, 9};
    UITestMenuUpdateMessage withData(CountedPointerOfUIMessageTargetPtr(), 2, &d);
    EXPECT_TRUE(withData.dataGiven());
    EXPECT_EQ(4, withData.index());
    EXPECT_EQ(9, withData.param());

    struct Case {
        int middleware;
        int porting;
        // The type read back from the message after conversion. Only 0 and 2 of the inputs below
        // survive the round trip: 1 becomes 3 and is read back as 2, and so does 7.
        int back;
    } cases[] = {{0, 0, 0}, {1, 3, 2}, {2, 3, 2}, {7, 3, 2}};
    for (const Case& c : cases) {
        UIRemovableDeviceStateMessage m(UIRemovableDeviceStateMessage::CONNECTED_READ_WRITE, "d", static_cast<RemovableDeviceType>(c.middleware), 1,
                                        static_cast<FileSystemFormatType>(0));
        // The static conversion is checked on its own as well as through the message, so a failure
        // shows which of the two directions is wrong.
        EXPECT_EQ(c.porting, static_cast<int>(UIRemovableDeviceStateMessage::convertDeviceType(static_cast<RemovableDeviceType>(c.middleware))));
        EXPECT_EQ(c.back, static_cast<int>(m.device_type()));
    }
}

// The poster's arguments die right after the message is built; the message's copies live on.
TEST(UIMessagePayloads, MessagesKeepTheirOwnCopies) {
    // The arguments live on the heap so that reset() really frees them before the checks. As plain
    // locals they would stay valid to the end of the test, and a message that kept a pointer or
    // reference would go unnoticed.
    std::unique_ptr<RFChannelDetails> channel(new RFChannelDetails(40));
    std::unique_ptr<UString> text(new UString("Quolt One"));
    // Eight bytes hold the seven letters of "usbdisk" and the closing zero exactly; a longer name
    // needs a larger array.
    std::unique_ptr<char[]> name(new char[8]);
    std::strcpy(name.get(), "usbdisk");
    std::unique_ptr<VectorOfUString> items(new VectorOfUString);
    items->push_back(UString("first"));
    items->push_back(UString("second"));
    std::unique_ptr<TransportStreamAddress> address(new TransportStreamAddress(quolt::String("239.1.1.1"), 1234));
    std::unique_ptr<MediaFileDetails> details(new MediaFileDetails);
    details->setText(MediaFileDetails::TITLE, UString("Title"));
    details->setDuration(61);
    details->setFlag(true);
    std::unique_ptr<VectorOfIVRASoftwareUpdateMessageText> texts(new VectorOfIVRASoftwareUpdateMessageText);
    texts->push_back(IVRASoftwareUpdateMessageText{UString("eng"), UString("New software")});
    unsigned char bytes[3] = {1, 2, 3};
    std::unique_ptr<IVRASoftwareUpdateProprietaryData> data(new IVRASoftwareUpdateProprietaryData(bytes, 3));
    IVRASoftwareUpdateIdentifiers identifiers;
    // Fills the values with 10 to 14, all different, so that the five output arguments of
    // getIdentifiers() also prove their order.
    for (int i = 0; i < 5; ++i) identifiers.values[i] = 10 + i;
    InternetParams internet;
    internet.flags[2] = 1;
    internet.value1 = 7;
    internet.value2 = 8;
    std::unique_ptr<IPTunerStatusMessage> tunerStatus(new IPTunerStatusMessage(3));

    CountedPointerOfUIMessageTargetPtr none;
    // The array goes to the scan message as a pointer with the count 2, and the test does not
    // delete it. handle(1) is later expected to give the second value, 12.
    int* handles = new int[2]{11, 12};
    UIChannelScanMessage scan(none, handles, 2, *channel, UIChannelScanMessage::CHANNEL_FINISHED, 10, true);
    UIMediaPlayerSubtitleMessage subtitle(*text, 5);
    UIRemovableDeviceStateMessage device(UIRemovableDeviceStateMessage::CONNECTED_READ_ONLY, name.get(), static_cast<RemovableDeviceType>(0), 1,
                                         static_cast<FileSystemFormatType>(0));
    UITeletextAciMenuMessage menu(none, *items, 30);
    UITransportStreamMessage locked(UITransportStreamMessage::LOCKED, *address);
    UIMediaFileDetailsMessage file(none, *details);
    UIUpdateMonitorMessage update(static_cast<UpdateType>(1), identifiers, *channel, static_cast<IVRASoftwareUpdateDownloadType>(0), *texts,
                                  VectorOfIVRASoftwareUpdateSchedule(), *data, 100, 200, true, 42);
    UIInternetStatusMessage status(none, internet);
    UIIPTunerStatusMessage tuner(tunerStatus.get());
    // From here on nothing the messages were built from through these pointers exists any more.
    // The resets must stay after the last constructor and before the first check, or the test
    // proves nothing about copies.
    channel.reset();
    text.reset();
    name.reset();
    items.reset();
    address.reset();
    details.reset();
    texts.reset();
    data.reset();
    tunerStatus.reset();

    EXPECT_EQ(40, scan.id());
    EXPECT_EQ(12, scan.handle(1));
    EXPECT_STREQ("Quolt One", subtitle.text().charArray());
    EXPECT_STREQ("usbdisk", device.name());
    // ASSERT rather than EXPECT, because item(1) and items()[0] below are only meaningful when
    // both items arrived.
    ASSERT_EQ(2, menu.itemCount());
    EXPECT_STREQ("second", menu.item(1).charArray());
    EXPECT_STREQ("first", menu.items()[0].charArray());
    EXPECT_EQ(quolt::String("239.1.1.1"), locked.address().getIP());
    MediaFileDetails back = file.getFileDetails();
    EXPECT_STREQ("Title", back.text(MediaFileDetails::TITLE).charArray());
    EXPECT_EQ(61u, back.duration());
    EXPECT_TRUE(back.flag());  // the poster's flag
    unsigned a, b, c, d, e;
    update.getIdentifiers(a, b, c, d, e);
    EXPECT_EQ((std::vector<unsigned>{10, 11, 12, 13, 14}), (std::vector<unsigned>{a, b, c, d, e}));
    // The channel was passed as an object and comes back as its number, 40, the value given to
    // RFChannelDetails above.
    EXPECT_EQ(40, update.getChannelContext());
    ASSERT_EQ(1u, update.getDescriptions().size());
    EXPECT_STREQ("New software", update.getDescriptions()[0].text.charArray());
    unsigned length = 0;
    const unsigned char* copied = nullptr;
    EXPECT_TRUE(update.getProprietaryData(length, copied));
    // The length guards the read of copied[2], the last of the three bytes 1, 2, 3. The array
    // bytes is still alive here, but the object built from it has been freed.
    ASSERT_EQ(3u, length);
    EXPECT_EQ(3, copied[2]);
    unsigned user = 0;
    EXPECT_TRUE(update.getUserDefinedValue1(user));
    EXPECT_EQ(42u, user);
    InternetParams out;
    // Set to 99 beforehand to show that getInternetParams() leaves this field alone. Had it been
    // copied, 8 would be found; had it been cleared, 0. A caller must therefore not expect value2
    // to be filled in.
    out.value2 = 99;
    status.getInternetParams(out);
    EXPECT_EQ(1, out.flags[2]);
    EXPECT_EQ(7u, out.value1);
    EXPECT_EQ(99u, out.value2);  // the second value is not carried
    EXPECT_EQ(3u, tuner.getState());
}

// A DLNA request lives as long as its last holder: the message, or a receiver's copy.
TEST(UIMessagePayloads, ADlnaRequestIsSharedWithTheMessage) {
    std::atomic<int> deletions{0};
    {
        UIDlnaDmrRequestMessage message(IVRADlnaDmrRequestPtr(new TestDmrRequest(deletions)));
        // The temporary pointer passed to the constructor is gone by now, so the message is the
        // only holder. When the scope ends the count reaches zero and the request is deleted.
        EXPECT_EQ(1, message.request().count());
    }
    EXPECT_EQ(1, deletions.load());
    IVRADlnaDmrRequestPtr kept;
    {
        UIDlnaDmrRequestMessage message(IVRADlnaDmrRequestPtr(new TestDmrRequest(deletions)));
        // The copy raises the count to two. The end of the message takes one away, so the second
        // request survives and deletions stays at 1, from the first request, until kept lets go of
        // it.
        kept = message.request();
    }
    EXPECT_EQ(1, deletions.load());
    kept.reset();
    EXPECT_EQ(2, deletions.load());
}

// Call-backs of the browser questions and the channel change: answered failed() once when the
// message ends still holding them, nothing when taken or absent.
TEST(UIMessageCallbacks, HeldResultCallbacksAnswerFailedOnce) {
    // Declared before the messages, which answer from their destructors through plain pointers;
    // the call-backs must still exist at that moment. The messages get blocks of their own so that
    // they end before the counts are read.
    CountingResult launch, support, deselect, taken;
    { UIWebBrowserLaunchMessage m("http://x", &launch); }
    { UIWebBrowserSupportMessage m("video/mp4", &support); }
    { UIHbbtvAppChannelChangeMessage m(UIHbbtvAppChannelChangeMessage::DESELECT_SERVICE, &deselect); }
    {
        UIWebBrowserSupportMessage m("video/mp4", &taken);
        // Taking hands the duty to answer over to the caller and empties the message, so a second
        // take gives null and the destructor has nothing left to answer. Whoever takes the
        // call-back must answer it, as success() does below.
        AnyResultCallback* callback = m.takeCallback();
        EXPECT_EQ(&taken, callback);
        EXPECT_EQ(nullptr, m.takeCallback());
        callback->success();
    }
    { UIHbbtvAppChannelChangeMessage m(UIHbbtvAppChannelChangeMessage::PREVIOUS_CHANNEL, nullptr); }
    // One failure and no success each: the end of the message is the only thing that answered
    // these three.
    for (CountingResult* r : {&launch, &support, &deselect}) {
        EXPECT_EQ(1, r->failures.load());
        EXPECT_EQ(0, r->successes.load());
    }
    EXPECT_EQ(0, taken.failures.load());
    EXPECT_EQ(1, taken.successes.load());
}

// Counts runs and deletions in variables of the test, since the command is deleted by the message
// and cannot be asked afterwards. The counts are plain ints, which is enough because the message
// is run and destroyed on the test's own thread.
class CountingCommand : public AnyCommand {
public:
    CountingCommand(int& runs, int& deletions) : m_runs(runs), m_deletions(deletions) {}
    ~CountingCommand() override { ++m_deletions; }
    void execute() override { ++m_runs; }

private:
    int& m_runs;
    int& m_deletions;
};

// The message owns the command from construction. Executing does not use it up: it may run never
// or several times, and it is deleted once, when the message ends.
TEST(UIMessageCallbacks, ACommandMessageDeletesItsCommandOnceRunOrNot) {
    int runs = 0, deletions = 0;
    { UICommandMessage m(CountedPointerOfUIMessageTargetPtr(), new CountingCommand(runs, deletions)); }
    EXPECT_EQ(0, runs);
    EXPECT_EQ(1, deletions);
    {
        UICommandMessage m(CountedPointerOfUIMessageTargetPtr(), new CountingCommand(runs, deletions));
        // Two calls in a row show that execute() neither deletes nor drops the command; a deletion
        // here would make the second call use freed memory.
        m.execute();
        m.execute();
    }
    // Totals over both messages: 0 + 2 runs and 1 + 1 deletions.
    EXPECT_EQ(2, runs);
    EXPECT_EQ(2, deletions);
}

// A guidance prompt that nobody takes answers "not accepted", so the MHEG host never waits for
// ever; one taken is answered by its taker only.
TEST(UIMessageCallbacks, AGuidancePromptNobodyTakesIsAnsweredNotAccepted) {
    struct RecordingHandler : GuidanceHandler {
        void guidanceAccepted(bool accepted) override {
            ++answers;
            last = accepted;
        }
        int answers = 0;
        // Starts as true so that the later check for false can only pass if
        // guidanceAccepted(false) was really called.
        bool last = true;
    };
    RecordingHandler dropped, taken;
    { UIGuidancePromptMessage m(CountedPointerOfUIMessageTargetPtr(), UString("Contains strong language"), &dropped); }
    EXPECT_EQ(1, dropped.answers);
    EXPECT_FALSE(dropped.last);
    {
        UIGuidancePromptMessage m(CountedPointerOfUIMessageTargetPtr(), UString("r"), &taken);
        // handler() only looks. It leaves the handler with the message, which would still answer
        // at its end; takeHandler() on the next line is what moves the duty to the caller.
        EXPECT_EQ(&taken, m.handler());
        m.takeHandler()->guidanceAccepted(true);
        EXPECT_EQ(nullptr, m.takeHandler());
    }
    EXPECT_EQ(1, taken.answers);
    EXPECT_TRUE(taken.last);
    { UIHbbtvTextEntryMessage m(0, UString("t"), 5, &taken, &dropped); }
    // The text entry message was given this same handler and ended without being read. The count
    // is still 1, so that message did not answer it with guidanceAccepted().
    EXPECT_EQ(1, taken.answers);
}

// The real handler: the MHEG host's wait ends when the prompt is refused by the standby gate.
TEST(UIMessageCallbacks, AGuidancePromptRefusedByTheGateReleasesTheWaitingHost) {
    StartedApp s;
    GuidanceHandler handler;
    // Prepares the handler before it is posted; if this fails there is nothing sound to wait on,
    // so the test stops here.
    ASSERT_TRUE(handler.initialise());
    // Must come before the post, because the gate is what refuses the prompt. The refused message
    // is destroyed, and its destructor answers false.
    s.task().standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
    s.app.postMessage(new UIGuidancePromptMessage(CountedPointerOfUIMessageTargetPtr(), UString("r"), &handler), true);
    // The wait runs on the test's thread, in the place of the MHEG host. It ends with false
    // because of the answer the refused message gave.
    EXPECT_FALSE(handler.waitForResponse());
    s.task().standbyStatus(AnyStandbyClient::LEFT_STANDBY);
}

// A browser question refused by a full queue is answered failed() at once, also when posted
// blocking; one read by an application that does not take it is answered failed() after.
TEST(UIMessageCallbacks, ABrowserQuestionIsAnsweredOnEveryPath) {
    StartedApp s;
    CountingResult unread, full;
    // The test application records this message but returns false and does not take the call-back,
    // so the failure comes when the message is destroyed. That happens on the UI side and may be
    // after this call returns, hence the waiting below.
    s.app.postMessage(new UIWebBrowserSupportMessage("video/mp4", &unread), true);
    ASSERT_TRUE(testsupport::waitFor([&] { return unread.failures.load() == 1; }, kLongWaitMs));
    EXPECT_EQ(1, s.app.countSeen(UIWebBrowserSupportMessage::MessageType));
    // While this function occupies the UI thread, nothing is taken from the queue. QueueCapacity
    // posts therefore fill it for certain, and the next post meets a full queue.
    s.app.onUIThread([&] {
        for (int i = 0; i < UIFrameworkTask::QueueCapacity; ++i) s.app.postMessage(new UIQuitMessage, false);
        // Posted as blocking from the UI thread itself: waiting for the message to be handled
        // would never end, since this thread is the one that handles it. A refusal has to return
        // straight away.
        s.app.postMessage(new UIWebBrowserLaunchMessage("http://x", &full), true);
        // Checked inside the function, before the UI thread can go on to the queue, so the failure
        // can only come from the refused post.
        EXPECT_EQ(1, full.failures.load());
        // The queue of quits ends the application; a fresh start is not needed for the rest.
    });
    // Checked again at the end to show that the first question was not answered a second time in
    // the meantime.
    EXPECT_EQ(1, unread.failures.load());
    EXPECT_EQ(0, unread.successes.load());
}

// Around standby a remote key gets "not handled" at once; quit and the network change pass.
TEST(UIStandby, AroundStandbyKeysAreRefusedAndQuitAndNetworkChangePass) {
    StartedApp s;
    AnyStandbyClient* standby = s.app.standbyClient();
    // The standby client handed out is the UI framework task itself. The cast turns both sides
    // into the same pointer type before they are compared.
    ASSERT_EQ(static_cast<AnyStandbyClient*>(&s.task()), standby);
    standby->standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
    CountingKeyResult key;
    // Not posted as blocking, and the count is read on the next line without waiting: the refusal
    // must answer on the posting thread before postMessage() returns. The answer count is the real
    // proof, since last starts as false anyway.
    s.app.postMessage(new UIRemoteKeyPressMessage(547, &key), false);
    EXPECT_EQ(1, key.answers.load());
    EXPECT_FALSE(key.last.load());
    s.app.postMessage(new UINetworkChangeMessage(1, 2, 3, static_cast<NetworkChangeType>(0), false, 4, 5), true);
    ASSERT_TRUE(testsupport::waitFor([&] { return s.app.countSeen(UINetworkChangeMessage::MessageType) == 1; }, kLongWaitMs));
    // Called while standby is still in force, so the quit has to get past the gate. The next line
    // reads the count without waiting, which relies on exitApplication() returning only after the
    // quit was handled. The destructor of StartedApp calls it once more.
    s.app.exitApplication();
    EXPECT_EQ(1, s.app.quits.load());
    standby->standbyStatus(AnyStandbyClient::LEFT_STANDBY);
}

}  // namespace uimessagecataloguetest
