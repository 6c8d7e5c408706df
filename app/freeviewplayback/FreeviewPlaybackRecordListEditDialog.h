// FreeviewPlayback::RecordListEditDialog: the timer editor of the UK recording profile: the rows
// and keys of the plain editor (::RecordListEditDialog) with the profile's saving and keys.
//
// Dates: "dd/mm/yyyy" read digit by digit, refused (485) beyond hour 23, minute 59, day 31, month
// 12 or year 2100, for day or month 00 and for a day past the month's end (31/04, 29/02 outside
// a leap year), as in the plain editor. Saving an existing timer changes it in place in the reminder manager
// (the tuner recording it told); a new one is booked as a time period through the profile's event
// actions. The stored timer carries no repeat-occurrence bits and no repeat parent, and keeps its
// event only when it does not repeat. 261 when the timer went meanwhile ("Yes" books it anew),
// 888 when it started recording meanwhile, 378 when a running recording could not be extended
// (one that ended meanwhile is saved as a plain change), 154 when storing failed (the old timer
// is put back when it went meanwhile; 154 again when even that fails). A channel number that matched no service cannot
// be saved (485, the dialog stays).
//
// Keys beyond the plain editor's: timers, power and aux leave and act again; red, previous and
// back discard and close. UI thread only.
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKRECORDLISTEDITDIALOG_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKRECORDLISTEDITDIALOG_H

#include "app/RecordListEditDialog.h"

namespace FreeviewPlayback {

class RecordListEditDialog : public ::RecordListEditDialog {
public:
    RecordListEditDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners, IVRAReminder& timer,
                         int reminderId, bool authorised, bool isNew);
    // Over a service list and preferences of the caller's instead of the application's.
    RecordListEditDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DemoServiceList& services, UserPreferences& preferences,
                         DvrHelper& helper, TunerManager& tuners, IVRAReminder& timer, int reminderId, bool authorised, bool isNew);

    bool handleMessage(const UIAnyMessage& message) override;

    // The local time of the texts; false when a field is out of range (see above).
    static bool readLocal(const std::string& date, const std::string& time, DateTime& local);
    // The stored timer's flags: playback class, change/delete and default name only.
    static uint32_t storedFlags(int playbackClass, bool changeAllowed, bool defaultName);

protected:
    void onExit() override;
    bool updateFromUI(IVRAReminder& result) override;
    bool stringToUtcDateTime(const UString& date, const UString& time, DateTime& utc) const override;

private:
    void finish(int result);
};

}  // namespace FreeviewPlayback

#endif
