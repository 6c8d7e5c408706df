// PlayListEditDialog: the recordings library's "Modify recording details" (green; full-screen,
// layout 95 "DialogPlayListEdit.svg"): the recording's name, channel, date, start and end, length,
// size on disk (with its share of the drive) and whether it was played, and two protections kept
// in its application record: "Delete" ("Allowed" / "Disallowed": the PIN is needed to delete it)
// and "Playback" ("Allowed" / "Disallowed": the PIN is needed to play it). Relaxing a protection
// that held when the dialog opened asks the PIN, once per opening; tightening asks nothing.
//
// Keys: up and down move between the two protections, left and right change the focused one;
// green, back and previous leave storing the changes (result 1 when stored), red ("Discard")
// leaves without; timers, menu and the guide keys leave and are passed on when the application
// offers them; playlist, power and AUX leave and are passed on; the rest is the full-screen
// base's.
//
// UI thread only.
#ifndef APP_PLAYLISTEDITDIALOG_H
#define APP_PLAYLISTEDITDIALOG_H

#include "app/AppRecordingData.h"
#include "app/SVGFullScreenDialog.h"
#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrRecordingStats.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <string>

class AnyDvrHelper;
class DemoApp;

class PlayListEditDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 95,
        TITLE_STRING = 811,
        PERCENT_STRING = 481,
        BELOW_ONE_PERCENT_STRING = 1161,
        DISALLOWED_STRING = 289,
        ALLOWED_STRING = 604,
        LOCK_IMAGE = 43,
        NO_ENTRY_IMAGE = 103,
    };

    PlayListEditDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper, UserPreferences& preferences,
                       const DvrRecordingInfo& info, const DvrRecordingStats& stats, const AppRecordingData& data, int recordingId);
    ~PlayListEditDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    void setWidgetActiveState(bool active) override;

    // "59s", "1m 1s", "1h 1m".
    static std::string lengthText(unsigned seconds);
    // "<n> MBytes" and its share of the drive: " (<p>% of disk)", " (below 1% of disk)"; no share
    // for a capacity of 0. Computed in 64 bits.
    static std::string sizeText(unsigned long long sizeKb, unsigned long long capacityKb, const std::string& percentFormat,
                                const std::string& belowOnePercent);

    bool deleteLocked() const { return m_deleteLocked; }
    bool playbackAllowed() const { return m_playbackAllowed; }
    bool detailsChanged() const { return m_detailsChanged; }
    const UString& sizeShown() const { return m_sizeShown; }

protected:
    // The PIN dialog; true when it ended with the PIN given.
    virtual bool askPin();

private:
    // The PIN, asked once per opening.
    bool authorise();
    void updateInformation(bool withDuration);
    void focusRow(int row);
    // A protection's box after left or right: the item that lifts it is relaxedItem; lifting one
    // that held at opening needs the PIN, and a refusal puts the box back. True when it changed.
    bool changeProtection(SVGSelectionBox& box, int relaxedItem, bool& protectedNow, bool protectedAtOpen, const char* what);
    void changeDeleteStatus();
    void changePlaybackStatus();
    void onExit();
    void setValue(SVGTextBox& box, const std::string& text);

    DemoApp& m_app;
    AnyDvrHelper& m_helper;
    DvrRecordingInfo m_info;
    DvrRecordingStats m_stats;
    int m_recordingId;
    bool m_detailsChanged = false;
    bool m_deleteLocked;
    bool m_deleteLockedAtOpen;
    bool m_playbackAllowed;
    bool m_playbackAllowedAtOpen;
    bool m_watched;
    bool m_authorised = false;
    int m_row = 0;
    UString m_sizeShown;

    SVGTextBox m_nameLabel, m_name, m_channelLabel, m_startDateLabel, m_startDate, m_startTimeLabel, m_startTime, m_endTimeLabel, m_endTime,
        m_durationLabel, m_duration, m_sizeLabel, m_size, m_playedLabel, m_played, m_lockLabel, m_editLabel;
    SVGButton m_channel;
    SVGSelectionBox m_lock, m_edit;
    SVGImage m_lockIcon, m_editIcon;
};

#endif
