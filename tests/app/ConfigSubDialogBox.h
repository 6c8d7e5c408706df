// A sub-dialog of the configuration menu run modally on the application screen over a recording
// menu: the preferences over a store that counts its writes, the configuration modes set and the
// keys passed down to the menu, keys posted as the remote's, and reads on the UI thread.
#ifndef TESTS_APP_CONFIGSUBDIALOGBOX_H
#define TESTS_APP_CONFIGSUBDIALOGBOX_H

#include "app/AnyConfigModeHost.h"
#include "app/UserPreferences.h"
#include "svg_widgets_src/SVGSelectionBox.h"

#include "tests/app/ModalDialogBox.h"
#include "tests/app/PreferencesControl.h"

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
struct ConfigSubDialogBox : appscreen::ModalDialogBox<Dialog> {
    using Base = appscreen::ModalDialogBox<Dialog>;
    using Base::close;
    using Base::dialog;
    using Base::onUI;
    using Base::run;

    ConfigSubDialogBox() { countWritesFromNow(); }
    ~ConfigSubDialogBox() { close(); }
    // The dialog made over the recording menu (extra: its own further arguments) and run
    // modally; true once it shows.
    template <class... Extra>
    bool open(Extra... extra) {
        return Base::openWith([&] { return new Dialog(run.ui(), *run.context, preferences, menu, extra...); });
    }
    // The selected item's text of a selection box of the dialog.
    template <class Owner>
    std::string shown(SVGSelectionBox& (Owner::*box)()) {
        return onUI([&] { return std::string(((*dialog).*box)().getSelectedItemText().charArray()); });
    }
    void countWritesFromNow() { writesBefore = control.storage.writes; }
    int writes() const { return control.storage.writes - writesBefore; }

    apptest::PreferencesControl control;
    UserPreferences preferences{control.facade};
    RecordingMenu menu;
    int writesBefore = 0;
};

}  // namespace configsub

#endif
