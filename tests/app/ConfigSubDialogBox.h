// A sub-dialog of the configuration menu run modally on the application screen over a recording
// menu: the preferences over a store that counts its writes, the configuration modes set and the
// keys passed down to the menu, keys posted as the remote's, and reads on the UI thread.
#ifndef TESTS_APP_CONFIGSUBDIALOGBOX_H
#define TESTS_APP_CONFIGSUBDIALOGBOX_H

#include "app/AnyConfigModeHost.h"
#include "app/UserPreferences.h"
#include "svg_widgets_src/SVGSelectionBox.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/PreferencesControl.h"

#include <memory>
#include <string>
#include <vector>

namespace configsub {

// The menu below, recorded: the configuration modes set and the keys passed down to it.
struct RecordingMenu : public AnyConfigModeHost {
    void setConfigMode(int mode) override { modes.push_back(mode); }
    bool passDownKey(const UIKeyPressMessage& key) override {
        keys.push_back(int(key.key()));
        return true;
    }
    std::vector<int> modes;
    std::vector<int> keys;
};

template <class Dialog>
struct ConfigSubDialogBox {
    ConfigSubDialogBox() { countWritesFromNow(); }
    ~ConfigSubDialogBox() { close(); }
    // The dialog made on the UI thread over the recording menu (extra: its own further arguments)
    // and run modally; true once it shows.
    template <class... Extra>
    bool open(Extra... extra) {
        if (!run.started) return false;
        run.run([&] { dialog.reset(new Dialog(run.ui(), *run.context, preferences, menu, extra...)); });
        modal.reset(new appscreen::AppModalRun(run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }));
        return modal->opened;
    }
    // Ends a run still open and deletes the dialog.
    void close() {
        modal.reset();
        if (run.started) run.run([&] { dialog.reset(); });
    }
    void keys(std::initializer_list<int> list) {
        for (int k : list) modal->key(k);
        modal->settle();
    }
    template <class F>
    auto onUI(F f) -> decltype(f()) {
        decltype(f()) value{};
        run.run([&] { value = f(); });
        return value;
    }
    // The selected item's text of a selection box of the dialog.
    template <class Owner>
    std::string shown(SVGSelectionBox& (Owner::*box)()) {
        return onUI([&] { return std::string(((*dialog).*box)().getSelectedItemText().charArray()); });
    }
    void countWritesFromNow() { writesBefore = control.storage.writes; }
    int writes() const { return control.storage.writes - writesBefore; }

    appscreen::AppScreenRun run;
    apptest::PreferencesControl control;
    UserPreferences preferences{control.facade};
    RecordingMenu menu;
    std::unique_ptr<Dialog> dialog;
    std::unique_ptr<appscreen::AppModalRun> modal;
    int writesBefore = 0;
};

}  // namespace configsub

#endif
