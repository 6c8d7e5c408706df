// GenericTestMenuDialog: the factory test menu on screen (layout 119 "DialogGenericTestMenu.svg"):
// the middleware's test menu (IVRATestMenu) opened with the dialog as its listener, its title line
// and one line per row ("name: value"), the selected row marked with "> ". "up" and "down" move
// the selection, wrapping (the row left is first given the leave key, as the rows expect); every
// other key the selected row takes goes to its action and the rows are drawn again; "exit" closes
// the menu and ends the dialog with -1. What the rows ask of the dialog arrives from any thread
// and is handled on the UI thread as a UITestMenuUpdateMessage: redraw, hide, show, pass "OK" to
// the selected row now or after the given milliseconds (UI timer 1), move the selection.
//
// doModal: -1 when left; 0 without a current application; -1 at once when the menu does not open.
// The menu's answer to closing (whether its factory-reset row asked for a reset) is kept.
// UI thread only, but for menuExecuteAction.
#ifndef APP_GENERICTESTMENUDIALOG_H
#define APP_GENERICTESTMENUDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "ivra/AnyTestMenuListener.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

#include <mutex>
#include <string>

class IVRATestMenu;
struct UITimerHandle;

class GenericTestMenuDialog : public SVGWidgetDialog, public AnyTestMenuListener {
public:
    enum : int { LAYOUT = 119, OK_TIMER_ID = 1, LINES = 18 };

    GenericTestMenuDialog(UIFramework& framework, SVGContext& context, IVRATestMenu& menu);
    ~GenericTestMenuDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;

    // AnyTestMenuListener: posted to the dialog's own queue.
    void menuExecuteAction(ZAZ_TestMenuAction action, const ZAZ_TestMenuActionData* data) override;

    int cursor() const { return m_cursor; }
    // The lines shown: the title, then one per row.
    std::string shownText() const { return m_shown; }
    bool isMenuOpen() const { return m_open; }
    bool isHidden() const { return m_hidden; }
    // What closing the menu answered (true: its factory-reset row asked for a reset).
    bool resetAsked() const { return m_resetAsked; }

private:
    void onKey(int key);
    void moveCursor(int to);
    void pressOk();
    void redraw();
    void closeMenu();
    int rows() const;

    IVRATestMenu& m_menu;
    SVGTextBox m_title;
    SVGTextBox m_rows;
    int m_cursor = 0;
    bool m_open = false;
    bool m_hidden = false;
    bool m_resetAsked = false;
    std::string m_shown;
    UITimerHandle* m_okTimer = nullptr;
    // The dialog's handle for the menu's requests from other threads (empty when closed).
    std::mutex m_listenerLock;
    CountedPointerOfUIMessageTargetPtr m_listenerTarget;
};

#endif
