// The recording build's tuner manager's application, control API and DVR helper as the tests'
// own: prompts, questions, lights, timers, DVR calls and helper calls are recorded as events in
// order; a question answers with the next queued answer (1 when none); a recording start answers
// with the next queued status (2 when none); reminders are a map of the test's own.
#ifndef TESTS_APP_SERVICELISTVIEWS_DVRTUNERFAKES_H
#define TESTS_APP_SERVICELISTVIEWS_DVRTUNERFAKES_H

#include "app/AnyDvrTunerApp.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/ServiceEvent.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace servicelistviewstest {

// Keeps one ordered list of strings that the three fakes below write to through a shared
// reference, so calls to the application, the control API and the helper appear in the order they
// happened. A test scripts the replies first, through the fakes' public queues, maps and flags,
// then runs the code under test and checks the list. Some calls leave no event: they only set a
// field, bump a counter or return a fixed value. The log must outlive every fake built on it.
class DvrEvents {
public:
    void add(const std::string& event) { events.push_back(event); }
    // The whole string has to match, spacing and numbers included: "key 5" is not found in a log
    // that holds only "key 52".
    bool has(const std::string& event) const {
        for (const std::string& e : events)
            if (e == event) return true;
        return false;
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event ? 1 : 0;
        return n;
    }
    std::vector<std::string> events;
};

class DvrFakeApp : public AnyDvrTunerApp {
public:
    // Inside the initializer the argument is the parameter, which hides the member of the same
    // name. Only a reference is kept.
    explicit DvrFakeApp(DvrEvents& log) : log(log) {}
    CountedPointerOfUIMessageTargetPtr serviceStatusTarget() override { return CountedPointerOfUIMessageTargetPtr(); }
    void setPasswordSkippingAllowed(bool) override {}
    void pushFrontKeyPress(int key) override { log.add("key " + std::to_string(key)); }
    void pushFrontNavigation(int code) override { log.add("nav " + std::to_string(code)); }
    void showTunerPrompt(int id, int mode, int timeout) override {
        // The event is added before the nested callback runs, so whatever the callback causes is
        // listed after its prompt.
        log.add("prompt " + std::to_string(id) + " mode " + std::to_string(mode) + " " + std::to_string(timeout));
        runNested();
    }
    // The last two arguments are not recorded, and unlike the single prompt this one does not run
    // duringPrompt.
    void showJoinedTunerPrompt(int first, int second, int, int) override {
        log.add("prompt " + std::to_string(first) + ": " + std::to_string(second));
    }
    void showTunerText(const UString& text, int mode, int timeout) override {
        log.add(std::string("text ") + text.charArray() + " mode " + std::to_string(mode) + " " + std::to_string(timeout));
    }
    int askTunerQuestion(const UString& text, int width, int timeout, int first, int second) override {
        log.add(std::string("ask ") + text.charArray() + " width " + std::to_string(width) + " " + std::to_string(timeout) + " buttons " +
                std::to_string(first) + "/" + std::to_string(second));
        // The callback runs before an answer is taken, so it can still queue the answer to this
        // very question. A question asked inside it takes the front answer first: with 2 and 1
        // queued, the inner question returns 2 and this one 1.
        runNested();
        if (answers.empty()) return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // A UI string is "[id]".
    UString tunerString(int id) override { return UString(("[" + std::to_string(id) + "]").c_str()); }
    // Logs its own construction and destruction, so a test can see which events fall while the
    // wait prompt is up.
    class Wait : public AnyTunerWaitPrompt {
    public:
        Wait(DvrEvents& log, int id) : m_log(log), m_id(id) { m_log.add("wait " + std::to_string(id) + " up"); }
        // Writes to the log on destruction, so the log must still exist when the caller lets go of
        // the prompt.
        ~Wait() override { m_log.add("wait " + std::to_string(m_id) + " gone"); }

    private:
        DvrEvents& m_log;
        int m_id;
    };
    // The caller owns the prompt, and it goes away when the returned pointer does. The id is
    // fixed, so the events read "wait 719 up" and "wait 719 gone".
    std::unique_ptr<AnyTunerWaitPrompt> showWaitPrompt() override { return std::unique_ptr<AnyTunerWaitPrompt>(new Wait(log, 719)); }
    void showServiceOnFrontPanel(int service) override { log.add("panel " + std::to_string(service)); }
    void adviseTunersLockedOnServiceSelection() override {}
    void notifyTunersLocked() override { log.add("tuners locked"); }
    bool signalStrenghIsPoor() const override { return false; }
    bool isPIPShowing() const override { return pip; }
    void updatePIP() override {}
    bool isInStandby() const override { return standby; }
    bool isScanningServices() const override { return scanning; }
    bool isVideoShowing() override { return videoShowing; }
    bool areSubtitlesOn() override { return subtitles; }
    // Logs every call, even one that leaves the setting as it was.
    void setSubtitlesOn(bool on) override {
        subtitles = on;
        log.add(on ? "subtitles on" : "subtitles off");
    }
    bool isLowPowerAvailable() const override { return true; }
    int reviewBufferMinutes() const override { return 30; }
    void watchingLightsOff() override { log.add("lights off"); }
    void watchingLightOn() override { log.add("light on"); }
    // Timers are not logged. The field holds the last requested delay in milliseconds, and
    // cancelling sets it back to 0.
    void startRequestTimer(unsigned ms) override { timer = static_cast<int>(ms); }
    void cancelRequestTimer() override { timer = 0; }
    void startPretuneTimer(unsigned ms) override { pretuneTimer = static_cast<int>(ms); }
    bool has(const std::string& event) const { return log.has(event); }
    // What arrives while a prompt's or question's modal loop runs (once).
    void runNested() {
        if (!duringPrompt) return;
        // The callback is copied and the member cleared before the call. A prompt opened inside
        // the callback therefore does not run it again, and the callback may set duringPrompt anew
        // for the next prompt.
        std::function<void()> f = duringPrompt;
        duringPrompt = nullptr;
        f();
    }

    DvrEvents& log;
    std::deque<int> answers;
    std::function<void()> duringPrompt;
    int timer = 0;
    int pretuneTimer = 0;
    bool pip = false;
    bool standby = false;
    bool scanning = false;
    bool videoShowing = true;
    bool subtitles = false;
};

// The control API: a channel and frequency per service handle, a lock per tuner, the DVR and the
// reminder manager.
class DvrFakeControl : public AnyTunerControl {
public:
    explicit DvrFakeControl(DvrEvents& log) : log(log) {}
    // A handle missing from the map makes the query fail and leaves the output argument untouched.
    // The frequency and lock queries work the same way.
    bool queryServiceChannel(int handle, int& channel) override {
        auto at = channels.find(handle);
        if (at == channels.end()) return false;
        channel = at->second;
        return true;
    }
    bool queryServiceFrequency(int handle, int& frequency) override {
        auto at = frequencies.find(handle);
        if (at == frequencies.end()) return false;
        frequency = at->second;
        return true;
    }
    bool getTunerLock(int tuner, int& frequency, int& bandwidth) override {
        auto at = locks.find(tuner);
        if (at == locks.end()) return false;
        frequency = at->second.first;
        bandwidth = at->second.second;
        return true;
    }
    bool selectTuner(int tuner) override {
        selectedTuner = tuner;
        return true;
    }
    bool selectVideoDecoder(DecoderSet) override { return true; }
    bool changeVideoDecoder(int tuner, DecoderSet set, bool) override {
        // Kept as typed pairs as well as in the log, so a test can compare the decoder set without
        // parsing text. The last argument is dropped.
        changes.push_back({tuner, set});
        log.add("decoders " + std::to_string(tuner) + " " + std::to_string(set));
        return true;
    }
    bool deselectService() override { return true; }
    bool hasDvr() const override { return dvr; }
    int startRecording(const IVRAReminder& reminder, unsigned timeslip, int tuner, bool review) override {
        // Logged before the DVR check, so a refused start is still visible. Reminder 7 on tuner 1
        // with timeslip 30 gives "start recording 7 tuner 1 review 30" with review and "start
        // recording 7 tuner 1 30" without.
        log.add("start recording " + std::to_string(reminder.m_reminderId) + " tuner " + std::to_string(tuner) + (review ? " review " : " ") +
                std::to_string(timeslip));
        // Without a DVR no queued status is used up.
        if (!dvr) return NO_DVR_STATUS;
        if (startStatuses.empty()) return 2;
        const int status = startStatuses.front();
        startStatuses.pop_front();
        return status;
    }
    bool stopRecording(int id) override {
        log.add("stop recording " + std::to_string(id));
        // The entry in recordingTuners stays, so recordingTuner goes on reporting the tuner until
        // the test removes it.
        return dvr && stopAccepted;
    }
    int recordingTuner(int id) override {
        auto at = recordingTuners.find(id);
        // The condition covers both checks, so the iterator is read only when the id was found. -1
        // means no DVR or no such recording.
        return dvr && at != recordingTuners.end() ? at->second : -1;
    }
    bool eraseRecording(int id) override {
        log.add("erase " + std::to_string(id));
        // Only logged: the recordings map keeps the entry.
        return dvr;
    }
    bool startPlayback(int id, int speed, int position) override {
        log.add("play " + std::to_string(id) + " speed " + std::to_string(speed) + " from " + std::to_string(position));
        return dvr && playAccepted;
    }
    bool stopPlayback() override {
        log.add("stop playback");
        return dvr;
    }
    bool setPlaybackSpeed(int speed) override {
        log.add("speed " + std::to_string(speed));
        return dvr;
    }
    bool queryPlaybackPosition(int& seconds) override {
        // The position is written even when the call then returns false for want of a DVR.
        seconds = playbackPosition;
        return dvr;
    }
    bool queryRecording(int id, int& length, int& type) override {
        auto at = recordings.find(id);
        if (!dvr || at == recordings.end()) return false;
        length = at->second.first;
        type = at->second.second;
        return true;
    }
    void stopHDD() override { log.add("stop disk"); }
    bool hasReminderManager() override { return true; }
    bool getReminder(int id, IVRAReminder& reminder) override {
        auto at = reminders.find(id);
        if (at == reminders.end()) return false;
        // The caller gets a copy, so changing it does not alter the stored reminder.
        reminder = at->second;
        return true;
    }
    int reminderCount() override { return static_cast<int>(reminders.size()); }
    bool getReminderByIndex(int index, IVRAReminder& reminder) override {
        auto at = reminders.begin();
        // The index follows ascending reminder id, not the order of adding: after adding ids 5 and
        // 2, index 0 is 2. An index equal to the count returns false.
        std::advance(at, index);
        if (at == reminders.end()) return false;
        reminder = at->second;
        return true;
    }
    void saveReminders() override { log.add("reminders saved"); }
    // The reminders map is left alone, so the reminder can still be fetched afterwards.
    void deleteBookingByReminderId(int id) override { log.add("booking deleted " + std::to_string(id)); }
    bool queryPresentEvent(int handle, ServiceEvent& present) override {
        auto at = presents.find(handle);
        if (at == presents.end()) return false;
        present = at->second;
        return true;
    }
    bool setNowNextUpdateFilter(int handle) override {
        filter = handle;
        return true;
    }
    void cancelNowNextUpdateFilter() override { filter = -1; }
    // Time stands still until the test changes clock, so results that depend on it are repeatable.
    DateTime now() override { return clock; }

    // A reminder of the test's own on the service handle, from start for an hour.
    IVRAReminder& addReminder(int id, int handle, unsigned start, const char* name = "News") {
        // Times are in seconds: a start of 1700000000 ends at 1700003600.
        IVRAReminder reminder(handle, DateTime(start), DateTime(start + 3600), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
        reminder.m_reminderId = id;
        reminder.m_eventName = UString(name);
        // An id already in the map is overwritten. The reference is to the stored reminder, so a
        // test can adjust it in place, and adding others does not invalidate it.
        return reminders[id] = reminder;
    }

    DvrEvents& log;
    std::map<int, int> channels, frequencies;
    // Tuner number: frequency, bandwidth. A tuner without an entry has no lock.
    std::map<int, std::pair<int, int>> locks;
    std::vector<std::pair<int, DecoderSet>> changes;
    std::map<int, IVRAReminder> reminders;
    std::map<int, std::pair<int, int>> recordings;  // id: length, service type
    std::map<int, int> recordingTuners;              // a running recording's id: its tuner
    std::map<int, ServiceEvent> presents;
    std::deque<int> startStatuses;
    DateTime clock{1700000000u};
    int selectedTuner = -1;
    int playbackPosition = 0;
    // The handle last given to setNowNextUpdateFilter, or -1 when none is set.
    int filter = -1;
    // When false, the recording and playback calls fail, though those that log still add their
    // events first.
    bool dvr = true;
    bool stopAccepted = true;
    bool playAccepted = true;
};

class DvrFakeHelper : public AnyTunerManagerDvrHelper {
public:
    explicit DvrFakeHelper(DvrEvents& log) : log(log) {}
    // Counted rather than logged, so idle notices do not show up between the events a test
    // compares.
    void onTunerManagerIdle() override { ++idles; }
    void notifyRecordingFailed(int id) override { log.add("failed " + std::to_string(id)); }
    bool reminderBelongsToInstantRecord(int id) const override { return id == instant; }
    bool reminderExists(int) const override { return true; }
    bool retryRecording(const IVRAReminder& reminder) override {
        log.add("retry " + std::to_string(reminder.m_reminderId));
        return true;
    }
    bool queueReminderForLateStart(const IVRAReminder& reminder) override {
        log.add("late start " + std::to_string(reminder.m_reminderId));
        return true;
    }
    bool makeSpaceForRecording(const IVRAReminder&) override { return space; }
    bool removeReminderInstance(int id) override {
        log.add("remove instance " + std::to_string(id));
        return true;
    }
    bool reminderInLateGuardPeriod(int id) override { return id == lateGuard; }
    void setLastPlaybackId(int id, bool) override { log.add("last played " + std::to_string(id)); }
    void restoreLastPlaybackId() override { log.add("last played restored"); }

    DvrEvents& log;
    int idles = 0;
    // This and lateGuard each name the single id for which the matching query answers true. A test
    // sets them to a reminder's id to turn that case on.
    int instant = -100;
    int lateGuard = -100;
    // The answer makeSpaceForRecording gives. That call leaves no event.
    bool space = true;
};

}  // namespace servicelistviewstest

#endif
