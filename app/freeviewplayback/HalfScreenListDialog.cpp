/*
 * Adds a booked mark per row to the full-screen list and takes some keys away from it.
 * createComponents stores one icon per row of the page, updateBookedIndicators later sets each
 * from the entry that row shows, and handleMessage answers a few keys itself before the base sees
 * the rest.
 */
#include "app/freeviewplayback/HalfScreenListDialog.h"

#include "app/AppKeys.h"
#include "ivra/IVRAControlInterface.h"
#include "svg_widgets_src/SVGImage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

HalfScreenListDialog::HalfScreenListDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper,
                                           AnyTunerManager& tuners, UserPreferences& preferences, bool scrollBarWanted)
    : SVGFullScreenListDialog(framework, context, app, helper, tuners, preferences, scrollBarWanted) {}

void HalfScreenListDialog::createComponents() {
    SVGFullScreenListDialog::createComponents();
    // The icons are found by row number, so a rebuild must start from an empty vector or the new
    // ones would land behind the old.
    m_booked.clear();
    for (int row = 0; row < pageSize(); ++row) {
        makeRowIcon("recordingIcon", row, RECORDING_IMAGE, RECORDING);
        m_names.push_back(makeRowText("nameText", row));
        m_times.push_back(makeRowText("timeText", row));
        m_booked.push_back(makeRowImage("bookedIcon", row, BOOKED_IMAGE));
    }
}

void HalfScreenListDialog::updateBookedIndicators() {
    for (int row = 0; row < pageSize() && row < int(m_booked.size()); ++row) {
        // Rows past the end of a short list are asked about too, so bookedFlagShown must accept
        // whatever id getPageId gives there.
        if (m_booked[row] != nullptr) m_booked[row]->setVisible(bookedFlagShown(getPageId(row)));
    }
}

// The list sits beside live video; the screen the key opens draws over the whole picture, so
// the main decoder's video goes first.
bool HalfScreenListDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) {
        control->selectVideoDecoder(DecoderSet(0));
        control->hideVideo();
    }
    // The key is queued at the front before the dialog ends, so it comes ahead of messages already
    // waiting.
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    endDialog(0);
    return true;
}

bool HalfScreenListDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (static_cast<const UIKeyPressMessage&>(message).key()) {
        // Red deletes nothing here, and "previous" does not leave the list (the full-screen lists
        // close on it).
        case AppKeys::RED:
        // Returning true without acting keeps the key from the base class.
        case AppKeys::PREVIOUS: return true;
        case AppKeys::MENU:
        case AppKeys::EXIT:
            exit();
            return true;
        default: break;
        }
    }
    return SVGFullScreenListDialog::handleMessage(message);
}
