#include "diagnostics/TestToolCommandHandlers.h"
#include "diagnostics/TestToolCommands.h"
#include "diagnostics/TestToolOutput.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/IVRARect.h"
#include "slx/av/SubtitleSource.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/tables/Guidance.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/DateTime.h"
#include "utilities/TimerHandle.h"

#include <cstdio>
#include <cstring>
#include <mutex>

using testtool::controlTask;
using testtool::direct;
using testtool::intArgument;
using testtool::marker;
using testtool::say;
using testtool::wordArgument;

namespace {

const int PIP_TUNER = 1;
const DecoderSet PIP_DECODER_SET = static_cast<DecoderSet>(1);

// Tuner and decoder set of a selection; false (after the failure line) when either is refused.
bool selectTunerAndDecoder(IVRAControlTask& task, int tuner, DecoderSet set) {
    if (!task.selectTuner(tuner)) {
        say("selectTuner() failed\n");
        return false;
    }
    if (!task.selectVideoDecoder(set)) {
        say("selectVideoDecoder() failed\n");
        return false;
    }
    return true;
}

// The ten-second trace of the local time: its timer and the handler the timer thread calls.
class TenSecondTrace : public AnyTimeoutHandler {
public:
    void timeout(int) override {
        IVRAControlTask* task = controlTask();
        if (task == nullptr) return;
        DateTime local = task->localDateTime(task->getCurrentDateTime(), nullptr);
        say("Date %02u/%02u/%02u Time %02u:%02u:%02u\n", local.day() + 1, local.month() + 1, local.year() % 1000, local.hour(),
            local.minutes(), local.seconds());
    }
};

std::mutex s_traceLock;
TenSecondTrace s_trace;
quolt::TimerHandle* s_traceTimer = nullptr;  // guarded by s_traceLock

}  // namespace

namespace testtool {

void pip(void* argument) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    bool on = (intArgument(argument) & 0xff) != 0;
    say("pip()\n");
    if (!selectTunerAndDecoder(*task, PIP_TUNER, PIP_DECODER_SET)) return;
    if (!on) {
        if (!task->deselectService(ServiceDeselectionParameters(nullptr, true, false, false))) say("deselectService() failed\n");
        return;
    }
    if (!task->setVideoConversionScheme(2)) {
        say("setVideoConversionScheme() failed\n");
        return;
    }
    if (!task->setVideoPosition(IVRARect(0, 0, 720, 576), IVRARect(0, 0, 240, 192))) {
        say("setVideoPosition() failed\n");
        return;
    }
    if (!task->showVideo()) {
        say("showVideo() failed\n");
        return;
    }
    if (!task->selectService(getServiceHandle(1), false)) say("selectService() failed\n");
}

void selectPipService(void* argument) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    int number = intArgument(argument);
    say("Select PIP service handle %x\n", static_cast<unsigned>(number));
    int handle = getServiceHandle(number);
    say("selectPipService() - Service handle = %x\n", static_cast<unsigned>(handle));
    if (!selectTunerAndDecoder(*task, PIP_TUNER, PIP_DECODER_SET)) return;
    if (!task->selectService(handle, false)) say("selectService() returns unsuccessfully!\n");
}

void reminderSet(void* argument) {
    char text[257] = {};
    std::strncpy(text, wordArgument(argument), 256);
    if (text[0] == '\0') {
        say("Missing arguments (might need to be in quotes)\n");
        return;
    }
    int number = 0, day = 0, month = 0, year = 0, hour = 0, minute = 0, duration = 0;
    int count = std::sscanf(text, "%d, %d/%d/%d, %d:%d, %d", &number, &day, &month, &year, &hour, &minute, &duration);
    // Each answer of several lines is one write, so that no line of another thread lands inside it.
    if (count < 7) {
        say("Arguments %d\nWrong argument format use REMSET \"service_handle/lcn, DD/MM/YYYY, HH:MM, duration(minutes)\n",
            count < 0 ? 0 : count);
        return;
    }
    int handle = getServiceHandle(number);
    say("Service Handle = %d\nDate     = %02d/%02d/%04d\nTime     = %02d:%02d\nDuration = %d minutes\n", handle, day, month, year,
        hour, minute, duration);
    IVRAControlTask* task = controlTask();
    IVRAReminderManager* manager = nullptr;
    if (task == nullptr || !task->reminderManager(manager) || manager == nullptr) {
        say("Cannot get access to the UI Reminder Manager interface\n");
        return;
    }
    // A date or time outside the calendar, or a negative duration, is no reminder.
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1970 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        duration < 0) {
        say("Cannot add reminder\n");
        return;
    }
    DateTime start(static_cast<unsigned>(year), static_cast<unsigned>(month - 1), static_cast<unsigned>(day - 1), static_cast<unsigned>(hour),
                   static_cast<unsigned>(minute), 0);
    DateTime end(start.cTime32() + static_cast<unsigned>(duration) * 60u);
    IVRAReminder reminder(handle, start, end, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    if (!manager->add(reminder)) say("Cannot add reminder\n");
}

void dumpReminderInfo(void*) {
    IVRAControlTask* task = controlTask();
    IVRAReminderManager* manager = nullptr;
    if (task == nullptr || !task->reminderManager(manager) || manager == nullptr) {
        say("DUMPREMINFO end\n");
        return;
    }
    IVRAReminder r;
    for (int i = 0; manager->getReminderByIndex(i, r); ++i) {
        say("DUMPREMINFO: reminder %d: service handle %x event %d start %u end %u style %d repeat %d state %d\n", r.m_reminderId,
            static_cast<unsigned>(r.m_serviceHandle), r.m_eventId, r.m_startTime.cTime32(), r.m_endTime.cTime32(), static_cast<int>(r.m_reminderStyle),
            static_cast<int>(r.m_repeatFrequency), r.m_state);
    }
    say("DUMPREMINFO end\n");
}

void removeReminders(void*) {
    IVRAControlTask* task = controlTask();
    IVRAReminderManager* manager = nullptr;
    if (task == nullptr || !task->reminderManager(manager) || manager == nullptr) return;
    // A removal that fails would leave the count unchanged: stop rather than loop for ever.
    while (manager->queryTotal() > 0) {
        if (!manager->remove(0)) break;
    }
    manager->save();
}

void showSubtitleSource(void*) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    say("showSubtitleSource()\n");
    ArrayOfSubtitleSource sources;
    task->getAvailableSubtitleSources(sources);
    direct("SUBTITLE SOURCES:\nINDEX: LANG: SELECTED\n");
    for (size_t i = 0; i < sources.size(); ++i) {
        direct("%5d: %4s: %d\n", static_cast<int>(i + 1), sources[i].language.charArray(), sources[i].selected ? 1 : 0);
    }
}

void setSubtitleSource(void* argument) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    int n = intArgument(argument);
    say("setSubtitleSource()\n");
    if (n != 0) {
        ArrayOfSubtitleSource sources;
        task->getAvailableSubtitleSources(sources);
        marker();
        for (size_t i = 0; i < sources.size(); ++i) {
            direct("%d: %s: %d\n", static_cast<int>(i), sources[i].language.charArray(), sources[i].selected ? 1 : 0);
        }
        if (n < 1 || static_cast<size_t>(n) > sources.size()) return;
        task->selectSubtitleSource(sources[static_cast<size_t>(n - 1)]);
        task->mhegOff();
        task->teletextOff();
        task->subtitlesOn();
        return;
    }
    // No subtitles: the undetermined language on no PID.
    SubtitleSource none;
    none.language = LanguageCode("und");
    none.selected = false;
    task->selectSubtitleSource(none);
    task->subtitlesOff();
    bool available = false;
    if (task->queryMHEGAvailability(available) && available) task->mhegOn();
}

void tenSecTrace(void*) {
    std::lock_guard<std::mutex> hold(s_traceLock);
    if (s_traceTimer != nullptr) {
        quolt::cancelTimer(s_traceTimer);
        s_traceTimer = nullptr;
        say("Debug timer off\n");
        return;
    }
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    // First (and every) firing when the seconds next end in 9.
    unsigned lastDigit = task->getCurrentDateTime().seconds() % 10;
    int delayMs = lastDigit == 9 ? 10000 : static_cast<int>(9000 - 1000 * lastDigit);
    s_traceTimer = quolt::setTimer(s_trace, delayMs, 0, true);
    say("Debug timer on\n");
}

void stopTenSecTrace() {
    std::lock_guard<std::mutex> hold(s_traceLock);
    quolt::cancelTimer(s_traceTimer);
    s_traceTimer = nullptr;
}

}  // namespace testtool
