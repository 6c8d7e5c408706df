// HalfScreenListDialog: the recording profile's lists beside live video: a paged list on the
// right half of the screen (its layout's main rectangle), with the rows, scroll bar, synopsis,
// disk space bar, stop key and one-second refresh of the full-screen lists it builds on. Its keys
// keep the viewer in the list: up, down, left and right move the selection (wrapping at both
// ends), programme up and down page; volume and mute work inside; the guide keys, timers, play
// list and power hide the live video and leave it, acting again on what runs next (the dialog
// ends with 0); menu and exit leave it with its result. Red and "previous" do nothing here. A
// row's "booked" icon ("bookedIcon" of the layout, image 245) shows where bookedFlagShown says
// so, and then the row's "being recorded" icon does not.
//
// UI thread only.
#ifndef APP_FREEVIEWPLAYBACK_HALFSCREENLISTDIALOG_H
#define APP_FREEVIEWPLAYBACK_HALFSCREENLISTDIALOG_H

#include "app/SVGFullScreenListDialog.h"

#include <vector>

class SVGImage;

class HalfScreenListDialog : public SVGFullScreenListDialog {
public:
    enum : int { BOOKED_IMAGE = 245, RECORDING_IMAGE = 50, TITLE_STRING = 177 };

    HalfScreenListDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper, AnyTunerManager& tuners,
                         UserPreferences& preferences, bool scrollBarWanted);

    void createComponents() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool exitAndRelayKeypress(const UIKeyPressMessage& key) override;

    // Whether the row of the entry shows its "booked" icon.
    virtual bool bookedFlagShown(int id) const = 0;
    // The booked icons of the page, from bookedFlagShown.
    void updateBookedIndicators();

private:
    std::vector<SVGImage*> m_booked;
};

#endif
