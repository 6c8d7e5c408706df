// For every publisher of the control API: a listener that records each call with its arguments,
// and a case that raises every notify operation once with sample arguments and says what one
// listener records for them.
#ifndef TESTS_IVRA_PUBLISHERS_PUBLISHERCASES_H
#define TESTS_IVRA_PUBLISHERS_PUBLISHERCASES_H

#include "tests/ivra/publishers/PublisherSamples.h"

#include "ivra/publishers/AnyDlnaListener.h"
#include "ivra/publishers/DlnaPublisher.h"
#include "ivra/publishers/AnyCommandListener.h"
#include "ivra/publishers/CommandPublisher.h"
#include "ivra/publishers/AnyScanListener.h"
#include "ivra/publishers/ScanPublisher.h"
#include "ivra/publishers/AnyChannelListChangeListener.h"
#include "ivra/publishers/ChannelListChangePublisher.h"
#include "ivra/publishers/AnyServiceListChangeListener.h"
#include "ivra/publishers/ServiceListChangePublisher.h"
#include "ivra/publishers/AnyServiceListUpdateListener.h"
#include "ivra/publishers/ServiceListUpdatePublisher.h"
#include "ivra/publishers/AnyTimeChangeListener.h"
#include "ivra/publishers/TimeChangePublisher.h"
#include "ivra/publishers/AnyTunerStatusListener.h"
#include "ivra/publishers/TunerStatusPublisher.h"
#include "ivra/publishers/AnyServiceStatusListener.h"
#include "ivra/publishers/ServiceStatusPublisher.h"
#include "ivra/publishers/AnySocketListener.h"
#include "ivra/publishers/SocketPublisher.h"
#include "ivra/publishers/AnyTuningUpdateListener.h"
#include "ivra/publishers/TuningUpdatePublisher.h"
#include "ivra/publishers/AnyMHEGAvailabilityListener.h"
#include "ivra/publishers/MHEGAvailabilityPublisher.h"
#include "ivra/publishers/AnyMHEGInterruptionStatusListener.h"
#include "ivra/publishers/MHEGInterruptionStatusPublisher.h"
#include "ivra/publishers/AnyUpdateFinderListener.h"
#include "ivra/publishers/UpdateFinderPublisher.h"
#include "ivra/publishers/AnyNowNextUpdateListener.h"
#include "ivra/publishers/NowNextUpdatePublisher.h"
#include "slx/scan/AnyNetworkChangeListener.h"
#include "ivra/publishers/NetworkChangePublisher.h"
#include "ivra/publishers/AnyScheduleUpdateListener.h"
#include "ivra/publishers/ScheduleUpdatePublisher.h"
#include "ivra/publishers/AnyVideoEventListener.h"
#include "ivra/publishers/VideoEventPublisher.h"
#include "ivra/publishers/AnyUpdateMonitorListener.h"
#include "ivra/publishers/UpdateMonitorPublisher.h"
#include "ivra/publishers/AnyServiceChangedMessageListener.h"
#include "ivra/publishers/ServiceChangedMessagePublisher.h"
#include "ivra/publishers/AnyTeletextSubtitleNotificationListener.h"
#include "ivra/publishers/TeletextSubtitleNotificationPublisher.h"
#include "ivra/publishers/AnyTeletextNotificationListener.h"
#include "ivra/publishers/TeletextNotificationPublisher.h"
#include "ivra/publishers/AnyTransportStreamMessageListener.h"
#include "ivra/publishers/TransportStreamMessagePublisher.h"
#include "ivra/publishers/AnyAudioFilePlaybackListener.h"
#include "ivra/publishers/AudioFilePlaybackPublisher.h"
#include "ivra/publishers/AnyImageDecodedNotificationListener.h"
#include "ivra/publishers/ImageDecodedNotificationPublisher.h"
#include "ivra/publishers/AnyRemovableDeviceStateListener.h"
#include "ivra/publishers/RemovableDeviceStatePublisher.h"
#include "ivra/publishers/AnyReminderListener.h"
#include "ivra/publishers/ReminderPublisher.h"
#include "ivra/publishers/AnyDvrListener.h"
#include "ivra/publishers/DvrPublisher.h"
#include "ivra/publishers/AnyExternalVideoStatusChangedListener.h"
#include "ivra/publishers/ExternalVideoStatusChangedPublisher.h"
#include "ivra/publishers/AnyGuidanceListener.h"
#include "ivra/publishers/GuidancePublisher.h"
#include "ivra/publishers/AnyMediaPlayerListener.h"
#include "ivra/publishers/MediaPlayerPublisher.h"
#include "ivra/publishers/AnyIPTunerEventListener.h"
#include "ivra/publishers/IPTunerEventPublisher.h"
#include "ivra/publishers/AnyCAListener.h"
#include "ivra/publishers/CAPublisher.h"

// Turns the calls of the publisher into text in a log. The override on each method makes the
// compiler reject the class if a signature in the listener interface changes, so recorder and
// interface cannot drift apart unnoticed.
class RecordingDlnaListener : public AnyDlnaListener {
public:
    // The id is stored with each entry, so several recorders can write to the same log and still
    // be told apart.
    RecordingDlnaListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // Records where the argument lives and not what it holds. The entry matches only if the
    // publisher passes the caller's own object on by reference; a copy would have another address.
    void dmrRequest(const IVRADlnaDmrRequestPtr& a0) override { m_log.add(m_id, "dmrRequest", address(&a0)); }
    void dlnaDeviceDetected() override { m_log.add(m_id, "dlnaDeviceDetected", ""); }
    void dlnaDeviceRemoved() override { m_log.add(m_id, "dlnaDeviceRemoved", ""); }
    // The argument is a reference that the listener may change, and the recorder leaves it as it
    // is. The address is that of the handle itself, not of whatever the handle points to.
    void dlnaBrowseComplete(IVRADlnaAsyncBrowsePtr& a0) override { m_log.add(m_id, "dlnaBrowseComplete", address(&a0)); }

private:
    // Held by reference, so the log must outlive the recorder.
    CallLog& m_log;
    int m_id;
};

// Ties a publisher, its listener interface and its recorder together under names that are the same
// in all the cases. Code written once as a template can then run on any of them, and needs no
// object since all members are static.
struct DlnaCase {
    typedef DlnaPublisher Publisher;
    typedef AnyDlnaListener Listener;
    typedef RecordingDlnaListener Recorder;
    static const char* name() { return "DlnaPublisher"; }
    // Part of the common shape of the cases: a constant that a shared test can ask for before it
    // decides what to expect of this publisher.
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        // Built from the samples and not from the log, so the list is an independent statement of
        // what should have been recorded. Its entries stand in the order of the calls.
        std::vector<std::string> expected;
        p.dmrRequest(s.ref<IVRADlnaDmrRequestPtr>());
        // The sample is asked for again here, so ref must give the same object each time for one
        // type. If it made a new one, the two addresses would differ and the entry could not
        // match.
        expected.push_back(std::string("dmrRequest(") + address(&s.ref<IVRADlnaDmrRequestPtr>()) + ")");
        p.dlnaDeviceDetected();
        // An operation without arguments is expected with an empty pair of brackets, here
        // dlnaDeviceDetected().
        expected.push_back(std::string("dlnaDeviceDetected(") + "" + ")");
        p.dlnaDeviceRemoved();
        expected.push_back(std::string("dlnaDeviceRemoved(") + "" + ")");
        p.dlnaBrowseComplete(s.ref<IVRADlnaAsyncBrowsePtr>());
        expected.push_back(std::string("dlnaBrowseComplete(") + address(&s.ref<IVRADlnaAsyncBrowsePtr>()) + ")");
        return expected;
    }
};

// The interface passes the command as a reference that is not const, so a listener could alter the
// text for those called after it. This recorder reads it and changes nothing.
class RecordingCommandListener : public AnyCommandListener {
public:
    RecordingCommandListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // The text itself is recorded, so this entry checks the content of the argument and not the
    // identity of the object.
    void commandReceived(UString& a0) override { m_log.add(m_id, "commandReceived", std::string(a0.charArray())); }

private:
    CallLog& m_log;
    int m_id;
};

struct CommandCase {
    typedef CommandPublisher Publisher;
    typedef AnyCommandListener Listener;
    typedef RecordingCommandListener Recorder;
    static const char* name() { return "CommandPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // The sample text must be a modifiable object, since the parameter is a plain reference; a
        // temporary would not compile.
        p.commandReceived(s.text);
        expected.push_back(std::string("commandReceived(") + std::string((s.text).charArray()) + ")");
        return expected;
    }
};

// Mixes operations that carry an object with three that carry nothing, which are told apart in the
// log by their names alone.
class RecordingScanListener : public AnyScanListener {
public:
    RecordingScanListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void scanChannelStarted(const RFChannelDetails& a0) override { m_log.add(m_id, "scanChannelStarted", address(&a0)); }
    // The flag is turned into a number by std::to_string, so true is written as 1 after the
    // address and a comma.
    void scanChannelFinished(const ChannelServices& a0, bool a1) override { m_log.add(m_id, "scanChannelFinished", address(&a0) + "," + std::to_string(a1)); }
    void scanAborted() override { m_log.add(m_id, "scanAborted", ""); }
    void scanFinished() override { m_log.add(m_id, "scanFinished", ""); }
    void scanFailed() override { m_log.add(m_id, "scanFailed", ""); }

private:
    CallLog& m_log;
    int m_id;
};

// The five calls are raised on one publisher one after another, although a real scan would not end
// in all three ways. What matters is that each call arrives under its own name, not that the
// sequence makes sense.
struct ScanCase {
    typedef ScanPublisher Publisher;
    typedef AnyScanListener Listener;
    typedef RecordingScanListener Recorder;
    static const char* name() { return "ScanPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.scanChannelStarted(s.ref<RFChannelDetails>());
        expected.push_back(std::string("scanChannelStarted(") + address(&s.ref<RFChannelDetails>()) + ")");
        p.scanChannelFinished(s.ref<ChannelServices>(), true);
        // The flag goes through the same conversion as in the recorder, so the entry ends in
        // ",1)". Writing the word true here would never match.
        expected.push_back(std::string("scanChannelFinished(") + address(&s.ref<ChannelServices>()) + "," + std::to_string((true)) + ")");
        p.scanAborted();
        expected.push_back(std::string("scanAborted(") + "" + ")");
        p.scanFinished();
        expected.push_back(std::string("scanFinished(") + "" + ")");
        p.scanFailed();
        expected.push_back(std::string("scanFailed(") + "" + ")");
        return expected;
    }
};

// With no arguments to compare, this recorder shows whether the call arrived, how often and at
// which listener.
class RecordingChannelListChangeListener : public AnyChannelListChangeListener {
public:
    RecordingChannelListChangeListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void channelListChanged() override { m_log.add(m_id, "channelListChanged", ""); }

private:
    CallLog& m_log;
    int m_id;
};

struct ChannelListChangeCase {
    typedef ChannelListChangePublisher Publisher;
    typedef AnyChannelListChangeListener Listener;
    typedef RecordingChannelListChangeListener Recorder;
    static const char* name() { return "ChannelListChangePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.channelListChanged();
        expected.push_back(std::string("channelListChanged(") + "" + ")");
        return expected;
    }
};

// A separate type from the channel list recorder, although it works the same way, because each
// publisher accepts listeners of its own interface.
class RecordingServiceListChangeListener : public AnyServiceListChangeListener {
public:
    RecordingServiceListChangeListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void serviceListChanged() override { m_log.add(m_id, "serviceListChanged", ""); }

private:
    CallLog& m_log;
    int m_id;
};

// Differs from the channel list case in the types and in the recorded name. A publisher that
// passed on the wrong notification would be seen by that name.
struct ServiceListChangeCase {
    typedef ServiceListChangePublisher Publisher;
    typedef AnyServiceListChangeListener Listener;
    typedef RecordingServiceListChangeListener Recorder;
    static const char* name() { return "ServiceListChangePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // A single call must give a single entry for a listener, so a repeated notification would
        // show up as an extra one.
        p.serviceListChanged();
        expected.push_back(std::string("serviceListChanged(") + "" + ")");
        return expected;
    }
};

// The two operations are unlike each other: one passes an object by value, the other plain
// numbers.
class RecordingTimeChangeListener : public AnyTimeChangeListener {
public:
    RecordingTimeChangeListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // The time arrives by value, so its address says nothing and the number from cTime() is
    // recorded instead.
    void setTime(DateTime a0) override { m_log.add(m_id, "setTime", std::to_string(a0.cTime())); }
    void setTimeOffset(bool a0, unsigned int a1, unsigned int a2) override { m_log.add(m_id, "setTimeOffset", std::to_string(a0) + "," + std::to_string(a1) + "," + std::to_string(a2)); }

private:
    CallLog& m_log;
    int m_id;
};

// The expected text depends on the sample time alone and never on the clock, so the outcome is the
// same whenever the test runs.
struct TimeChangeCase {
    typedef TimeChangePublisher Publisher;
    typedef AnyTimeChangeListener Listener;
    typedef RecordingTimeChangeListener Recorder;
    static const char* name() { return "TimeChangePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.setTime(s.time);
        // Both sides take cTime() of the same sample, so the test needs no knowledge of the date
        // it stands for.
        expected.push_back(std::string("setTime(") + std::to_string((s.time).cTime()) + ")");
        p.setTimeOffset(true, 5u, 5u);
        // For the arguments true, 5 and 5 the expected entry is setTimeOffset(1,5,5).
        expected.push_back(std::string("setTimeOffset(") + std::to_string((true)) + "," + std::to_string((5u)) + "," + std::to_string((5u)) + ")");
        return expected;
    }
};

// Most of these operations have the same parameters, so the name in the entry is what shows that a
// success was not reported as a failure, or a digital lock as an analogue one.
class RecordingTunerStatusListener : public AnyTunerStatusListener {
public:
    RecordingTunerStatusListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void tuneStarted(const TransportStreamAddress& a0, int a1) override { m_log.add(m_id, "tuneStarted", address(&a0) + "," + std::to_string(a1)); }
    // The one operation here with a list as well. The list is recorded by address, so it must be
    // passed on without a copy, and its elements are not read.
    void lockSucceeded(const TransportStreamAddress& a0, const VectorRazidud_uint8& a1, int a2) override { m_log.add(m_id, "lockSucceeded", address(&a0) + "," + address(&a1) + "," + std::to_string(a2)); }
    void lockFailed(const TransportStreamAddress& a0, int a1) override { m_log.add(m_id, "lockFailed", address(&a0) + "," + std::to_string(a1)); }
    void lockInProgress(const TransportStreamAddress& a0, int a1) override { m_log.add(m_id, "lockInProgress", address(&a0) + "," + std::to_string(a1)); }
    void lostLock(const TransportStreamAddress& a0, int a1) override { m_log.add(m_id, "lostLock", address(&a0) + "," + std::to_string(a1)); }
    void lockSucceededAnalog(const TransportStreamAddress& a0, int a1) override { m_log.add(m_id, "lockSucceededAnalog", address(&a0) + "," + std::to_string(a1)); }
    void lockFailedAnalog(const TransportStreamAddress& a0, int a1) override { m_log.add(m_id, "lockFailedAnalog", address(&a0) + "," + std::to_string(a1)); }

private:
    CallLog& m_log;
    int m_id;
};

// Uses one address sample for all calls, so the entries differ in the name and, for lockSucceeded,
// in the extra list.
struct TunerStatusCase {
    typedef TunerStatusPublisher Publisher;
    typedef AnyTunerStatusListener Listener;
    typedef RecordingTunerStatusListener Recorder;
    static const char* name() { return "TunerStatusPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // Here s.address is the sample object, while the address(...) in the expected text is the
        // helper that turns a pointer into text. The two share a name but do not collide, as the
        // sample is reached through s.
        p.tuneStarted(s.address, -7);
        expected.push_back(std::string("tuneStarted(") + address(&s.address) + "," + std::to_string((-7)) + ")");
        p.lockSucceeded(s.address, s.plpIds, -7);
        // The order is address, list, number, separated by commas without spaces. The recorder
        // writes the same order, and the two must be changed together.
        expected.push_back(std::string("lockSucceeded(") + address(&s.address) + "," + address(&s.plpIds) + "," + std::to_string((-7)) + ")");
        p.lockFailed(s.address, -7);
        expected.push_back(std::string("lockFailed(") + address(&s.address) + "," + std::to_string((-7)) + ")");
        p.lockInProgress(s.address, -7);
        expected.push_back(std::string("lockInProgress(") + address(&s.address) + "," + std::to_string((-7)) + ")");
        p.lostLock(s.address, -7);
        expected.push_back(std::string("lostLock(") + address(&s.address) + "," + std::to_string((-7)) + ")");
        // The lock calls are made without regard to an order that a tuner could produce. For this
        // to pass, the publisher has to forward them one by one without checking the sequence.
        p.lockSucceededAnalog(s.address, -7);
        expected.push_back(std::string("lockSucceededAnalog(") + address(&s.address) + "," + std::to_string((-7)) + ")");
        p.lockFailedAnalog(s.address, -7);
        expected.push_back(std::string("lockFailedAnalog(") + address(&s.address) + "," + std::to_string((-7)) + ")");
        return expected;
    }
};

// All five arguments are passed by value, so the entry is made of numbers only.
class RecordingServiceStatusListener : public AnyServiceStatusListener {
public:
    RecordingServiceStatusListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // The enumerations are cast to int first, because the entry has to be the same whether or not
    // a value has a name.
    void serviceStatus(int a0, int a1, int a2, DecoderSet a3, IVRAServiceStatus a4) override { m_log.add(m_id, "serviceStatus", std::to_string(a0) + "," + std::to_string(a1) + "," + std::to_string(a2) + "," + std::to_string(static_cast<int>(a3)) + "," + std::to_string(static_cast<int>(a4))); }

private:
    CallLog& m_log;
    int m_id;
};

// A single notification carries three numbers and two enumerations, so the expected entry is
// serviceStatus(-7,-7,-7,3,3).
struct ServiceStatusCase {
    typedef ServiceStatusPublisher Publisher;
    typedef AnyServiceStatusListener Listener;
    typedef RecordingServiceStatusListener Recorder;
    static const char* name() { return "ServiceStatusPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // The enumerations are given the plain number 3. The publisher is expected to carry the
        // value through, not to interpret it.
        p.serviceStatus(-7, -7, -7, static_cast<DecoderSet>(3), static_cast<IVRAServiceStatus>(3));
        expected.push_back(std::string("serviceStatus(") + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::to_string(static_cast<int>((static_cast<DecoderSet>(3)))) + "," + std::to_string(static_cast<int>((static_cast<IVRAServiceStatus>(3)))) + ")");
        return expected;
    }
};

// Combines a number recorded by value with a text recorded by content, so the string object may be
// copied on the way but its characters may not change.
class RecordingSocketListener : public AnySocketListener {
public:
    RecordingSocketListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void socketMessage(unsigned int a0, const UString& a1) override { m_log.add(m_id, "socketMessage", std::to_string(a0) + "," + std::string(a1.charArray())); }

private:
    CallLog& m_log;
    int m_id;
};

// The arguments keep their order in the entry: first the number 5, then the sample text.
struct SocketCase {
    typedef SocketPublisher Publisher;
    typedef AnySocketListener Listener;
    typedef RecordingSocketListener Recorder;
    static const char* name() { return "SocketPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.socketMessage(5u, s.text);
        // The text is taken from the sample when the entry is built, after the call. The argument
        // is const in the listener, so the call has no reason to have changed it.
        expected.push_back(std::string("socketMessage(") + std::to_string((5u)) + "," + std::string((s.text).charArray()) + ")");
        return expected;
    }
};

// The number comes first and the services second, the other way round from scanChannelFinished,
// where the same kind of object comes first.
class RecordingTuningUpdateListener : public AnyTuningUpdateListener {
public:
    RecordingTuningUpdateListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void tuningUpdated(int a0, const ChannelServices& a1) override { m_log.add(m_id, "tuningUpdated", std::to_string(a0) + "," + address(&a1)); }

private:
    CallLog& m_log;
    int m_id;
};

// The services object is the sample that the scan case uses as well, fetched by its type. Its
// content does not matter, as it is identified by address.
struct TuningUpdateCase {
    typedef TuningUpdatePublisher Publisher;
    typedef AnyTuningUpdateListener Listener;
    typedef RecordingTuningUpdateListener Recorder;
    static const char* name() { return "TuningUpdatePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.tuningUpdated(-7, s.ref<ChannelServices>());
        // The entry holds -7 and the sample's address. A negative number is useful for a signed
        // parameter, since a change to an unsigned type on the way would alter the text.
        expected.push_back(std::string("tuningUpdated(") + std::to_string((-7)) + "," + address(&s.ref<ChannelServices>()) + ")");
        return expected;
    }
};

// Both arguments are enumerations, recorded as numbers in the order in which the interface passes
// them.
class RecordingServiceListUpdateListener : public AnyServiceListUpdateListener {
public:
    RecordingServiceListUpdateListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void backgroundServiceListUpdate(BackgroundServiceListUpdateType a0, NetworkType a1) override { m_log.add(m_id, "backgroundServiceListUpdate", std::to_string(static_cast<int>(a0)) + "," + std::to_string(static_cast<int>(a1))); }

private:
    CallLog& m_log;
    int m_id;
};

// Unlike most cases, this one writes the expected numbers out by hand instead of casting the
// sample arguments again.
struct ServiceListUpdateCase {
    typedef ServiceListUpdatePublisher Publisher;
    typedef AnyServiceListUpdateListener Listener;
    typedef RecordingServiceListUpdateListener Recorder;
    static const char* name() { return "ServiceListUpdatePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // The first argument is a number cast to the enumeration, the second a named constant, so
        // this call also depends on the value which that constant has.
        p.backgroundServiceListUpdate(static_cast<BackgroundServiceListUpdateType>(3), NETWORK_TERRESTRIAL);
        // The literal 17 fixes the number behind NETWORK_TERRESTRIAL. If the enumeration is
        // renumbered this entry stops matching, even though the publisher still passes the value
        // on correctly.
        expected.push_back(std::string("backgroundServiceListUpdate(") + std::to_string(3) + "," + std::to_string(17) + ")");
        return expected;
    }
};

// The notification carries numbers, an enumeration and a flag, all by value, so nothing here
// depends on where an object lives.
class RecordingMHEGAvailabilityListener : public AnyMHEGAvailabilityListener {
public:
    RecordingMHEGAvailabilityListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void mhegAvailability(int a0, int a1, DecoderSet a2, bool a3) override { m_log.add(m_id, "mhegAvailability", std::to_string(a0) + "," + std::to_string(a1) + "," + std::to_string(static_cast<int>(a2)) + "," + std::to_string(a3)); }

private:
    CallLog& m_log;
    int m_id;
};

// The expected entry is mhegAvailability(-7,-7,3,1), with the flag last as in the interface.
struct MHEGAvailabilityCase {
    typedef MHEGAvailabilityPublisher Publisher;
    typedef AnyMHEGAvailabilityListener Listener;
    typedef RecordingMHEGAvailabilityListener Recorder;
    static const char* name() { return "MHEGAvailabilityPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.mhegAvailability(-7, -7, static_cast<DecoderSet>(3), true);
        // The sample values are repeated in the call and in the expected text. Whoever changes one
        // of them must change the other as well.
        expected.push_back(std::string("mhegAvailability(") + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::to_string(static_cast<int>((static_cast<DecoderSet>(3)))) + "," + std::to_string((true)) + ")");
        return expected;
    }
};

// Takes one flag and no object, so the log entry is a name and a single digit.
class RecordingMHEGInterruptionStatusListener : public AnyMHEGInterruptionStatusListener {
public:
    RecordingMHEGInterruptionStatusListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void mhegIsInterruptible(bool a0) override { m_log.add(m_id, "mhegIsInterruptible", std::to_string(a0)); }

private:
    CallLog& m_log;
    int m_id;
};

// Raised once with true, which must be recorded as mhegIsInterruptible(1).
struct MHEGInterruptionStatusCase {
    typedef MHEGInterruptionStatusPublisher Publisher;
    typedef AnyMHEGInterruptionStatusListener Listener;
    typedef RecordingMHEGInterruptionStatusListener Recorder;
    static const char* name() { return "MHEGInterruptionStatusPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.mhegIsInterruptible(true);
        // The outer brackets around true have no effect. The conversion picks the int overload of
        // std::to_string, which gives 1.
        expected.push_back(std::string("mhegIsInterruptible(") + std::to_string((true)) + ")");
        return expected;
    }
};

// Two families of operations stand side by side, one with the web prefix and one without, with the
// same parameters. The recorded name is the only thing that tells them apart.
class RecordingUpdateFinderListener : public AnyUpdateFinderListener {
public:
    RecordingUpdateFinderListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // The number is recorded as it arrives, without a check of its range, so a negative sample is
    // as good as any other.
    void updateFinding(int a0) override { m_log.add(m_id, "updateFinding", std::to_string(a0)); }
    void updateLoading(int a0) override { m_log.add(m_id, "updateLoading", std::to_string(a0)); }
    void updateComplete() override { m_log.add(m_id, "updateComplete", ""); }
    void updateAuthenticationError() override { m_log.add(m_id, "updateAuthenticationError", ""); }
    void updateWriteError() override { m_log.add(m_id, "updateWriteError", ""); }
    // Writes its own name in full. Leaving out the prefix here would make a web notification look
    // like the other kind in the log.
    void webUpdateFinding(int a0) override { m_log.add(m_id, "webUpdateFinding", std::to_string(a0)); }
    void webUpdateLoading(int a0) override { m_log.add(m_id, "webUpdateLoading", std::to_string(a0)); }
    void webUpdateComplete() override { m_log.add(m_id, "webUpdateComplete", ""); }
    void webUpdateAuthenticationError() override { m_log.add(m_id, "webUpdateAuthenticationError", ""); }
    void webUpdateWriteError() override { m_log.add(m_id, "webUpdateWriteError", ""); }

private:
    CallLog& m_log;
    int m_id;
};

// Goes through the plain family first and then through the web family in the same order, so a call
// that ends up in the other family appears under the wrong name at a known position.
struct UpdateFinderCase {
    typedef UpdateFinderPublisher Publisher;
    typedef AnyUpdateFinderListener Listener;
    typedef RecordingUpdateFinderListener Recorder;
    static const char* name() { return "UpdateFinderPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // -7 is not a sensible progress value. It is enough here because the publisher should hand
        // the number on and not judge it.
        p.updateFinding(-7);
        expected.push_back(std::string("updateFinding(") + std::to_string((-7)) + ")");
        p.updateLoading(-7);
        expected.push_back(std::string("updateLoading(") + std::to_string((-7)) + ")");
        p.updateComplete();
        expected.push_back(std::string("updateComplete(") + "" + ")");
        // Raised after updateComplete although an update would hardly do both. The publisher must
        // not drop a notification because of one that came before.
        p.updateAuthenticationError();
        expected.push_back(std::string("updateAuthenticationError(") + "" + ")");
        p.updateWriteError();
        expected.push_back(std::string("updateWriteError(") + "" + ")");
        // From here the web family repeats the same steps. Each entry is pushed directly after its
        // call, which keeps the two sequences easy to compare by eye.
        p.webUpdateFinding(-7);
        expected.push_back(std::string("webUpdateFinding(") + std::to_string((-7)) + ")");
        p.webUpdateLoading(-7);
        expected.push_back(std::string("webUpdateLoading(") + std::to_string((-7)) + ")");
        p.webUpdateComplete();
        expected.push_back(std::string("webUpdateComplete(") + "" + ")");
        p.webUpdateAuthenticationError();
        expected.push_back(std::string("webUpdateAuthenticationError(") + "" + ")");
        p.webUpdateWriteError();
        expected.push_back(std::string("webUpdateWriteError(") + "" + ")");
        return expected;
    }
};

// Records the number and the event type as two integers, in the same form as the schedule recorder
// further down but under another name.
class RecordingNowNextUpdateListener : public AnyNowNextUpdateListener {
public:
    RecordingNowNextUpdateListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void nowNextUpdated(int a0, IVRAEventType a1) override { m_log.add(m_id, "nowNextUpdated", std::to_string(a0) + "," + std::to_string(static_cast<int>(a1))); }

private:
    CallLog& m_log;
    int m_id;
};

// Expects nowNextUpdated(-7,3) for its only call.
struct NowNextUpdateCase {
    typedef NowNextUpdatePublisher Publisher;
    typedef AnyNowNextUpdateListener Listener;
    typedef RecordingNowNextUpdateListener Recorder;
    static const char* name() { return "NowNextUpdatePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.nowNextUpdated(-7, static_cast<IVRAEventType>(3));
        // The enumeration value is cast from 3 and back to int, which gives 3 again. The same
        // double cast appears wherever an enumeration is expected as a number.
        expected.push_back(std::string("nowNextUpdated(") + std::to_string((-7)) + "," + std::to_string(static_cast<int>((static_cast<IVRAEventType>(3)))) + ")");
        return expected;
    }
};

// The interface comes from the scan code and not from the publishers, but the recorder treats it
// like the others.
class RecordingNetworkChangeListener : public AnyNetworkChangeListener {
public:
    RecordingNetworkChangeListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // Seven values in a row have to keep their places. The enumeration is the fourth and the flag
    // the fifth, between numbers on both sides.
    void networkChangeNotification(int a0, int a1, int a2, NetworkChangeType a3, bool a4, int a5, int a6) override { m_log.add(m_id, "networkChangeNotification", std::to_string(a0) + "," + std::to_string(a1) + "," + std::to_string(a2) + "," + std::to_string(static_cast<int>(a3)) + "," + std::to_string(a4) + "," + std::to_string(a5) + "," + std::to_string(a6)); }
    void findTransportStream(bool a0, int a1, int a2, bool a3) override { m_log.add(m_id, "findTransportStream", std::to_string(a0) + "," + std::to_string(a1) + "," + std::to_string(a2) + "," + std::to_string(a3)); }
    // Two times follow the enumeration. They are passed by reference but recorded by cTime(), so a
    // copy made on the way is allowed as long as it holds the same moment.
    void newNetworkMessage(int a0, int a1, int a2, const UString& a3, NetworkChangeType a4, const DateTime& a5, const DateTime& a6) override { m_log.add(m_id, "newNetworkMessage", std::to_string(a0) + "," + std::to_string(a1) + "," + std::to_string(a2) + "," + std::string(a3.charArray()) + "," + std::to_string(static_cast<int>(a4)) + "," + std::to_string(a5.cTime()) + "," + std::to_string(a6.cTime())); }
    void cancelNetworkMessage(int a0, int a1, int a2) override { m_log.add(m_id, "cancelNetworkMessage", std::to_string(a0) + "," + std::to_string(a1) + "," + std::to_string(a2)); }

private:
    CallLog& m_log;
    int m_id;
};

// Four operations with different parameter lists, so an argument lost or added in one of them
// changes the length of its entry.
struct NetworkChangeCase {
    typedef NetworkChangePublisher Publisher;
    typedef AnyNetworkChangeListener Listener;
    typedef RecordingNetworkChangeListener Recorder;
    static const char* name() { return "NetworkChangePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.networkChangeNotification(-7, -7, -7, static_cast<NetworkChangeType>(3), true, -7, -7);
        // The result is networkChangeNotification(-7,-7,-7,3,1,-7,-7). The 3 and the 1 stand out
        // and show that the enumeration and the flag are in the right positions.
        expected.push_back(std::string("networkChangeNotification(") + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::to_string(static_cast<int>((static_cast<NetworkChangeType>(3)))) + "," + std::to_string((true)) + "," + std::to_string((-7)) + "," + std::to_string((-7)) + ")");
        p.findTransportStream(true, -7, -7, true);
        // The flags stand at both ends, which gives findTransportStream(1,-7,-7,1).
        expected.push_back(std::string("findTransportStream(") + std::to_string((true)) + "," + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::to_string((true)) + ")");
        p.newNetworkMessage(-7, -7, -7, s.text, static_cast<NetworkChangeType>(3), s.time, s.time);
        // The sample time appears twice because one object serves as both time arguments. The text
        // is placed between the numbers and the enumeration, as in the recorder.
        expected.push_back(std::string("newNetworkMessage(") + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::string((s.text).charArray()) + "," + std::to_string(static_cast<int>((static_cast<NetworkChangeType>(3)))) + "," + std::to_string((s.time).cTime()) + "," + std::to_string((s.time).cTime()) + ")");
        p.cancelNetworkMessage(-7, -7, -7);
        // Takes the same three leading numbers as newNetworkMessage, without the text, the
        // enumeration and the times.
        expected.push_back(std::string("cancelNetworkMessage(") + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::to_string((-7)) + ")");
        return expected;
    }
};

// The parameters are those of the now and next recorder, yet the types are unrelated, so one
// cannot be attached in place of the other.
class RecordingScheduleUpdateListener : public AnyScheduleUpdateListener {
public:
    RecordingScheduleUpdateListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void scheduleUpdated(int a0, IVRAEventType a1) override { m_log.add(m_id, "scheduleUpdated", std::to_string(a0) + "," + std::to_string(static_cast<int>(a1))); }

private:
    CallLog& m_log;
    int m_id;
};

// The entry scheduleUpdated(-7,3) has the same arguments as the now and next case. Only the name
// would reveal that the two had been mixed up.
struct ScheduleUpdateCase {
    typedef ScheduleUpdatePublisher Publisher;
    typedef AnyScheduleUpdateListener Listener;
    typedef RecordingScheduleUpdateListener Recorder;
    static const char* name() { return "ScheduleUpdatePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.scheduleUpdated(-7, static_cast<IVRAEventType>(3));
        expected.push_back(std::string("scheduleUpdated(") + std::to_string((-7)) + "," + std::to_string(static_cast<int>((static_cast<IVRAEventType>(3)))) + ")");
        return expected;
    }
};

// Covers notifications with a flag, with two enumerations and with nothing at all, so the entries
// have three different shapes.
class RecordingVideoEventListener : public AnyVideoEventListener {
public:
    RecordingVideoEventListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void videoScalingEvent(bool a0) override { m_log.add(m_id, "videoScalingEvent", std::to_string(a0)); }
    void videoShowingEvent(bool a0) override { m_log.add(m_id, "videoShowingEvent", std::to_string(a0)); }
    // The two enumerations have different types but both become plain numbers, with the aspect
    // ratio first and the AFD second.
    void videoAttributeChangedEvent(ZAZ_VideoAspectRatio a0, ZAZ_VideoAFD a1) override { m_log.add(m_id, "videoAttributeChangedEvent", std::to_string(static_cast<int>(a0)) + "," + std::to_string(static_cast<int>(a1))); }
    void videoDecodingErrorEvent() override { m_log.add(m_id, "videoDecodingErrorEvent", ""); }
    void videoDecodingRestartedEvent() override { m_log.add(m_id, "videoDecodingRestartedEvent", ""); }
    void videoDecodingStoppedEvent() override { m_log.add(m_id, "videoDecodingStoppedEvent", ""); }

private:
    CallLog& m_log;
    int m_id;
};

// Error, restart and stop are raised straight after each other without decoding ever having
// started, since it is the forwarding that is examined and not the state of a decoder.
struct VideoEventCase {
    typedef VideoEventPublisher Publisher;
    typedef AnyVideoEventListener Listener;
    typedef RecordingVideoEventListener Recorder;
    static const char* name() { return "VideoEventPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.videoScalingEvent(true);
        expected.push_back(std::string("videoScalingEvent(") + std::to_string((true)) + ")");
        p.videoShowingEvent(true);
        expected.push_back(std::string("videoShowingEvent(") + std::to_string((true)) + ")");
        p.videoAttributeChangedEvent(static_cast<ZAZ_VideoAspectRatio>(3), static_cast<ZAZ_VideoAFD>(3));
        // The same 3 is used for both types, which gives videoAttributeChangedEvent(3,3).
        expected.push_back(std::string("videoAttributeChangedEvent(") + std::to_string(static_cast<int>((static_cast<ZAZ_VideoAspectRatio>(3)))) + "," + std::to_string(static_cast<int>((static_cast<ZAZ_VideoAFD>(3)))) + ")");
        p.videoDecodingErrorEvent();
        expected.push_back(std::string("videoDecodingErrorEvent(") + "" + ")");
        p.videoDecodingRestartedEvent();
        // The empty string between the brackets keeps the line in the same form as the entries
        // with arguments. It adds nothing to the text.
        expected.push_back(std::string("videoDecodingRestartedEvent(") + "" + ")");
        p.videoDecodingStoppedEvent();
        expected.push_back(std::string("videoDecodingStoppedEvent(") + "" + ")");
        return expected;
    }
};

// Has the longest parameter list of the recorders here, with values, flags and references mixed,
// so the order of the parts in the entry needs care when the interface changes.
class RecordingUpdateMonitorListener : public AnyUpdateMonitorListener {
public:
    RecordingUpdateMonitorListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // Of the eleven arguments, the five passed by const reference are recorded by address: the
    // identifiers, the channel details, the texts, the schedules and the proprietary data. The
    // remaining six are recorded as numbers.
    void updateMonitor(UpdateType a0, const IVRASoftwareUpdateIdentifiers& a1, const RFChannelDetails& a2, IVRASoftwareUpdateDownloadType a3, const VectorOfIVRASoftwareUpdateMessageText& a4, const VectorOfIVRASoftwareUpdateSchedule& a5, const IVRASoftwareUpdateProprietaryData& a6, unsigned int a7, unsigned int a8, bool a9, unsigned int a10) override { m_log.add(m_id, "updateMonitor", std::to_string(static_cast<int>(a0)) + "," + address(&a1) + "," + address(&a2) + "," + std::to_string(static_cast<int>(a3)) + "," + address(&a4) + "," + address(&a5) + "," + address(&a6) + "," + std::to_string(a7) + "," + std::to_string(a8) + "," + std::to_string(a9) + "," + std::to_string(a10)); }
    // A shorter relative of updateMonitor, without the channel details and the schedules. The
    // download type therefore follows the identifiers directly.
    void webUpdateMonitor(UpdateType a0, const IVRASoftwareUpdateIdentifiers& a1, IVRASoftwareUpdateDownloadType a2, const VectorOfIVRASoftwareUpdateMessageText& a3) override { m_log.add(m_id, "webUpdateMonitor", std::to_string(static_cast<int>(a0)) + "," + address(&a1) + "," + std::to_string(static_cast<int>(a2)) + "," + address(&a3)); }

private:
    CallLog& m_log;
    int m_id;
};

// Most of the arguments are objects that the case never fills in or looks at. Fetching them by
// type from the samples is enough, as their addresses identify them.
struct UpdateMonitorCase {
    typedef UpdateMonitorPublisher Publisher;
    typedef AnyUpdateMonitorListener Listener;
    typedef RecordingUpdateMonitorListener Recorder;
    static const char* name() { return "UpdateMonitorPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // Five sample objects of five different types go into one call, so each has its own
        // storage and a mix-up on the way would not even compile.
        p.updateMonitor(static_cast<UpdateType>(3), s.ref<IVRASoftwareUpdateIdentifiers>(), s.ref<RFChannelDetails>(), static_cast<IVRASoftwareUpdateDownloadType>(3), s.ref<VectorOfIVRASoftwareUpdateMessageText>(), s.ref<VectorOfIVRASoftwareUpdateSchedule>(), s.ref<IVRASoftwareUpdateProprietaryData>(), 5u, 5u, true, 5u);
        // After the last address the entry ends with 5,5,1,5: two numbers, the flag and one more
        // number.
        expected.push_back(std::string("updateMonitor(") + std::to_string(static_cast<int>((static_cast<UpdateType>(3)))) + "," + address(&s.ref<IVRASoftwareUpdateIdentifiers>()) + "," + address(&s.ref<RFChannelDetails>()) + "," + std::to_string(static_cast<int>((static_cast<IVRASoftwareUpdateDownloadType>(3)))) + "," + address(&s.ref<VectorOfIVRASoftwareUpdateMessageText>()) + "," + address(&s.ref<VectorOfIVRASoftwareUpdateSchedule>()) + "," + address(&s.ref<IVRASoftwareUpdateProprietaryData>()) + "," + std::to_string((5u)) + "," + std::to_string((5u)) + "," + std::to_string((true)) + "," + std::to_string((5u)) + ")");
        // Uses the same identifiers and message texts as the call above, so the same addresses
        // appear in both entries at different positions.
        p.webUpdateMonitor(static_cast<UpdateType>(3), s.ref<IVRASoftwareUpdateIdentifiers>(), static_cast<IVRASoftwareUpdateDownloadType>(3), s.ref<VectorOfIVRASoftwareUpdateMessageText>());
        expected.push_back(std::string("webUpdateMonitor(") + std::to_string(static_cast<int>((static_cast<UpdateType>(3)))) + "," + address(&s.ref<IVRASoftwareUpdateIdentifiers>()) + "," + std::to_string(static_cast<int>((static_cast<IVRASoftwareUpdateDownloadType>(3)))) + "," + address(&s.ref<VectorOfIVRASoftwareUpdateMessageText>()) + ")");
        return expected;
    }
};

// Two numbers and a flag, all by value; the flag is recorded last and as 0 or 1.
class RecordingServiceChangedMessageListener : public AnyServiceChangedMessageListener {
public:
    RecordingServiceChangedMessageListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void serviceChanged(int a0, int a1, bool a2) override { m_log.add(m_id, "serviceChanged", std::to_string(a0) + "," + std::to_string(a1) + "," + std::to_string(a2)); }

private:
    CallLog& m_log;
    int m_id;
};

// One call, expected as serviceChanged(-7,-7,1).
struct ServiceChangedMessageCase {
    typedef ServiceChangedMessagePublisher Publisher;
    typedef AnyServiceChangedMessageListener Listener;
    typedef RecordingServiceChangedMessageListener Recorder;
    static const char* name() { return "ServiceChangedMessagePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.serviceChanged(-7, -7, true);
        // Each argument gets its own conversion and commas are added by hand, so a new parameter
        // needs a comma as well as a value, here and in the recorder.
        expected.push_back(std::string("serviceChanged(") + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::to_string((true)) + ")");
        return expected;
    }
};

// Records a flag and an unsigned number. The general teletext recorder has an operation with the
// same parameters, and the longer name here keeps the two apart.
class RecordingTeletextSubtitleNotificationListener : public AnyTeletextSubtitleNotificationListener {
public:
    RecordingTeletextSubtitleNotificationListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void teletextSubtitleNotification(bool a0, unsigned int a1) override { m_log.add(m_id, "teletextSubtitleNotification", std::to_string(a0) + "," + std::to_string(a1)); }

private:
    CallLog& m_log;
    int m_id;
};

// Expects teletextSubtitleNotification(1,5), the arguments also used for the general teletext
// notification.
struct TeletextSubtitleNotificationCase {
    typedef TeletextSubtitleNotificationPublisher Publisher;
    typedef AnyTeletextSubtitleNotificationListener Listener;
    typedef RecordingTeletextSubtitleNotificationListener Recorder;
    static const char* name() { return "TeletextSubtitleNotificationPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.teletextSubtitleNotification(true, 5u);
        // The 5u keeps the sample unsigned like the parameter, so call and expected text use the
        // same type and no conversion is hidden between them.
        expected.push_back(std::string("teletextSubtitleNotification(") + std::to_string((true)) + "," + std::to_string((5u)) + ")");
        return expected;
    }
};

// Here plain values, an enumeration and lists all occur. Lists are recorded by address, so the
// strings inside them are not compared.
class RecordingTeletextNotificationListener : public AnyTeletextNotificationListener {
public:
    RecordingTeletextNotificationListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void teletextNotification(bool a0, unsigned int a1) override { m_log.add(m_id, "teletextNotification", std::to_string(a0) + "," + std::to_string(a1)); }
    void teletextAciNotification(TeletextAciState a0) override { m_log.add(m_id, "teletextAciNotification", std::to_string(static_cast<int>(a0))); }
    // The count is recorded next to the address of the list and is not checked against the number
    // of elements.
    void teletextAciMenu(const VectorOfUString& a0, unsigned int a1) override { m_log.add(m_id, "teletextAciMenu", address(&a0) + "," + std::to_string(a1)); }
    void teletextAciServices(const VectorOfIVRATeletextAciService& a0) override { m_log.add(m_id, "teletextAciServices", address(&a0)); }

private:
    CallLog& m_log;
    int m_id;
};

// Works with a list fetched by its type from the samples. The CA case fetches a list of the same
// type in the same way.
struct TeletextNotificationCase {
    typedef TeletextNotificationPublisher Publisher;
    typedef AnyTeletextNotificationListener Listener;
    typedef RecordingTeletextNotificationListener Recorder;
    static const char* name() { return "TeletextNotificationPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.teletextNotification(true, 5u);
        expected.push_back(std::string("teletextNotification(") + std::to_string((true)) + "," + std::to_string((5u)) + ")");
        p.teletextAciNotification(static_cast<TeletextAciState>(3));
        expected.push_back(std::string("teletextAciNotification(") + std::to_string(static_cast<int>((static_cast<TeletextAciState>(3)))) + ")");
        p.teletextAciMenu(s.ref<VectorOfUString>(), 5u);
        // The 5 is an independent sample and does not have to agree with how many strings the list
        // holds.
        expected.push_back(std::string("teletextAciMenu(") + address(&s.ref<VectorOfUString>()) + "," + std::to_string((5u)) + ")");
        return expected;
    }
};

// The three operations take the same single reference, so the entries differ in name only and
// share one address.
class RecordingTransportStreamMessageListener : public AnyTransportStreamMessageListener {
public:
    RecordingTransportStreamMessageListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void transportStreamLocked(const TransportStreamAddress& a0) override { m_log.add(m_id, "transportStreamLocked", address(&a0)); }
    void transportStreamLockFailed(const TransportStreamAddress& a0) override { m_log.add(m_id, "transportStreamLockFailed", address(&a0)); }
    void transportStreamLostLock(const TransportStreamAddress& a0) override { m_log.add(m_id, "transportStreamLostLock", address(&a0)); }

private:
    CallLog& m_log;
    int m_id;
};

// Like the tuner status case, this one uses the sample address object, but its notifications carry
// no number after it.
struct TransportStreamMessageCase {
    typedef TransportStreamMessagePublisher Publisher;
    typedef AnyTransportStreamMessageListener Listener;
    typedef RecordingTransportStreamMessageListener Recorder;
    static const char* name() { return "TransportStreamMessagePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.transportStreamLocked(s.address);
        // The entry holds the address of the caller's object, so a publisher that stored a copy
        // and notified with that would not match.
        expected.push_back(std::string("transportStreamLocked(") + address(&s.address) + ")");
        p.transportStreamLockFailed(s.address);
        expected.push_back(std::string("transportStreamLockFailed(") + address(&s.address) + ")");
        p.transportStreamLostLock(s.address);
        // Raised last, after a failed lock. As elsewhere the publisher is expected to forward it
        // without asking whether there was a lock to lose.
        expected.push_back(std::string("transportStreamLostLock(") + address(&s.address) + ")");
        return expected;
    }
};

// A listener with one operation and no arguments; the id in the log entry is all that tells two
// recorders apart.
class RecordingAudioFilePlaybackListener : public AnyAudioFilePlaybackListener {
public:
    RecordingAudioFilePlaybackListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void playbackComplete() override { m_log.add(m_id, "playbackComplete", ""); }

private:
    CallLog& m_log;
    int m_id;
};

// The smallest kind of case: one call and the entry playbackComplete(), with the sample parameter
// present but not used.
struct AudioFilePlaybackCase {
    typedef AudioFilePlaybackPublisher Publisher;
    typedef AnyAudioFilePlaybackListener Listener;
    typedef RecordingAudioFilePlaybackListener Recorder;
    static const char* name() { return "AudioFilePlaybackPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.playbackComplete();
        // Written in the long form with an empty part so that it reads like the entries that do
        // have arguments.
        expected.push_back(std::string("playbackComplete(") + "" + ")");
        return expected;
    }
};

// The text comes by value and the pointer untouched, so one is recorded by content and the other
// by its own value.
class RecordingImageDecodedNotificationListener : public AnyImageDecodedNotificationListener {
public:
    RecordingImageDecodedNotificationListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // The string is the listener's own copy, and its address would mean nothing. The pointer is
    // written as a number and never followed, so it need not point to anything readable.
    void imageDecodeSuccessful(UString a0, void* a1) override { m_log.add(m_id, "imageDecodeSuccessful", std::string(a0.charArray()) + "," + address(a1)); }
    void imageDecodeFailed(UString a0, void* a1) override { m_log.add(m_id, "imageDecodeFailed", std::string(a0.charArray()) + "," + address(a1)); }

private:
    CallLog& m_log;
    int m_id;
};

// Success and failure have the same arguments, so only the name shows which of the two the
// listener was told.
struct ImageDecodedNotificationCase {
    typedef ImageDecodedNotificationPublisher Publisher;
    typedef AnyImageDecodedNotificationListener Listener;
    typedef RecordingImageDecodedNotificationListener Recorder;
    static const char* name() { return "ImageDecodedNotificationPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // The pointer must come out exactly as it went in, since the receiver has no other way of
        // recognising what it belongs to.
        p.imageDecodeSuccessful(s.text, s.pointer());
        // The sample is asked for its pointer a second time, so this relies on pointer() returning
        // the same value at each call.
        expected.push_back(std::string("imageDecodeSuccessful(") + std::string((s.text).charArray()) + "," + address(s.pointer()) + ")");
        p.imageDecodeFailed(s.text, s.pointer());
        expected.push_back(std::string("imageDecodeFailed(") + std::string((s.text).charArray()) + "," + address(s.pointer()) + ")");
        return expected;
    }
};

// Names arrive as C strings here and not as string objects, which makes them the callers'
// responsibility for as long as the call lasts.
class RecordingRemovableDeviceStateListener : public AnyRemovableDeviceStateListener {
public:
    RecordingRemovableDeviceStateListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // Building a std::string from the pointer copies the characters, so the log does not depend on
    // the name staying alive. The pointer must not be null and the text must end in a zero byte.
    void deviceConnectedReadOnly(const char* a0, unsigned int a1, RemovableDeviceType a2, FileSystemFormatType a3) override { m_log.add(m_id, "deviceConnectedReadOnly", std::string(a0) + "," + std::to_string(a1) + "," + std::to_string(static_cast<int>(a2)) + "," + std::to_string(static_cast<int>(a3))); }
    void deviceConnectedReadWrite(const char* a0, unsigned int a1, RemovableDeviceType a2, FileSystemFormatType a3) override { m_log.add(m_id, "deviceConnectedReadWrite", std::string(a0) + "," + std::to_string(a1) + "," + std::to_string(static_cast<int>(a2)) + "," + std::to_string(static_cast<int>(a3))); }
    // Lacks the file system argument of the two connect operations, so its entry is one number
    // shorter.
    void deviceDisconnected(const char* a0, unsigned int a1, RemovableDeviceType a2) override { m_log.add(m_id, "deviceDisconnected", std::string(a0) + "," + std::to_string(a1) + "," + std::to_string(static_cast<int>(a2))); }

private:
    CallLog& m_log;
    int m_id;
};

// The same sample name and numbers go into all three calls. Read-only and read-write differ in the
// name of the entry alone.
struct RemovableDeviceStateCase {
    typedef RemovableDeviceStatePublisher Publisher;
    typedef AnyRemovableDeviceStateListener Listener;
    typedef RecordingRemovableDeviceStateListener Recorder;
    static const char* name() { return "RemovableDeviceStatePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.deviceConnectedReadOnly(s.name, 5u, static_cast<RemovableDeviceType>(3), static_cast<FileSystemFormatType>(3));
        // After the name the entry goes on with 5,3,3: the unsigned number, the device type and
        // the file system type.
        expected.push_back(std::string("deviceConnectedReadOnly(") + std::string((s.name)) + "," + std::to_string((5u)) + "," + std::to_string(static_cast<int>((static_cast<RemovableDeviceType>(3)))) + "," + std::to_string(static_cast<int>((static_cast<FileSystemFormatType>(3)))) + ")");
        p.deviceConnectedReadWrite(s.name, 5u, static_cast<RemovableDeviceType>(3), static_cast<FileSystemFormatType>(3));
        expected.push_back(std::string("deviceConnectedReadWrite(") + std::string((s.name)) + "," + std::to_string((5u)) + "," + std::to_string(static_cast<int>((static_cast<RemovableDeviceType>(3)))) + "," + std::to_string(static_cast<int>((static_cast<FileSystemFormatType>(3)))) + ")");
        p.deviceDisconnected(s.name, 5u, static_cast<RemovableDeviceType>(3));
        // Ends after the device type, giving 5,3 behind the name.
        expected.push_back(std::string("deviceDisconnected(") + std::string((s.name)) + "," + std::to_string((5u)) + "," + std::to_string(static_cast<int>((static_cast<RemovableDeviceType>(3)))) + ")");
        return expected;
    }
};

// Start and finish pass a reminder by const reference. It is recorded by address, so its fields
// are never read.
class RecordingReminderListener : public AnyReminderListener {
public:
    RecordingReminderListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void reminderStarted(const IVRAReminder& a0) override { m_log.add(m_id, "reminderStarted", address(&a0)); }
    void reminderFinished(const IVRAReminder& a0) override { m_log.add(m_id, "reminderFinished", address(&a0)); }

private:
    CallLog& m_log;
    int m_id;
};

// One sample reminder goes through both calls, as the same address in both entries shows.
struct ReminderCase {
    typedef ReminderPublisher Publisher;
    typedef AnyReminderListener Listener;
    typedef RecordingReminderListener Recorder;
    static const char* name() { return "ReminderPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.reminderStarted(s.ref<IVRAReminder>());
        // The ampersand takes the address of the object behind the reference, just as the recorder
        // does with its parameter, so both sides name the same place.
        expected.push_back(std::string("reminderStarted(") + address(&s.ref<IVRAReminder>()) + ")");
        p.reminderFinished(s.ref<IVRAReminder>());
        expected.push_back(std::string("reminderFinished(") + address(&s.ref<IVRAReminder>()) + ")");
        return expected;
    }
};

// The reminder comes as a pointer here and not as a reference, so the recorder passes it to
// address as it is.
class RecordingDvrListener : public AnyDvrListener {
public:
    RecordingDvrListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // The pointer is recorded but not followed, so the object behind it does not have to be a
    // complete reminder.
    void dvrStatus(const IVRAReminder* a0, int a1, unsigned int a2, DOREVO_RecordingsMode a3, DvrStatus a4) override { m_log.add(m_id, "dvrStatus", address(a0) + "," + std::to_string(a1) + "," + std::to_string(a2) + "," + std::to_string(static_cast<int>(a3)) + "," + std::to_string(static_cast<int>(a4))); }

private:
    CallLog& m_log;
    int m_id;
};

// Takes its sample with as, which yields a pointer, where the reminder case uses ref, which yields
// an object.
struct DvrCase {
    typedef DvrPublisher Publisher;
    typedef AnyDvrListener Listener;
    typedef RecordingDvrListener Recorder;
    static const char* name() { return "DvrPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.dvrStatus(s.as<IVRAReminder>(), -7, 5u, static_cast<DOREVO_RecordingsMode>(3), static_cast<DvrStatus>(3));
        // The two enumerations at the end have different types and the same number, so the entry
        // closes with -7,5,3,3.
        expected.push_back(std::string("dvrStatus(") + address(s.as<IVRAReminder>()) + "," + std::to_string((-7)) + "," + std::to_string((5u)) + "," + std::to_string(static_cast<int>((static_cast<DOREVO_RecordingsMode>(3)))) + "," + std::to_string(static_cast<int>((static_cast<DvrStatus>(3)))) + ")");
        return expected;
    }
};

// A flag followed by an unsigned number, recorded as two numbers with the flag as 0 or 1.
class RecordingExternalVideoStatusChangedListener : public AnyExternalVideoStatusChangedListener {
public:
    RecordingExternalVideoStatusChangedListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void externalVideoStatusChanged(bool a0, unsigned int a1) override { m_log.add(m_id, "externalVideoStatusChanged", std::to_string(a0) + "," + std::to_string(a1)); }

private:
    CallLog& m_log;
    int m_id;
};

// Expects externalVideoStatusChanged(1,5) from a single call.
struct ExternalVideoStatusChangedCase {
    typedef ExternalVideoStatusChangedPublisher Publisher;
    typedef AnyExternalVideoStatusChangedListener Listener;
    typedef RecordingExternalVideoStatusChangedListener Recorder;
    static const char* name() { return "ExternalVideoStatusChangedPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.externalVideoStatusChanged(true, 5u);
        // The flag is converted by std::to_string here too. A stream with boolalpha would print a
        // word and the comparison would fail.
        expected.push_back(std::string("externalVideoStatusChanged(") + std::to_string((true)) + "," + std::to_string((5u)) + ")");
        return expected;
    }
};

// The listener is handed an object through which it could answer. The recorder notes its address
// and calls nothing on it, so no answer is ever given during the test.
class RecordingGuidanceListener : public AnyGuidanceListener {
public:
    RecordingGuidanceListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void promptForGuidance(const UString& a0, GuidanceHandler& a1) override { m_log.add(m_id, "promptForGuidance", std::string(a0.charArray()) + "," + address(&a1)); }

private:
    CallLog& m_log;
    int m_id;
};

// Checks that the text and the handler arrive together. The handler has to be the caller's own
// object, because an answer given to a copy would not reach the caller.
struct GuidanceCase {
    typedef GuidancePublisher Publisher;
    typedef AnyGuidanceListener Listener;
    typedef RecordingGuidanceListener Recorder;
    static const char* name() { return "GuidancePublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // The handler is a sample that serves as an identity only. A recorder that called it would
        // need a real one here.
        p.promptForGuidance(s.text, s.ref<GuidanceHandler>());
        expected.push_back(std::string("promptForGuidance(") + std::string((s.text).charArray()) + "," + address(&s.ref<GuidanceHandler>()) + ")");
        return expected;
    }
};

// The three operations cover the three ways of recording: enumerations as numbers, an object by
// address and a text by content.
class RecordingMediaPlayerListener : public AnyMediaPlayerListener {
public:
    RecordingMediaPlayerListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void mediaPlayerStatusEvent(MediaPlayerStatus a0, ZAZ_MediaPlayerStreamType a1) override { m_log.add(m_id, "mediaPlayerStatusEvent", std::to_string(static_cast<int>(a0)) + "," + std::to_string(static_cast<int>(a1))); }
    // The details come as a reference that is not const, so listeners share one object and a
    // change made by one would be visible to the next. The recorder makes none.
    void mediaFileDetails(MediaFileDetails& a0) override { m_log.add(m_id, "mediaFileDetails", address(&a0)); }
    void mediaPlayerSubtitleEvent(const UString& a0, unsigned int a1) override { m_log.add(m_id, "mediaPlayerSubtitleEvent", std::string(a0.charArray()) + "," + std::to_string(a1)); }

private:
    CallLog& m_log;
    int m_id;
};

// The details are a member of the samples and not fetched by type, as the address sample is, but
// they are compared by address just the same.
struct MediaPlayerCase {
    typedef MediaPlayerPublisher Publisher;
    typedef AnyMediaPlayerListener Listener;
    typedef RecordingMediaPlayerListener Recorder;
    static const char* name() { return "MediaPlayerPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        p.mediaPlayerStatusEvent(static_cast<MediaPlayerStatus>(3), static_cast<ZAZ_MediaPlayerStreamType>(3));
        expected.push_back(std::string("mediaPlayerStatusEvent(") + std::to_string(static_cast<int>((static_cast<MediaPlayerStatus>(3)))) + "," + std::to_string(static_cast<int>((static_cast<ZAZ_MediaPlayerStreamType>(3)))) + ")");
        p.mediaFileDetails(s.details);
        // Holds one address only, so the test says nothing about the content of the details.
        expected.push_back(std::string("mediaFileDetails(") + address(&s.details) + ")");
        p.mediaPlayerSubtitleEvent(s.text, 5u);
        // The text stands before the number, the reverse of the socket message, where the number
        // comes first.
        expected.push_back(std::string("mediaPlayerSubtitleEvent(") + std::string((s.text).charArray()) + "," + std::to_string((5u)) + ")");
        return expected;
    }
};

// The callback gets a pointer to the message, which is recorded without being followed.
class RecordingIPTunerEventListener : public AnyIPTunerEventListener {
public:
    RecordingIPTunerEventListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    void IPTunerStatusCallback(IPTunerStatusMessage* a0) override { m_log.add(m_id, "IPTunerStatusCallback", address(a0)); }

private:
    CallLog& m_log;
    int m_id;
};

// The one case here whose duplicates flag is true, so shared code that reads the flag has to
// expect something else of this publisher than of the others.
struct IPTunerEventCase {
    typedef IPTunerEventPublisher Publisher;
    typedef AnyIPTunerEventListener Listener;
    typedef RecordingIPTunerEventListener Recorder;
    static const char* name() { return "IPTunerEventPublisher"; }
    // Must stay in step with the publisher: a change in how it treats duplicates has to be made
    // here too, or the shared expectations no longer fit.
    static bool keepsDuplicates() { return true; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // The pointer is passed straight through. The recorded address is that of the message and
        // not that of the pointer variable.
        p.IPTunerStatusCallback(s.as<IPTunerStatusMessage>());
        expected.push_back(std::string("IPTunerStatusCallback(") + address(s.as<IPTunerStatusMessage>()) + ")");
        return expected;
    }
};

// By far the widest interface here. The entries follow a fixed pattern: enumerations and flags as
// numbers, texts by content, times by cTime(), and lists and arrays by address.
class RecordingCAListener : public AnyCAListener {
public:
    RecordingCAListener(CallLog& log, int id) : m_log(log), m_id(id) {}
    // The stack type leads the entry in the operations that have one, cast to int like the other
    // enumerations.
    void caPIN(CAStackType a0, CAPinCapability a1, unsigned int a2) override { m_log.add(m_id, "caPIN", std::to_string(static_cast<int>(a0)) + "," + std::to_string(static_cast<int>(a1)) + "," + std::to_string(a2)); }
    void caPINReply(CAStackType a0, CAPinStatus a1) override { m_log.add(m_id, "caPINReply", std::to_string(static_cast<int>(a0)) + "," + std::to_string(static_cast<int>(a1))); }
    void caSubtitleModeChanged() override { m_log.add(m_id, "caSubtitleModeChanged", ""); }
    void caOperatorTune() override { m_log.add(m_id, "caOperatorTune", ""); }
    // The polarisation type belongs to the listener interface, while the publisher's own operation
    // takes a type of its own. The number recorded here is therefore the one after the publisher's
    // conversion.
    void caFindLNBConfigId(unsigned int a0, int a1, AnyCAListener::Polarisation a2, int a3, int a4) override { m_log.add(m_id, "caFindLNBConfigId", std::to_string(a0) + "," + std::to_string(a1) + "," + std::to_string(static_cast<int>(a2)) + "," + std::to_string(a3) + "," + std::to_string(a4)); }
    void caEnquiry(CAStackType a0, int a1, const UString& a2, unsigned int a3, bool a4, unsigned int a5) override { m_log.add(m_id, "caEnquiry", std::to_string(static_cast<int>(a0)) + "," + std::to_string(a1) + "," + std::string(a2.charArray()) + "," + std::to_string(a3) + "," + std::to_string(a4) + "," + std::to_string(a5)); }
    // Three texts follow each other and are recorded one by one, followed by the list by address
    // and the number. The content of the list's strings is not part of the entry.
    void caList(CAStackType a0, int a1, const UString& a2, const UString& a3, const UString& a4, const VectorOfUString& a5, unsigned int a6) override { m_log.add(m_id, "caList", std::to_string(static_cast<int>(a0)) + "," + std::to_string(a1) + "," + std::string(a2.charArray()) + "," + std::string(a3.charArray()) + "," + std::string(a4.charArray()) + "," + address(&a5) + "," + std::to_string(a6)); }
    // Has the parameters of caList in the same order, so a list reported as a menu could be seen
    // by the name alone.
    void caMenu(CAStackType a0, int a1, const UString& a2, const UString& a3, const UString& a4, const VectorOfUString& a5, unsigned int a6) override { m_log.add(m_id, "caMenu", std::to_string(static_cast<int>(a0)) + "," + std::to_string(a1) + "," + std::string(a2.charArray()) + "," + std::string(a3.charArray()) + "," + std::string(a4.charArray()) + "," + address(&a5) + "," + std::to_string(a6)); }
    void caMenuClose(CAStackType a0, int a1) override { m_log.add(m_id, "caMenuClose", std::to_string(static_cast<int>(a0)) + "," + std::to_string(a1)); }
    void caModuleState(CAStackType a0, CAModuleState a1) override { m_log.add(m_id, "caModuleState", std::to_string(static_cast<int>(a0)) + "," + std::to_string(static_cast<int>(a1))); }
    void caSession(CAStackType a0, int a1, CASessionAction a2) override { m_log.add(m_id, "caSession", std::to_string(static_cast<int>(a0)) + "," + std::to_string(a1) + "," + std::to_string(static_cast<int>(a2))); }
    void caText(CAStackType a0, int a1, const UString& a2, unsigned int a3) override { m_log.add(m_id, "caText", std::to_string(static_cast<int>(a0)) + "," + std::to_string(a1) + "," + std::string(a2.charArray()) + "," + std::to_string(a3)); }
    // The last value is an unsigned long and needs no cast, as std::to_string has an overload for
    // it.
    void caTimer(CAStackType a0, unsigned int a1, CATimerType a2, const DateTime& a3, unsigned long a4) override { m_log.add(m_id, "caTimer", std::to_string(static_cast<int>(a0)) + "," + std::to_string(a1) + "," + std::to_string(static_cast<int>(a2)) + "," + std::to_string(a3.cTime()) + "," + std::to_string(a4)); }
    void caUsageOverlap(CAStackType a0, CAUsageOverlapType a1) override { m_log.add(m_id, "caUsageOverlap", std::to_string(static_cast<int>(a0)) + "," + std::to_string(static_cast<int>(a1))); }
    void caFirmwareUpdateStatusChanged(CAStackType a0, CAFirmwareUpdateStatus a1) override { m_log.add(m_id, "caFirmwareUpdateStatusChanged", std::to_string(static_cast<int>(a0)) + "," + std::to_string(static_cast<int>(a1))); }
    void caAllowFirmwareUpdateQuery(CAStackType a0, int a1, int a2, bool a3) override { m_log.add(m_id, "caAllowFirmwareUpdateQuery", std::to_string(static_cast<int>(a0)) + "," + std::to_string(a1) + "," + std::to_string(a2) + "," + std::to_string(a3)); }
    // The text is passed by value in this and the other profile operations that carry one, so it
    // is recorded by content.
    void caProfileScanRequest(unsigned int a0, UString a1, bool a2) override { m_log.add(m_id, "caProfileScanRequest", std::to_string(a0) + "," + std::string(a1.charArray()) + "," + std::to_string(a2)); }
    void caUpdateProfileRequest(unsigned int a0, UString a1, CAOperatorUpdateReason a2) override { m_log.add(m_id, "caUpdateProfileRequest", std::to_string(a0) + "," + std::string(a1.charArray()) + "," + std::to_string(static_cast<int>(a2))); }
    // Records the array's address and the number beside it, and reads no element. The array is not
    // const, so a listener could write to it; this one does not.
    void caAddProfile(unsigned int a0, int* a1, unsigned int a2) override { m_log.add(m_id, "caAddProfile", std::to_string(a0) + "," + address(a1) + "," + std::to_string(a2)); }
    void caRemoveProfile(unsigned int a0) override { m_log.add(m_id, "caRemoveProfile", std::to_string(a0)); }
    void caUpdateProfile(unsigned int a0, int* a1, unsigned int a2) override { m_log.add(m_id, "caUpdateProfile", std::to_string(a0) + "," + address(a1) + "," + std::to_string(a2)); }
    void caEnterProfile(unsigned int a0, UString a1, bool a2) override { m_log.add(m_id, "caEnterProfile", std::to_string(a0) + "," + std::string(a1.charArray()) + "," + std::to_string(a2)); }
    void caExitProfile(unsigned int a0, UString a1) override { m_log.add(m_id, "caExitProfile", std::to_string(a0) + "," + std::string(a1.charArray())); }
    void caProfileError(unsigned int a0, UString a1, CAOperatorErrorCode a2) override { m_log.add(m_id, "caProfileError", std::to_string(a0) + "," + std::string(a1.charArray()) + "," + std::to_string(static_cast<int>(a2))); }
    void caInsertCICAMRequest(unsigned int a0, UString a1) override { m_log.add(m_id, "caInsertCICAMRequest", std::to_string(a0) + "," + std::string(a1.charArray())); }
    void caSearchStart() override { m_log.add(m_id, "caSearchStart", ""); }
    void caSearchStopped() override { m_log.add(m_id, "caSearchStopped", ""); }
    // As with the polarisation, the search type is the listener's own and arrives converted from
    // the publisher's type.
    void caOPSearchRequest(unsigned int a0, const UString& a1, AnyCAListener::SearchType a2, const DateTime& a3) override { m_log.add(m_id, "caOPSearchRequest", std::to_string(a0) + "," + std::string(a1.charArray()) + "," + std::to_string(static_cast<int>(a2)) + "," + std::to_string(a3.cTime())); }
    void caOPCancelSearch(unsigned int a0) override { m_log.add(m_id, "caOPCancelSearch", std::to_string(a0)); }
    void caPriorityText(CAStackType a0, int a1, const UString& a2, bool a3, unsigned int a4) override { m_log.add(m_id, "caPriorityText", std::to_string(static_cast<int>(a0)) + "," + std::to_string(a1) + "," + std::string(a2.charArray()) + "," + std::to_string(a3) + "," + std::to_string(a4)); }
    // Same parameters as caPriorityText, so the two overrides differ in the recorded name only.
    // Take care to change that name when copying one to the other.
    void caPriorityTextField(CAStackType a0, int a1, const UString& a2, bool a3, unsigned int a4) override { m_log.add(m_id, "caPriorityTextField", std::to_string(static_cast<int>(a0)) + "," + std::to_string(a1) + "," + std::string(a2.charArray()) + "," + std::to_string(a3) + "," + std::to_string(a4)); }

private:
    CallLog& m_log;
    int m_id;
};

// Raises the operations in the order in which the recorder lists them, which makes it easy to see
// where a new one belongs.
struct CACase {
    typedef CAPublisher Publisher;
    typedef AnyCAListener Listener;
    typedef RecordingCAListener Recorder;
    static const char* name() { return "CAPublisher"; }
    static bool keepsDuplicates() { return false; }
    // Raises every notify operation once; what one listener records for them.
    static std::vector<std::string> raise(Publisher& p, Samples& s) {
        std::vector<std::string> expected;
        // The stack type is the sample number 3 throughout this case, so entries of the operations
        // that take one begin with 3.
        p.caPIN(static_cast<CAStackType>(3), static_cast<CAPinCapability>(3), 5u);
        expected.push_back(std::string("caPIN(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string(static_cast<int>((static_cast<CAPinCapability>(3)))) + "," + std::to_string((5u)) + ")");
        p.caPINReply(static_cast<CAStackType>(3), static_cast<CAPinStatus>(3));
        expected.push_back(std::string("caPINReply(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string(static_cast<int>((static_cast<CAPinStatus>(3)))) + ")");
        p.caSubtitleModeChanged();
        expected.push_back(std::string("caSubtitleModeChanged(") + "" + ")");
        p.caOperatorTune();
        expected.push_back(std::string("caOperatorTune(") + "" + ")");
        // The value is given in the publisher's own type and reaches the listener in the
        // listener's type. 1 is used instead of the usual 3.
        p.caFindLNBConfigId(5u, -7, static_cast<CAPublisher::PolarisationType>(1), -7, -7);
        // The literal 1 states that the conversion keeps the number: 1 in the publisher's type
        // must be 1 in the listener's. The whole entry is caFindLNBConfigId(5,-7,1,-7,-7).
        expected.push_back(std::string("caFindLNBConfigId(") + std::to_string((5u)) + "," + std::to_string((-7)) + "," + "1" + "," + std::to_string((-7)) + "," + std::to_string((-7)) + ")");
        p.caEnquiry(static_cast<CAStackType>(3), -7, s.text, 5u, true, 5u);
        // The flag stands between two unsigned numbers, so the entry ends in 5,1,5 after the text.
        expected.push_back(std::string("caEnquiry(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string((-7)) + "," + std::string((s.text).charArray()) + "," + std::to_string((5u)) + "," + std::to_string((true)) + "," + std::to_string((5u)) + ")");
        p.caList(static_cast<CAStackType>(3), -7, s.text, s.text, s.text, s.ref<VectorOfUString>(), 5u);
        // One sample text fills all three text parameters and therefore appears three times before
        // the list's address.
        expected.push_back(std::string("caList(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string((-7)) + "," + std::string((s.text).charArray()) + "," + std::string((s.text).charArray()) + "," + std::string((s.text).charArray()) + "," + address(&s.ref<VectorOfUString>()) + "," + std::to_string((5u)) + ")");
        p.caMenu(static_cast<CAStackType>(3), -7, s.text, s.text, s.text, s.ref<VectorOfUString>(), 5u);
        expected.push_back(std::string("caMenu(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string((-7)) + "," + std::string((s.text).charArray()) + "," + std::string((s.text).charArray()) + "," + std::string((s.text).charArray()) + "," + address(&s.ref<VectorOfUString>()) + "," + std::to_string((5u)) + ")");
        p.caMenuClose(static_cast<CAStackType>(3), -7);
        // Closing needs only the stack type and the number that the menu call also carried, which
        // gives caMenuClose(3,-7).
        expected.push_back(std::string("caMenuClose(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string((-7)) + ")");
        p.caModuleState(static_cast<CAStackType>(3), static_cast<CAModuleState>(3));
        expected.push_back(std::string("caModuleState(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string(static_cast<int>((static_cast<CAModuleState>(3)))) + ")");
        p.caSession(static_cast<CAStackType>(3), -7, static_cast<CASessionAction>(3));
        expected.push_back(std::string("caSession(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string((-7)) + "," + std::to_string(static_cast<int>((static_cast<CASessionAction>(3)))) + ")");
        p.caText(static_cast<CAStackType>(3), -7, s.text, 5u);
        expected.push_back(std::string("caText(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string((-7)) + "," + std::string((s.text).charArray()) + "," + std::to_string((5u)) + ")");
        p.caTimer(static_cast<CAStackType>(3), 5u, static_cast<CATimerType>(3), s.time, 9ul);
        // The time is expected as its cTime() number, and the 9ul behind it becomes a plain 9,
        // because std::to_string adds no suffix.
        expected.push_back(std::string("caTimer(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string((5u)) + "," + std::to_string(static_cast<int>((static_cast<CATimerType>(3)))) + "," + std::to_string((s.time).cTime()) + "," + std::to_string((9ul)) + ")");
        p.caUsageOverlap(static_cast<CAStackType>(3), static_cast<CAUsageOverlapType>(3));
        expected.push_back(std::string("caUsageOverlap(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string(static_cast<int>((static_cast<CAUsageOverlapType>(3)))) + ")");
        p.caFirmwareUpdateStatusChanged(static_cast<CAStackType>(3), static_cast<CAFirmwareUpdateStatus>(3));
        expected.push_back(std::string("caFirmwareUpdateStatusChanged(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string(static_cast<int>((static_cast<CAFirmwareUpdateStatus>(3)))) + ")");
        p.caAllowFirmwareUpdateQuery(static_cast<CAStackType>(3), -7, -7, true);
        // Expected as caAllowFirmwareUpdateQuery(3,-7,-7,1).
        expected.push_back(std::string("caAllowFirmwareUpdateQuery(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string((-7)) + "," + std::to_string((-7)) + "," + std::to_string((true)) + ")");
        p.caProfileScanRequest(5u, s.text, true);
        // From here the profile operations begin with an unsigned number in place of the stack
        // type, so their entries start with 5.
        expected.push_back(std::string("caProfileScanRequest(") + std::to_string((5u)) + "," + std::string((s.text).charArray()) + "," + std::to_string((true)) + ")");
        p.caUpdateProfileRequest(5u, s.text, static_cast<CAOperatorUpdateReason>(3));
        expected.push_back(std::string("caUpdateProfileRequest(") + std::to_string((5u)) + "," + std::string((s.text).charArray()) + "," + std::to_string(static_cast<int>((static_cast<CAOperatorUpdateReason>(3)))) + ")");
        // The array is passed as a pointer to its first element, and that address is what the
        // recorder sees.
        p.caAddProfile(5u, s.values, 5u);
        expected.push_back(std::string("caAddProfile(") + std::to_string((5u)) + "," + address(s.values) + "," + std::to_string((5u)) + ")");
        p.caRemoveProfile(5u);
        expected.push_back(std::string("caRemoveProfile(") + std::to_string((5u)) + ")");
        p.caUpdateProfile(5u, s.values, 5u);
        // Same array and same numbers as for caAddProfile; the name is the only part of the entry
        // that differs.
        expected.push_back(std::string("caUpdateProfile(") + std::to_string((5u)) + "," + address(s.values) + "," + std::to_string((5u)) + ")");
        p.caEnterProfile(5u, s.text, true);
        expected.push_back(std::string("caEnterProfile(") + std::to_string((5u)) + "," + std::string((s.text).charArray()) + "," + std::to_string((true)) + ")");
        p.caExitProfile(5u, s.text);
        // Like caEnterProfile without the flag, so a flag that is added or lost would show in the
        // length of the entry.
        expected.push_back(std::string("caExitProfile(") + std::to_string((5u)) + "," + std::string((s.text).charArray()) + ")");
        p.caProfileError(5u, s.text, static_cast<CAOperatorErrorCode>(3));
        expected.push_back(std::string("caProfileError(") + std::to_string((5u)) + "," + std::string((s.text).charArray()) + "," + std::to_string(static_cast<int>((static_cast<CAOperatorErrorCode>(3)))) + ")");
        p.caInsertCICAMRequest(5u, s.text);
        expected.push_back(std::string("caInsertCICAMRequest(") + std::to_string((5u)) + "," + std::string((s.text).charArray()) + ")");
        p.caSearchStart();
        expected.push_back(std::string("caSearchStart(") + "" + ")");
        p.caSearchStopped();
        expected.push_back(std::string("caSearchStopped(") + "" + ")");
        p.caOPSearchRequest(5u, s.text, static_cast<CAPublisher::OPSearchType>(1), s.time);
        // The search type is written as a literal 1, as the polarisation was, since it too changes
        // its type between publisher and listener. The sample time follows as a number.
        expected.push_back(std::string("caOPSearchRequest(") + std::to_string((5u)) + "," + std::string((s.text).charArray()) + "," + "1" + "," + std::to_string((s.time).cTime()) + ")");
        p.caOPCancelSearch(5u);
        expected.push_back(std::string("caOPCancelSearch(") + std::to_string((5u)) + ")");
        p.caPriorityText(static_cast<CAStackType>(3), -7, s.text, true, 5u);
        // The flag comes before the last number, so the entry ends in 1,5 after the text. In
        // caEnterProfile the flag is the last part.
        expected.push_back(std::string("caPriorityText(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string((-7)) + "," + std::string((s.text).charArray()) + "," + std::to_string((true)) + "," + std::to_string((5u)) + ")");
        p.caPriorityTextField(static_cast<CAStackType>(3), -7, s.text, true, 5u);
        expected.push_back(std::string("caPriorityTextField(") + std::to_string(static_cast<int>((static_cast<CAStackType>(3)))) + "," + std::to_string((-7)) + "," + std::string((s.text).charArray()) + "," + std::to_string((true)) + "," + std::to_string((5u)) + ")");
        return expected;
    }
};

#endif
