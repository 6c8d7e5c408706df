#include "app/mediabrowser/EditFileNameDialog.h"

#include "app/AppKeys.h"
#include "app/DialogTextPlace.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/mediabrowser/editfilenamedialog", true);
const ZAZ_keypressId kRepeatingKeys[] = {ZAZ_keypressId(AppKeys::RED), ZAZ_KEY_RIGHT, ZAZ_KEY_LEFT};
}  // namespace

EditFileNameDialog::EditFileNameDialog(UIFramework& framework, SVGContext& context, UString& name, unsigned maxChars, int width)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_title(framework, context),
      m_entry(framework, context),
      m_deleteIcon(framework, context),
      m_deleteText(framework, context),
      m_name(name),
      m_maxChars(maxChars),
      m_width(width) {}

EditFileNameDialog::~EditFileNameDialog() {}

IVRARect EditFileNameDialog::widened(const IVRARect& rect, int width) {
    if (width == -1) return rect;
    int half = (width - rect.width()) / 2;
    return IVRARect(rect.topLeft().x - half, rect.topLeft().y, rect.bottomRight().x + half, rect.bottomRight().y);
}

bool EditFileNameDialog::create() {
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    if (m_width != -1) setWindowRect(widened(getWindowRect(), m_width));
    DialogTextPlace::create(*this, m_title, "dialogTitle", 0, TITLE_STRING);
    if (m_name.length() > m_maxChars) m_name.truncate(m_maxChars);
    if (const RectangleDescription* entry = getDescription(UString("entryBox"))) {
        m_entry.setMaxNoOfChars(int(m_maxChars));
        m_entry.setEntryMode(SVGTextEntryBox::TEXT);
        m_entry.setCursorMoveAutomatic(false);
        m_entry.setDeleteCharacter(false, SVGTextEntryBox::kNoKey);
        m_entry.setFocus(true);
        m_entry.create(0, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, m_name, entry->rect, this);
    }
    SVGWidgetDialog::create(m_deleteIcon, UString("deleteIcon"), RED_IMAGE);
    DialogTextPlace::create(*this, m_deleteText, "deleteText", 0, DELETE_STRING);
    return true;
}

void EditFileNameDialog::init() {
    repeat(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("opened on \"%s\", at most %u characters\n", m_name.charArray(), m_maxChars));
}

void EditFileNameDialog::destroy() {
    // The keys repeat for this dialog only: the browser behind it has its own repeating keys.
    repeat(false);
    m_entry.destroy();
    m_title.destroy();
    m_deleteIcon.destroy();
    m_deleteText.destroy();
    SVGDialog::destroy();
}

void EditFileNameDialog::repeat(bool on) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control == nullptr) return;
    for (ZAZ_keypressId key : kRepeatingKeys) on ? control->setKeyRepeatOn(key) : control->setKeyRepeatOff(key);
}

bool EditFileNameDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGDialog::handleMessage(message);
    int key = static_cast<const UIKeyPressMessage&>(message).key();
    if (key == AppKeys::EXIT || key == AppKeys::MENU) {
        endDialog(LEFT);
    } else if (key == ZAZ_KEY_LEFT || key == ZAZ_KEY_RIGHT) {
        onLeftRight(message, key == ZAZ_KEY_RIGHT);
    } else if (key == ZAZ_KEY_UP || key == ZAZ_KEY_DOWN || (key >= ZAZ_KEY_ZERO && key <= ZAZ_KEY_ZERO + 9)) {
        if (m_entry.isCreated()) m_entry.handleMessage(message);
    } else if (key == ZAZ_KEY_SELECT) {
        onSelect();
    } else if (key == AppKeys::RED) {
        onRed();
    } else if (key == AppKeys::POWER) {
        endDialog(LEFT);
        m_framework.pushFrontMessage(new UIKeyPressMessage(ZAZ_keypressId(key)));
    } else {
        return SVGDialog::handleMessage(message);
    }
    return true;
}

void EditFileNameDialog::onLeftRight(const UIAnyMessage& message, bool right) {
    if (!m_entry.isCreated()) return;
    m_name = m_entry.getText();
    int cursor = m_entry.getCurrentChar();
    if (right && m_name.length() < m_maxChars && cursor == int(m_name.length()) - 1) {
        m_name += " ";
        m_entry.setText(m_name);
    }
    m_entry.handleMessage(message);
}

void EditFileNameDialog::onRed() {
    if (!m_entry.isCreated()) return;
    m_name = m_entry.getText();
    int cursor = m_entry.getCurrentChar();
    if (cursor >= 0 && unsigned(cursor) < m_name.length()) m_name.setSubstring(unsigned(cursor), 1, UString());
    if (m_name.isEmpty()) m_name = UString(" ");
    m_entry.setText(m_name);
}

void EditFileNameDialog::onSelect() {
    if (m_entry.isCreated()) m_name = m_entry.getText();
    m_name.stripRight();
    trace_output(&s_tracer, 3, 1, 0, trace_string("name confirmed: \"%s\"\n", m_name.charArray()));
    endDialog(CONFIRMED);
}
