#include "app/GenericTestMenuDialog.h"

#include "ivra/IVRATestMenu.h"
#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITestMenuUpdateMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/GenericTestMenuDialog", false);

const int kTestMenuMenuKey = 557, kTestMenuBackKey = 620;
}  // namespace

GenericTestMenuDialog::GenericTestMenuDialog(UIFramework& framework, SVGContext& context, IVRATestMenu& menu)
    : SVGWidgetDialog(framework, context, LAYOUT), m_menu(menu), m_title(framework, context), m_rows(framework, context) {}

GenericTestMenuDialog::~GenericTestMenuDialog() { closeMenu(); }

void GenericTestMenuDialog::init() {
    SVGWidgetDialog::init();
    {
        std::lock_guard<std::mutex> hold(m_listenerLock);
        m_listenerTarget = targetHandle();
    }
    m_open = m_menu.open(*this);
    if (!m_open) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("the test menu did not open\n"));
        endDialog(-1);
        return;
    }
    // Opening the menu clears every OSD plane: the panel is drawn again before its texts.
    drawDialog();
    m_title.setFocus(false);
    create(m_title, UString("dialogTitle"), UString(""), 1);
    m_rows.setFocus(false);
    m_rows.setElipses(false);
    create(m_rows, UString("menuText"), UString(""), LINES);
    m_cursor = 0;
    redraw();
    trace_output(&s_tracer, 3, 1, 0, trace_string("opened with %d rows\n", rows()));
}

void GenericTestMenuDialog::destroy() {
    closeMenu();
    if (m_rows.isCreated()) m_rows.destroy();
    if (m_title.isCreated()) m_title.destroy();
    SVGWidgetDialog::destroy();
}

void GenericTestMenuDialog::closeMenu() {
    {
        std::lock_guard<std::mutex> hold(m_listenerLock);
        m_listenerTarget.reset();
    }
    if (m_okTimer != nullptr) m_framework.killTimer(m_okTimer);
    m_okTimer = nullptr;
    if (!m_open) return;
    m_open = false;
    m_resetAsked = m_menu.close();
    trace_output(&s_tracer, 3, 1, 0, trace_string("closed%s\n", m_resetAsked ? ", a factory reset asked" : ""));
}

int GenericTestMenuDialog::rows() const { return int(m_menu.size()); }

void GenericTestMenuDialog::menuExecuteAction(ZAZ_TestMenuAction action, const ZAZ_TestMenuActionData* data) {
    CountedPointerOfUIMessageTargetPtr target;
    {
        std::lock_guard<std::mutex> hold(m_listenerLock);
        target = m_listenerTarget;
    }
    if (target.count() == 0) return;
    m_framework.postMessage(new UITestMenuUpdateMessage(target, action, data), false);
}

void GenericTestMenuDialog::redraw() {
    std::string text = m_menu.title() != nullptr ? m_menu.title() : "";
    if (m_title.isCreated()) m_title.setText(UString(text.c_str()));
    std::string lines;
    for (int i = 0; i < rows(); ++i) {
        IVRATestMenu::Item item = m_menu.item(unsigned(i));
        if (i > 0) lines += "\r\n";
        lines += i == m_cursor ? "> " : "   ";
        lines += item.name() != nullptr ? item.name() : "";
        if (item.value() != nullptr && item.value()[0] != '\0') lines += std::string(": ") + item.value();
    }
    m_shown = text + "\n" + lines;
    if (m_rows.isCreated()) m_rows.setText(UString(lines.c_str()));
}

void GenericTestMenuDialog::moveCursor(int to) {
    int count = rows();
    if (count <= 0) return;
    m_cursor = ((to % count) + count) % count;
    redraw();
}

void GenericTestMenuDialog::pressOk() {
    m_menu.item(unsigned(m_cursor)).action(ZAZ_keypressId(ZAZ_KEY_SELECT));
    redraw();
}

void GenericTestMenuDialog::onKey(int key) {
    switch (key) {
    case ZAZ_KEY_EXIT:
    case kTestMenuMenuKey:
    case kTestMenuBackKey:
        closeMenu();
        endDialog(-1);
        return;
    case ZAZ_KEY_UP:
    case ZAZ_KEY_DOWN:
        // The row left hears of it first (a test it runs may stop).
        m_menu.item(unsigned(m_cursor)).action(ZAZ_keypressId(ZAZ_TEST_MENU_LEAVE_KEY));
        moveCursor(m_cursor + (key == ZAZ_KEY_DOWN ? 1 : -1));
        return;
    default:
        if (m_menu.item(unsigned(m_cursor)).action(ZAZ_keypressId(key))) redraw();
        return;
    }
}

bool GenericTestMenuDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        if (m_open) onKey(static_cast<const UIKeyPressMessage&>(message).key());
        return true;
    }
    if (message.type() == UITimerMessage::MessageType && message.id() == OK_TIMER_ID) {
        // A one-shot timer that fired is the framework's to free.
        m_okTimer = nullptr;
        if (m_open) pressOk();
        return true;
    }
    if (message.type() != UITestMenuUpdateMessage::MessageType) return SVGWidgetDialog::handleMessage(message);
    if (!m_open) return true;
    const UITestMenuUpdateMessage& update = static_cast<const UITestMenuUpdateMessage&>(message);
    switch (update.action()) {
    case ZAZ_TEST_MENU_REDRAW:
        redraw();
        break;
    case ZAZ_TEST_MENU_SHOW:
        m_hidden = false;
        setVisible(true);
        break;
    case ZAZ_TEST_MENU_HIDE:
        m_hidden = true;
        setVisible(false);
        break;
    case ZAZ_TEST_MENU_PRESS_OK:
        pressOk();
        break;
    case ZAZ_TEST_MENU_TIMER:
        if (m_okTimer != nullptr) m_framework.killTimer(m_okTimer);
        m_okTimer = m_framework.setTimer(targetHandle(), unsigned(update.param() > 0 ? update.param() : 0), OK_TIMER_ID);
        break;
    case ZAZ_TEST_MENU_MOVE_CURSOR:
        if (update.dataGiven()) moveCursor(update.index());
        break;
    default:
        break;
    }
    return true;
}
