/*
 * Runs a modal name editor around one text entry box. init() builds the title and the entry from
 * the layout, handleMessage() sorts key presses into closing keys and editing keys, and destroy()
 * takes the boxes down before the dialog. The owner's string is shared by reference: init() takes
 * the start text and the length limit from it, and confirming is the one path that assigns it. An
 * owner calls padded() before opening and stripped() after a result of 1.
 */
#include "app/EditNameDialog.h"

#include "app/AppKeys.h"
#include "app/DialogTextPlace.h"
#include "app/SVGWidgetDialog.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_editNameTracer("app/EditNameDialog", true);
const ZAZ_keypressId kEditNameBackKey = ZAZ_keypressId(620);
}  // namespace

EditNameDialog::EditNameDialog(UIFramework& framework, SVGContext& context, UString& text)
    : SVGDialog(framework, context, -1), m_title(framework, context), m_entry(framework, context), m_text(text) {
    setSVGName(LAYOUT);
}

EditNameDialog::~EditNameDialog() {}

UString EditNameDialog::padded(const UString& name, int length) {
    UString text(name);
    // A negative length has to become 0 before the casts below, since unsigned(-1) would be a huge
    // length to pad to. With length 6 "Anna" gains two spaces; with length 3 it is cut to "Ann".
    if (length < 0) length = 0;
    if (text.length() > unsigned(length)) text.truncate(unsigned(length));
    text.padRight(unsigned(length));
    return text;
}

UString EditNameDialog::stripped(const UString& name) {
    UString text(name);
    text.stripRight();
    return text;
}

void EditNameDialog::init() {
    SVGDialog::init();
    DialogTextPlace::create(*this, m_title, "dialogTitle", 0, TITLE_STRING);
    const RectangleDescription* entry = getDescription(UString("entryBox"));
    // Without an entry box in the layout the dialog goes on without its entry; destroy() copes
    // because it tests isCreated() on both boxes.
    if (entry == nullptr) return;
    // The lent text's length is the limit, so a name lent without padding could not be made
    // longer.
    m_entry.setMaxNoOfChars(int(m_text.length()));
    m_entry.setEntryMode(SVGTextEntryBox::TEXT);
    m_entry.setCursorMoveAutomatic(false);
    m_entry.setDeleteCharacter(false, SVGTextEntryBox::kNoKey);
    m_entry.setFocus(true);
    m_entry.create(0, SVGWidgetDialog::LEFT_ARROW_IMAGE, SVGWidgetDialog::RIGHT_ARROW_IMAGE, m_text, entry->rect, this);
    trace_output(&s_editNameTracer, 3, 1, 0, trace_string("opened on \"%s\"\n", m_text.charArray()));
}

void EditNameDialog::destroy() {
    if (m_entry.isCreated()) m_entry.destroy();
    if (m_title.isCreated()) m_title.destroy();
    SVGDialog::destroy();
}

bool EditNameDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGDialog::handleMessage(message);
    const int key = static_cast<const UIKeyPressMessage&>(message).key();
    if (key == ZAZ_KEY_EXIT) {
        exit();
    } else if (key == AppKeys::MENU || key == AppKeys::PREVIOUS || key == kEditNameBackKey) {
        cancel();
    } else if (key == ZAZ_KEY_LEFT || key == ZAZ_KEY_RIGHT) {
        onRightLeftPress(message);
    } else if (key == ZAZ_KEY_UP || key == ZAZ_KEY_DOWN) {
        onUpDownPress(message);
    } else if (key == ZAZ_KEY_SELECT) {
        onSelectPress();
    } else if (key == ZAZ_KEY_POWER) {
        exitAndRelayKeypress(key);
    } else if (key >= ZAZ_KEY_ZERO && key <= ZAZ_KEY_ZERO + 9) {
        onDigitPress(message);
    } else {
        return SVGDialog::handleMessage(message);
    }
    return true;
}

void EditNameDialog::onSelectPress() {
    // Assigned before the dialog ends, so the owner finds the new name as soon as it sees the
    // result 1; any padding is still on it.
    m_text = m_entry.getText();
    trace_output(&s_editNameTracer, 3, 1, 0, trace_string("name confirmed: \"%s\"\n", m_text.charArray()));
    endDialog(1);
}

void EditNameDialog::cancel() { endDialog(0); }

// Leaves, and has the owner leave too: it receives "menu" next.
void EditNameDialog::exit() {
    endDialog(0);
    m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(AppKeys::MENU)));
}

void EditNameDialog::exitAndRelayKeypress(int key) {
    endDialog(0);
    m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(key)));
}

void EditNameDialog::onRightLeftPress(const UIAnyMessage& message) { m_entry.handleMessage(message); }

void EditNameDialog::onUpDownPress(const UIAnyMessage& message) { m_entry.handleMessage(message); }

void EditNameDialog::onDigitPress(const UIAnyMessage& message) { m_entry.handleMessage(message); }
