#include "app/InstantRecordDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DvrHelper.h"
#include "app/TunerManager.h"
#include "app/UIDvrEventActions.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdio>

namespace {

QuoltTracer s_tracer("app/InstantRecordDialog", false);

IVRARect movedDown(const IVRARect& r, int d) { return IVRARect(r.topLeft().x, r.topLeft().y + d, r.bottomRight().x, r.bottomRight().y + d); }

}  // namespace

InstantRecordDialog::InstantRecordDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                                         int serviceIndex)
    : SVGDialog(framework, context, LAYOUT),
      m_app(app),
      m_helper(helper),
      m_tuners(tuners),
      m_control(app.controlInterface()),
      m_serviceIndex(serviceIndex),
      m_serviceHandle(app.serviceList().handle(serviceIndex)),
      m_closeTimer(framework, CLOSE_TIMER),
      m_waitTimer(framework, WAIT_TIMER),
      m_title(framework, context),
      m_serviceName(framework, context),
      m_message(framework, context),
      m_buttonGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_nameGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_durationGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP) {
    if (m_control != nullptr) m_control->reminderManager(m_reminders);
    m_timeBasedReminder.m_reminderId = 0;
}

InstantRecordDialog::~InstantRecordDialog() { destroy(); }

DateTime InstantRecordDialog::now() const { return m_control != nullptr ? m_control->getCurrentDateTime() : DateTime(); }

UString InstantRecordDialog::lookupString(int id) const {
    UString text;
    if (UIResourceManager* resources = m_framework.resourceManager()) resources->lookupString(id, text);
    return text;
}

UString InstantRecordDialog::lengthText(unsigned minutes) {
    char text[24];
    if (minutes >= 60) std::snprintf(text, sizeof text, "%uh%02um", minutes / 60, minutes % 60);
    else std::snprintf(text, sizeof text, "%um", minutes);
    return UString(text);
}

void InstantRecordDialog::createTextBox(SVGTextBox& box, const char* name, const UString& text) {
    const RectangleDescription* place = getDescription(UString(name));
    if (place == nullptr || box.isCreated()) return;
    box.overrideTextColours(place->strokeColour, place->fillColour);
    box.setFocus(false);
    box.setWrapText(false);
    box.create(0, text, place->rect, 1, this);
}

bool InstantRecordDialog::create() {
    const bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    createTextBox(m_title, "dialogTitle", lookupString(TITLE_STRING));
    UString service = lookupString(RECORDING_STRING);
    service.append(m_app.serviceList().name(m_serviceIndex).charArray());
    createTextBox(m_serviceName, "recordingServiceName", service);
    createTextBox(m_message, "recordingMessage", lookupString(PLEASE_WAIT_STRING));
    createRows();
    return true;
}

void InstantRecordDialog::createRows() {
    const RectangleDescription* list = getDescription(UString("recordingItemList"));
    const RectangleDescription* row = getDescription(UString("recordingItemButton"));
    const RectangleDescription* name = getDescription(UString("eventNameText"));
    const RectangleDescription* duration = getDescription(UString("durationText"));
    if (list == nullptr || row == nullptr || name == nullptr || duration == nullptr || !m_buttons.empty()) return;
    const int height = row->rect.height();
    const int rows = height > 0 ? list->rect.height() / height : 0;
    for (int i = 0; i < rows; ++i) {
        const int d = i * height;
        SVGButton* button = new SVGButton(m_framework, m_context);
        button->setSVGName(SVGWindow::ACTIVE_FOCUSED, BUTTON_FA);
        button->setSVGName(SVGWindow::ACTIVE_UNFOCUSED, BUTTON_UFA);
        button->setSVGName(SVGWindow::INACTIVE_FOCUSED, BUTTON_FI);
        button->setSVGName(SVGWindow::INACTIVE_UNFOCUSED, BUTTON_UFI);
        button->create(i, UString(), movedDown(row->rect, d), this);
        button->setVisible(false);
        m_buttons.push_back(button);
        m_buttonGroup.attachChildTarget(*button);
        SVGTextBox* boxes[2] = {new SVGTextBox(m_framework, m_context), new SVGTextBox(m_framework, m_context)};
        const RectangleDescription* places[2] = {name, duration};
        const char* texts[2] = {"Event name", "00h00m"};
        for (int k = 0; k < 2; ++k) {
            boxes[k]->setSVGName(SVGWindow::ACTIVE_FOCUSED, TEXT_LAYOUT);
            boxes[k]->setWrapText(false);
            boxes[k]->overrideTextColours(places[k]->strokeColour, places[k]->fillColour);
            boxes[k]->create(i, UString(texts[k]), movedDown(places[k]->rect, d), 1, this);
            boxes[k]->setVisible(false);
        }
        m_names.push_back(boxes[0]);
        m_nameGroup.attachChildTarget(*boxes[0]);
        m_durations.push_back(boxes[1]);
        m_durationGroup.attachChildTarget(*boxes[1]);
    }
}

void InstantRecordDialog::init() {
    SVGDialog::init();
    for (UIGroup* group : {&m_buttonGroup, &m_nameGroup, &m_durationGroup}) group->setFocus(true);
    refreshContents();
    m_waitTimer.start(targetHandle(), WAIT_MS);
}

void InstantRecordDialog::destroy() {
    m_closeTimer.stop();
    m_waitTimer.stop();
    m_title.destroy();
    m_serviceName.destroy();
    m_message.destroy();
    for (SVGButton* b : m_buttons) {
        b->destroy();
        delete b;
    }
    for (std::vector<SVGTextBox*>* boxes : {&m_names, &m_durations}) {
        for (SVGTextBox* b : *boxes) {
            b->destroy();
            delete b;
        }
        boxes->clear();
    }
    m_buttons.clear();
    SVGDialog::destroy();
}

void InstantRecordDialog::refreshContents() {
    const int rows = static_cast<int>(m_buttons.size());
    if (rows == 0) return;
    int shown = 0;
    auto showRow = [this](int row, const UString& name, unsigned minutes) {
        m_names[size_t(row)]->setText(name);
        m_durations[size_t(row)]->setText(lengthText(minutes));
        m_buttons[size_t(row)]->setVisible(true);
        m_names[size_t(row)]->setVisible(true);
        m_durations[size_t(row)]->setVisible(true);
    };
    if (!m_followsEvents) {
        if (m_timeBasedReminder.m_reminderId != 0) {
            showRow(0, m_timeBasedReminder.m_eventName, m_timeBasedReminder.duration() / 60);
            shown = 1;
        }
    } else {
        const int first = std::max(0, m_rowCount - rows);
        for (int i = first; i < m_rowCount && i < static_cast<int>(m_recordingIds.size()); ++i) {
            IVRAReminder r;
            if (m_reminders == nullptr || !m_reminders->getReminderByUniqueId(m_recordingIds[size_t(i)], r)) continue;
            unsigned minutes = 0;
            if (!(r.m_endTime < m_startedAt)) {
                const DateTime from = r.m_startTime > m_startedAt ? r.m_startTime : m_startedAt;
                minutes = (r.m_endTime.cTime32() - from.cTime32()) / 60;
            }
            showRow(shown++, r.m_eventName, minutes);
        }
    }
    for (int row = shown; row < rows; ++row) {
        m_buttons[size_t(row)]->setVisible(false);
        m_names[size_t(row)]->setVisible(false);
        m_durations[size_t(row)]->setVisible(false);
    }
    if (shown > 0) {
        for (UIGroup* group : {&m_buttonGroup, &m_nameGroup, &m_durationGroup}) group->setSelectedChildTarget(shown - 1);
    }
}

bool InstantRecordDialog::startInitialRecording(int& messageId) {
    m_rowCount = 1;
    messageId = -1;
    if (m_control == nullptr || !m_control->isBroadcastTimeKnown()) {
        messageId = NO_TIME_STRING;
        return false;
    }
    m_followsEvents = false;
    m_nextStartTime = now();
    const int result = startNextEITRecording(messageId, true);
    if (result == 0) {
        m_startedAt = now();
        return true;
    }
    if (result < 0) return false;
    const int period = m_helper.schedulePeriodReminder(m_serviceHandle, PERIOD_MINUTES, m_timeBasedReminder);
    trace_output(&s_tracer, 3, 1, 0, trace_string("no programme to follow: 30 minutes booked with %d\n", period));
    if (period == -1) {
        messageId = START_FAILED_STRING;
        return false;
    }
    if (period != 1) return false;
    m_remindersChanged = true;
    m_startedAt = now();
    return true;
}

int InstantRecordDialog::startNextEITRecording(int& messageId, bool first) {
    messageId = NO_EVENT_INFORMATION_STRING;
    if (m_control == nullptr) return 1;
    ServiceEvent event;
    if (first && m_helper.getRecordType(m_serviceHandle) == 1) {
        ServiceEvent following;
        if (!m_control->queryNowNext(m_serviceHandle, event, following) || !event.valid() || !(event.startTime() < event.endTime())) return 1;
    } else {
        ServiceEventList list;
        std::vector<const ServiceEvent*> candidates;
        ServiceEvent present;
        ServiceEvent following;
        if (m_control->querySchedule(m_nextStartTime, 60, m_serviceHandle, list) && list.numberOfEvents() > 0) {
            for (unsigned i = 0; i < list.numberOfEvents(); ++i) candidates.push_back(list.getEvent(i));
        } else if (m_control->queryNowNext(m_serviceHandle, present, following) && present.valid() && following.valid()) {
            candidates.push_back(&present);
            candidates.push_back(&following);
        } else {
            return 1;
        }
        const ServiceEvent* chosen = nullptr;
        for (const ServiceEvent* e : candidates) {
            if (e != nullptr && e->endTime() > m_nextStartTime) {
                chosen = e;
                break;
            }
        }
        if (chosen == nullptr) return -1;
        event = *chosen;
    }
    int reminderId = -1;
    const bool booked = m_helper.scheduleReminderForEvent(m_serviceHandle, event, reminderId);
    UIDvrEventActions* actions = m_helper.getDvrEventActions();
    const int check = actions != nullptr ? actions->checkBookOnce(m_serviceHandle, event) : 0;
    const bool elsewhere = actions != nullptr && actions->isScheduledElsewhere(m_serviceHandle, event);
    messageId = -1;
    if (elsewhere || check == 6) {
        m_nextStartTime = event.endTime();
        return -1;
    }
    if (!booked) return -1;
    m_remindersChanged = true;
    m_nextStartTime = event.endTime();
    m_recordingIds.push_back(reminderId);
    m_followsEvents = true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("programme %u booked as reminder %d\n", event.id(), reminderId));
    return 0;
}

// The event actions book the placeholder when there are some: one they refuse (after their own
// prompt) is not stored, and the reminder their booking made is the one the dialog follows, not a
// second one added beside it. Only a booking that left no reminder covering the placeholder, or
// no event actions at all, has the dialog store the placeholder itself.
int InstantRecordDialog::bookPlaceholder(const UIDvrEventActions* actions, IVRAReminderManager& reminders, IVRAReminder& placeholder,
                                         const DateTime& now) {
    const IVRAReminder asked = placeholder;
    int id = -1;
    if (actions != nullptr) {
        if (!actions->bookTimeBased(placeholder)) return -1;
        IVRAReminder made;
        if (placeholder.m_reminderId > 0 && reminders.getReminderByUniqueId(placeholder.m_reminderId, made)) return placeholder.m_reminderId;
        if (reminders.isEventAlreadyScheduled(now, asked, id)) return id;
    } else if (reminders.isEventAlreadyScheduled(now, asked, id)) {
        return id;
    }
    placeholder = asked;
    return reminders.add(placeholder) ? placeholder.m_reminderId : -1;
}

void InstantRecordDialog::onRecordKey() {
    if (!m_recordingConfirmed) return;
    m_closeTimer.stop();
    int messageId = START_FAILED_STRING;
    int tuner = -1;
    bool extend = false;
    if (!m_followsEvents) {
        tuner = m_tuners.getTunerFromReminderId(m_timeBasedReminder.m_reminderId);
        extend = true;
    } else {
        const int result = startNextEITRecording(messageId, false);
        if (result == 0) {
            ++m_rowCount;
            refreshContents();
            messageId = -1;
        } else if (messageId == NO_EVENT_INFORMATION_STRING) {
            if (m_timeBasedReminder.m_reminderId == 0 && m_reminders != nullptr) {
                IVRAReminder r(m_serviceHandle, m_nextStartTime, DateTime(m_nextStartTime.cTime32() + 1), IVRAReminder::ONCE,
                               IVRAReminder::STYLE_FOLLOW, Guidance());
                r.m_scheduledStart = m_nextStartTime;
                r.m_scheduledEnd = m_nextStartTime;
                r.m_ignoreEventTracking = true;
                m_control->queryServiceName(m_serviceHandle, r.m_eventName);
                r.m_bookingFlags = (r.m_bookingFlags | 0x1 | 0x4) & ~static_cast<uint32_t>(0x2 | 0x8);
                const int id = bookPlaceholder(m_helper.getDvrEventActions(), *m_reminders, r, now());
                if (id > 0 && m_reminders->getReminderByUniqueId(id, m_timeBasedReminder)) {
                    ++m_rowCount;
                    m_recordingIds.push_back(id);
                    m_remindersChanged = true;
                }
            }
            if (m_timeBasedReminder.m_reminderId != 0 && !m_recordingIds.empty()) {
                tuner = m_tuners.getTunerFromReminderId(m_recordingIds.front());
                extend = true;
            }
        }
    }
    if (extend) {
        IVRAReminder booking = m_timeBasedReminder;
        const TunerStatus* status = tuner >= 0 ? m_tuners.tunerStatus(tuner) : nullptr;
        const int recordingId = status != nullptr ? status->getRecordingId(-1) : -1;
        const DateTime newEnd(booking.m_endTime.cTime32() + EXTENSION_SECONDS);
        if (newEnd.cTime32() - booking.m_startTime.cTime32() > DAY_SECONDS) {
            AutoMessagePrompt prompt(m_framework, m_context, TOO_LONG_STRING, AutoMessagePrompt::OK_MESSAGE, &m_app);
            prompt.doModal();
            m_closeTimer.start(targetHandle(), CLOSE_MS);
            return;
        }
        const IVRAReminder before = booking;
        booking.m_endTime = newEnd;
        booking.m_scheduledEnd = newEnd;
        // The longer booking is stored only once the conflict check lets it through; a recording
        // whose end cannot be moved keeps the booking as it was.
        bool extended = false;
        if (m_helper.doConflictManagement(booking) > 0 && m_reminders != nullptr) {
            IVRAReminder stored = booking;
            if (m_reminders->edit(booking.m_reminderId, stored)) {
                if (recordingId == -1 || m_helper.changeRecordingEndTime(recordingId, newEnd)) {
                    extended = true;
                } else {
                    IVRAReminder restore = before;
                    m_reminders->edit(before.m_reminderId, restore);
                }
                m_reminders->save();
            }
        }
        if (extended) {
            m_timeBasedReminder = booking;
            m_remindersChanged = true;
        }
        trace_output(&s_tracer, 3, 1, 0, trace_string("reminder %d %s to %u\n", booking.m_reminderId, extended ? "extended" : "not extended",
                                                      (extended ? booking : before).m_endTime.cTime32()));
        messageId = -1;
        refreshContents();
        m_tuners.onReminderChanged(booking.m_reminderId, extended ? booking : before);
    }
    if (messageId != -1) {
        AutoMessagePrompt prompt(m_framework, m_context, messageId, AutoMessagePrompt::OK_MESSAGE, &m_app);
        prompt.doModal();
    }
    m_closeTimer.start(targetHandle(), CLOSE_MS);
}

void InstantRecordDialog::onWaitTimer() {
    const int watched = m_followsEvents ? (m_recordingIds.empty() ? -1 : m_recordingIds.front()) : m_timeBasedReminder.m_reminderId;
    const int tuner = m_tuners.getTunerFromReminderId(watched);
    if (tuner >= 0 && m_tuners.isTunerRecording(tuner)) {
        m_recordingConfirmed = true;
        if (m_message.isCreated()) m_message.setText(lookupString(m_followsEvents ? MORE_EVENTS_STRING : EXTEND_STRING));
        // Traced once the close timer runs: a test that moves the held clock on at this line
        // moves it past the timer's end.
        m_closeTimer.start(targetHandle(), CLOSE_MS);
        trace_output(&s_tracer, 3, 1, 0, trace_string("reminder %d records on tuner %d\n", watched, tuner));
        return;
    }
    m_waitTimer.start(targetHandle(), WAIT_MS);
}

void InstantRecordDialog::close() {
    m_closeTimer.stop();
    m_waitTimer.stop();
    if (m_remindersChanged && m_reminders != nullptr) m_reminders->save();
    trace_output(&s_tracer, 3, 1, 0, trace_string("closes with %d bookings\n", static_cast<int>(m_recordingIds.size())));
    endDialog(0);
}

bool InstantRecordDialog::handleMessage(const UIAnyMessage& message) {
    if (m_closeTimer.fired(message)) {
        close();
        return true;
    }
    if (m_waitTimer.fired(message)) {
        onWaitTimer();
        return true;
    }
    return SVGDialog::handleMessage(message);
}

bool InstantRecordDialog::onKeyPress(const UIKeyPressMessage& key) {
    const int k = key.key();
    switch (k) {
    case KEY_RECORD: onRecordKey(); return true;
    case KEY_PREVIOUS:
    case KEY_BACK: close(); return true;
    case KEY_EXIT:
    case KEY_MENU:
    case KEY_GUIDE:
    case KEY_MHEG_GUIDE:
    case KEY_PLAYLIST:
    case KEY_TIMERS: break;
    default:
        if (!m_recordingConfirmed) return true;
        break;
    }
    close();
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

void InstantRecordDialog::onReminderChanged(int oldReminderId, const IVRAReminder& reminder) {
    if (oldReminderId == reminder.m_reminderId) return;
    auto at = std::find(m_recordingIds.begin(), m_recordingIds.end(), oldReminderId);
    if (at != m_recordingIds.end()) *at = reminder.m_reminderId;
}

bool InstantRecordDialog::matchesCurrentRecording(const IVRAReminder& reminder) const {
    if (m_followsEvents) return std::find(m_recordingIds.begin(), m_recordingIds.end(), reminder.m_reminderId) != m_recordingIds.end();
    return reminder.m_serviceHandle == m_timeBasedReminder.m_serviceHandle && reminder.m_startTime == m_timeBasedReminder.m_startTime &&
           reminder.m_endTime == m_timeBasedReminder.m_endTime;
}

void InstantRecordDialog::onRecordingFailed() {
    if (m_remindersChanged && m_reminders != nullptr) m_reminders->save();
    endDialog(0);
}
