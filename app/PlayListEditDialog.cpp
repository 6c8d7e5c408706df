/*
 * Shows one recording's details and lets the viewer switch two protections, against deletion and
 * against playback, in two selection boxes. The constructor takes the flags from the recording's
 * data, init builds the widgets and fills them through updateInformation, and from then on
 * handleMessage drives the dialog key by key. A switched box goes through changeProtection, which
 * may demand a PIN and alters members only; storing waits until onExit writes both flags through
 * the helper. The state at opening is held beside the current state, because it decides whether a
 * PIN is needed.
 */
#include "app/PlayListEditDialog.h"

#include "app/AnyDvrHelper.h"
#include "app/DemoApp.h"
#include "app/PasswordDialog.h"
#include "app/SVGHelpBar.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("app/playlisteditdialog", false);

// Pairs of item id and string id. The two boxes use opposite ids: in the lock box 1 is the
// protected choice, in the edit box 0 is. The relaxedItem argument of changeProtection (0 for
// lock, 1 for edit) and the initial selections in init depend on this.
const int kLockItems[] = {1, PlayListEditDialog::DISALLOWED_STRING, 0, PlayListEditDialog::ALLOWED_STRING, 0, 0};
const int kEditItems[] = {0, PlayListEditDialog::DISALLOWED_STRING, 1, PlayListEditDialog::ALLOWED_STRING, 0, 0};
const int kRedImage = 273, kGreenImage = 66, kDiscardString = 192, kSaveString = 956;

// Time of day from a count of seconds, with no zone applied here. Hours wrap at 24, so an end past
// midnight stays a valid clock time: 23:30 plus one hour is 88200 s, 24 full hours and 30 minutes,
// shown as "00:30".
std::string clockText(unsigned seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", seconds / 3600 % 24, seconds / 60 % 60);
    return text;
}

}  // namespace

// Each protection is held twice: the current value, which the boxes change, and the value at
// opening, which must stay untouched for changeProtection to tell an existing protection from one
// set in this dialog.
PlayListEditDialog::PlayListEditDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper, UserPreferences& preferences,
                                       const DvrRecordingInfo& info, const DvrRecordingStats& stats, const AppRecordingData& data, int recordingId)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_app(app),
      m_helper(helper),
      m_info(info),
      m_stats(stats),
      m_recordingId(recordingId),
      m_deleteLocked(!data.isDeletable()),
      m_deleteLockedAtOpen(!data.isDeletable()),
      m_playbackAllowed(data.isFreeToView()),
      m_playbackAllowedAtOpen(data.isFreeToView()),
      m_watched(data.isWatched()),
      m_nameLabel(framework, context), m_name(framework, context), m_channelLabel(framework, context), m_startDateLabel(framework, context),
      m_startDate(framework, context), m_startTimeLabel(framework, context), m_startTime(framework, context), m_endTimeLabel(framework, context),
      m_endTime(framework, context), m_durationLabel(framework, context), m_duration(framework, context), m_sizeLabel(framework, context),
      m_size(framework, context), m_playedLabel(framework, context), m_played(framework, context), m_lockLabel(framework, context),
      m_editLabel(framework, context), m_channel(framework, context), m_lock(framework, context), m_edit(framework, context),
      m_lockIcon(framework, context), m_editIcon(framework, context) {}

PlayListEditDialog::~PlayListEditDialog() {
    // The member widgets still exist at this point, so destroy can close them; the check prevents
    // a second destroy after a normal close.
    if (isCreated()) destroy();
}

// Shows the two largest units and drops the rest: 45 gives "45s", 125 gives "2m 5s", and 3725
// gives "1h 2m" with its 5 seconds cut, not rounded.
std::string PlayListEditDialog::lengthText(unsigned s) {
    char text[32];
    if (s < 60) {
        std::snprintf(text, sizeof text, "%us", s);
    } else if (s < 3600) {
        std::snprintf(text, sizeof text, "%um %us", s / 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%uh %um", s / 3600, s % 3600 / 60);
    }
    return text;
}

// Both divisions cut downwards. With 2097152 KiB used of 104857600 the result is "2048 MBytes"
// followed by the percent format filled with 2.
std::string PlayListEditDialog::sizeText(unsigned long long sizeKb, unsigned long long capacityKb, const std::string& percentFormat,
                                         const std::string& belowOnePercent) {
    char text[96];
    std::snprintf(text, sizeof text, "%llu MBytes", sizeKb / 1024);
    std::string out = text;
    // An unknown capacity gives the size alone, and the division below never sees zero.
    if (capacityKb == 0) return out;
    // In 64 bits: 100 times a size in KiB passes 32 bits from about 41 GiB on.
    const unsigned long long share = sizeKb * 100 / capacityKb;
    // A share cut to 0 gets the separate text instead of "0%"; a size of zero ends here too.
    if (share == 0) return out + belowOnePercent;
    // The format is the string table's own (one %d and a %%), not outside input.
    std::snprintf(text, sizeof text, percentFormat.c_str(), int(share));
    return out + text;
}

void PlayListEditDialog::setValue(SVGTextBox& box, const std::string& text) {
    // A box whose place the layout lacks may never have been created, so its text is dropped
    // silently.
    if (box.isCreated()) box.setText(UString(text.c_str()));
}

void PlayListEditDialog::init() {
    SVGFullScreenDialog::init();
    if (SVGHelpBar* help = getHelpBar()) {
        help->setPane(0, kRedImage, kDiscardString, 1);
        help->setPane(1, kGreenImage, kSaveString, 1);
        help->update();
    }
    setTitle(TITLE_STRING);
    m_nameLabel.setFocus(false);
    create(m_nameLabel, UString("nameLabel"), 1027, 1);
    m_name.setFocus(false);
    create(m_name, UString("name"), UString(m_info.eventName), 1);
    addLabel(m_channelLabel, UString("channelLabel"), 482);
    if (const RectangleDescription* r = place(UString("channel"))) {
        m_channel.setFocus(false);
        m_channel.create(m_row, UString(m_info.serviceName), r->rect, this);
    }
    // The value boxes start empty; updateInformation fills them once they all exist.
    const struct {
        SVGTextBox* label;
        const char* labelName;
        int textId;
        SVGTextBox* value;
        const char* valueName;
    } rows[] = {{&m_startDateLabel, "startDateLabel", 226, &m_startDate, "startDate"}, {&m_startTimeLabel, "startTimeLabel", 1155, &m_startTime, "startTime"},
                {&m_endTimeLabel, "endTimeLabel", 93, &m_endTime, "endTime"},        {&m_durationLabel, "durationLabel", 515, &m_duration, "duration"},
                {&m_sizeLabel, "sizeOnDiskLabel", 963, &m_size, "sizeOnDisk"},        {&m_playedLabel, "playedLabel", 257, &m_played, "played"}};
    for (const auto& r : rows) {
        addLabel(*r.label, UString(r.labelName), r.textId);
        r.value->setFocus(false);
        create(*r.value, UString(r.valueName), UString(""), 1);
    }
    addLabel(m_lockLabel, UString("lockLabel"), 521);
    create(m_lock, UString("lock"), kLockItems, m_deleteLocked ? 1 : 0);
    if (const RectangleDescription* r = place(UString("lockIcon"))) m_lockIcon.create(LOCK_IMAGE, r->rect, this);
    addLabel(m_editLabel, UString("editLabel"), 92);
    create(m_edit, UString("edit"), kEditItems, m_playbackAllowed ? 1 : 0);
    if (const RectangleDescription* r = place(UString("editIcon"))) m_editIcon.create(NO_ENTRY_IMAGE, r->rect, this);
    // Both calls must follow the creation of the widgets, since they skip those not yet created.
    // The trace after them reads m_sizeShown, which updateInformation sets.
    focusRow(0);
    updateInformation(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("details of recording %d: %s\n", m_recordingId, m_sizeShown.isEmpty() ? "" : m_sizeShown.charArray()));
}

void PlayListEditDialog::destroy() {
    // The widgets go before the dialog's own window, and those that were never created are passed
    // over.
    for (UIWindow* w : std::initializer_list<UIWindow*>{&m_nameLabel, &m_name, &m_channelLabel, &m_startDateLabel, &m_startDate, &m_startTimeLabel,
                                                        &m_startTime, &m_endTimeLabel, &m_endTime, &m_durationLabel, &m_duration, &m_sizeLabel, &m_size,
                                                        &m_playedLabel, &m_played, &m_lockLabel, &m_editLabel, &m_channel, &m_lock, &m_edit,
                                                        &m_lockIcon, &m_editIcon}) {
        if (w->isCreated()) w->destroy();
    }
    SVGFullScreenDialog::destroy();
}

void PlayListEditDialog::setWidgetActiveState(bool active) {
    for (SVGWindow* w : std::initializer_list<SVGWindow*>{&m_lock, &m_edit}) {
        if (w->isCreated()) w->setActive(active);
    }
}

void PlayListEditDialog::focusRow(int row) {
    // Wraps between the two rows: -1 from the top goes to row 1, and 2 from the bottom goes to row
    // 0.
    m_row = row < 0 ? 1 : row > 1 ? 0 : row;
    if (m_lockLabel.isCreated()) m_lockLabel.setFocus(m_row == 0);
    if (m_lock.isCreated()) m_lock.setFocus(m_row == 0);
    if (m_editLabel.isCreated()) m_editLabel.setFocus(m_row == 1);
    if (m_edit.isCreated()) m_edit.setFocus(m_row == 1);
}

// Recomputes the shown values from the recording's info and the current flags. The duration is
// rewritten only on request, as switching a protection does not alter it.
void PlayListEditDialog::updateInformation(bool withDuration) {
    const unsigned start = m_info.creationTime.cTime32();
    // A negative duration counts as 0; converted to unsigned directly it would become a huge
    // length and spoil the end time.
    const unsigned length = unsigned(m_stats.durationSecs < 0 ? 0 : m_stats.durationSecs);
    char date[32];
    // Day and month are counted from zero here, hence the added 1 for display.
    std::snprintf(date, sizeof date, "%02u/%02u/%04u", m_info.creationTime.day() + 1, m_info.creationTime.month() + 1, m_info.creationTime.year());
    setValue(m_startDate, date);
    setValue(m_startTime, clockText(start));
    setValue(m_endTime, clockText(start + length));
    if (withDuration) setValue(m_duration, lengthText(length));
    unsigned capacity = 0, free = 0;
    if (!m_helper.getStreamingDiskSpace(capacity, free) || capacity == 0) return;
    UString percent, below;
    if (UIResourceManager* strings = m_framework.resourceManager()) {
        strings->lookupString(PERCENT_STRING, percent);
        strings->lookupString(BELOW_ONE_PERCENT_STRING, below);
    }
    const unsigned long long size = unsigned(m_stats.sizeKb < 0 ? 0 : m_stats.sizeKb);
    // A missing percent string falls back to a built-in format, so snprintf is not handed an empty
    // one.
    m_sizeShown = UString(sizeText(size, capacity, percent.isEmpty() ? " (%d%%)" : percent.charArray(), below.isEmpty() ? "" : below.charArray()).c_str());
    if (m_size.isCreated()) m_size.setText(m_sizeShown);
    if (m_played.isCreated()) m_played.setText(m_watched ? 641 : 1060);
    if (m_lockIcon.isCreated()) m_lockIcon.setVisible(m_deleteLocked);
    if (m_editIcon.isCreated()) m_editIcon.setVisible(!m_playbackAllowed);
}

bool PlayListEditDialog::askPin() {
    PasswordDialog pin(m_framework, m_context, getPreferences(), nullptr);
    return pin.doModal() == 1;
}

// One accepted PIN serves both rows for as long as the dialog lives. A refused one is not
// remembered, so the next attempt asks again. The boxes are inactive while the PIN dialog is up.
bool PlayListEditDialog::authorise() {
    if (m_authorised) return true;
    setWidgetActiveState(false);
    m_authorised = askPin();
    setWidgetActiveState(true);
    return m_authorised;
}

// Carries the box's selection over to the protection flag and returns whether the flag changed.
// Setting a protection is free; lifting one needs the PIN only if it was already there at opening,
// so a lock set by mistake in this dialog can be undone without it.
bool PlayListEditDialog::changeProtection(SVGSelectionBox& box, int relaxedItem, bool& protectedNow, bool protectedAtOpen, const char* what) {
    const bool wanted = box.getSelectedItemId() != relaxedItem;
    if (wanted == protectedNow) return false;
    if (!wanted && protectedAtOpen && !authorise()) {
        // The box has already moved to the relaxed item, so it is put back on the protected one,
        // the other id of the pair, to match the unchanged flag.
        box.setSelectedItemWithId(relaxedItem == 1 ? 0 : 1);
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s stays protected\n", what));
        return false;
    }
    protectedNow = wanted;
    // Stays set even when the viewer switches back to the first value; onExit then stores the same
    // flags again.
    m_detailsChanged = true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s %s\n", what, wanted ? "protected" : "free"));
    return true;
}

void PlayListEditDialog::changeDeleteStatus() { changeProtection(m_lock, 0, m_deleteLocked, m_deleteLockedAtOpen, "deletion"); }

void PlayListEditDialog::changePlaybackStatus() {
    // The member holds "allowed" while changeProtection works on "protected", so an inverted copy
    // is passed and turned back afterwards. After a refused PIN the copy is unchanged, and so is
    // the member.
    bool playbackLocked = !m_playbackAllowed;
    changeProtection(m_edit, 1, playbackLocked, !m_playbackAllowedAtOpen, "playback");
    m_playbackAllowed = !playbackLocked;
}

void PlayListEditDialog::onExit() {
    if (m_detailsChanged) {
        // The record is read afresh and only the two flags are replaced, so its other fields keep
        // what the helper holds now, not what they were at opening.
        AppRecordingData data = m_helper.getRecordingData(m_recordingId);
        data.setFreeToView(m_playbackAllowed);
        data.setDeletable(!m_deleteLocked);
        const bool stored = m_helper.saveRecordingData(m_recordingId, data);
        trace_output(&s_tracer, 3, 1, 0,
                     trace_string("recording %d: playback %s, deletion %s, %s\n", m_recordingId, m_playbackAllowed ? "allowed" : "disallowed",
                                  m_deleteLocked ? "locked" : "allowed", stored ? "stored" : "not stored"));
    }
    setDialogResult(m_detailsChanged ? 1 : 0);
    endDialog(m_detailsChanged ? 1 : 0);
}

bool PlayListEditDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        case 580:
        case 557:
        case 560:
        case 588:
            if (m_app.isKeyEnabled(key.key())) return exitAndRelayKeypress(key);
            // A key that is not enabled is swallowed here and does not reach the base dialog.
            return true;
        case 581:
        case 543:
        case 552: return exitAndRelayKeypress(key);
        case 522:
        case 523:
            focusRow(m_row + (key.key() == 523 ? 1 : -1));
            updateInformation(true);
            return true;
        case 524:
        case 525:
            if (m_row == 0 && m_lock.isCreated()) {
                // The box must handle the key first, because the status change reads the selection
                // it leaves behind.
                m_lock.handleMessage(key);
                changeDeleteStatus();
            } else if (m_row == 1 && m_edit.isCreated()) {
                m_edit.handleMessage(key);
                changePlaybackStatus();
            }
            updateInformation(false);
            return true;
        case 529:
            // Clearing the mark makes onExit skip the store and end with result 0, which discards
            // the edits.
            m_detailsChanged = false;
            onExit();
            return true;
        case 561:
        case 620:
        case 530: onExit(); return true;
        default: break;
        }
    }
    return SVGFullScreenDialog::handleMessage(message);
}
