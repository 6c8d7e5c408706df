/*
 * Shows test dialogs, a menu and a video preview when the console command "svgui" asks for them,
 * and prints what each does so that a test can follow it. Initialisation builds the layouts,
 * renderer, palette and contexts that they share, then publishes the app and registers the
 * command. The command only matches a word and queues the work on the framework's command thread,
 * where a run function keeps its dialog on the stack until the modal call returns and prints the
 * result. The preview is not modal: it lives in m_preview until it is ended or the app closes.
 */
#include "tests/receiver/testui/SVGTestUIApp.h"

#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/ResourceTableImageSupplier.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGMenu.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGSlideBar.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGVideoPreview.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UITimerMessage.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "tests/receiver/testui/SVGEntryTestDialog.h"
#include "tests/svg_widgets_src/SVGFixtureLayouts.h"
#include "tests/svg_widgets_src/SVGWidgetFixtures.h"
#include "ui_framework_src/UIButtonPushedNotifyMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UIResourceTable.h"
#include "utilities/AnyCommandThread.h"
#include "utilities/FunctionCommand.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <string>

namespace {

// The app that the static callback works on: null before init has finished building and again from
// the destructor on. Atomic, so that the console may read it on another thread than the one that
// sets it.
std::atomic<SVGTestUIApp*> s_svgApp{nullptr};
// init adds the fixture layout under this id and runDialog opens it by the same id.
const int kFixtureDialog = 60;

// The fixture dialog: says when its run has begun and ends with the first key it gets.
class KeyReportingDialog : public SVGDialog {
public:
    using SVGDialog::SVGDialog;
    void init() override { ZIDAD_DebugPrintf("svg test ui: dialog open\n"); }
    bool onKeyPress(const UIKeyPressMessage& key) override {
        ZIDAD_DebugPrintf("svg test ui: dialog consumed key %d\n", static_cast<int>(key.key()));
        // The key's code is also the dialog's result, so the line runDialog prints can be checked
        // against the one above.
        endDialog(key.key());
        return true;
    }
};

// The UI resources of the SVG test UI: the built-in bitmap font as font 0, so that widgets can lay
// their texts out; nothing else.
class SVGTestUIResources : public UIResourceTable {
public:
    bool initialise() override { return true; }
    bool setUILanguage(const LanguageCode*) override { return true; }
    // This and the other lookups that return false leave their output argument untouched, and the
    // counts beside them are 0 to match.
    bool lookupString(int, UString&) const override { return false; }
    bool lookupStringResource(int, UIStringResource&) const override { return false; }
    int numStringResources() const override { return 0; }
    bool lookupMenuResource(int, UIMenuResource&) const override { return false; }
    int numMenuResources() const override { return 0; }
    bool lookupDialogResource(int, UIDialogResource&) const override { return false; }
    // Only id 0 is found. The descriptor points to a static array, so it stays valid after the
    // call.
    bool lookupFontResource(int id, const unsigned char*& descriptor) const override {
        static const unsigned char kBuiltIn[1] = {0};
        if (id != 0) return false;
        descriptor = kBuiltIn;
        return true;
    }
    int numFontResources() const override { return 1; }
    bool lookupFontFileData(int, const unsigned char*&) const override { return false; }
    bool lookupIFrameResource(int, UIIFrameResource&) const override { return false; }
    int numIFrameResources() const override { return 0; }
    bool lookupImageResource(int, UIImageResource&) const override { return false; }
    int numImageResources() const override { return 0; }
    bool lookupPaletteResource(int, IVRAPaletteResource&) const override { return false; }
    int numPaletteResources() const override { return 0; }
    const UISystemEnvironmentResource* systemEnvironmentResource() const override { return nullptr; }
};

// The widgets dialog: a button, a four-line text box, a slide bar (0 to 10, steps of 3) and a
// selection box of three items without cyclic navigation. Keys go to the widget that has the
// focus; "exit" gives the focus to the next widget and, after the last, ends the run. It writes
//   "svg test ui: widgets open", "svg test ui: focus <widget>",
//   "svg test ui: <widget> key <k> handled <0|1> <what the widget shows>",
//   "svg test ui: button <id> pushed" when the button tells it so.
class WidgetsDialog : public SVGDialog {
public:
    WidgetsDialog(UIFramework& framework, SVGContext& context)
        : SVGDialog(framework, context, svgwidgetfixtures::kWidgetsDialog), m_button(framework, context), m_text(framework, context), m_slider(framework, context),
          m_choice(framework, context) {}
    void init() override {
        m_button.create(11, UString("Push"), IVRARect(40, 40, 240, 80), this);
        m_text.setWrapText(true);
        m_text.setElipses(false);
        std::string text;
        // Twelve copies of a 39-character sentence make 468 characters. How many lines that wraps
        // to depends on the font, which is why the count is printed at the end.
        for (int i = 0; i < 12; ++i) text += "A sentence of the text box that wraps. ";
        m_text.create(12, UString(text.c_str()), IVRARect(40, 150, 440, 310), 4, this);
        m_slider.create(13, 0, 10, IVRARect(500, 40, 616, 60), this);
        // Steps of 3 up from 0 give 3, 6 and 9; a fourth would be 12, past the maximum of 10, so
        // keys can also try the end of the range.
        m_slider.setSliderStep(3);
        m_choice.setCyclicNavigation(false);
        m_choice.create(14, 29, 165, UString("Choice"), IVRARect(500, 150, 660, 190), this);
        m_choice.appendItem(1, UString("First"));
        m_choice.appendItem(2, UString("Second"));
        m_choice.appendItem(3, UString("Third"));
        m_choice.setSelectedItem(0);
        // Comes after all four create calls because it sets the focus state of each widget. Its
        // "focus button" line is therefore written before "widgets open".
        focus(0);
        ZIDAD_DebugPrintf("svg test ui: widgets open (text lines %d)\n", m_text.getNumberOfLinesOfText());
    }
    // Takes only the button's notice, so the button made with id 11 is reported as "button 11
    // pushed". Other messages must still go on to SVGDialog.
    bool handleMessage(const UIAnyMessage& message) override {
        if (message.type() == UIButtonPushedNotifyMessage::MessageType) {
            ZIDAD_DebugPrintf("svg test ui: button %d pushed\n", message.id());
            return true;
        }
        return SVGDialog::handleMessage(message);
    }
    // Returns true even for a key the widget refused; the widget's own answer appears only as
    // "handled". The widget's state is read after it has had the key, so the line shows the key's
    // effect. The button has nothing to show, and its line ends after the handled value and a
    // space.
    bool onKeyPress(const UIKeyPressMessage& key) override {
        if (key.key() == ZAZ_KEY_EXIT) {
            // Starting at widget 0, three exits move the focus to 1, 2 and 3, and the fourth ends
            // the dialog with result 0.
            if (m_focus == 3) endDialog(0);
            else focus(m_focus + 1);
            return true;
        }
        SVGWindow* widgets[4] = {&m_button, &m_text, &m_slider, &m_choice};
        bool handled = widgets[m_focus]->handleMessage(key);
        std::string shows;
        if (m_focus == 1) shows = "position " + std::to_string(m_text.getScrollPosition()) + " of " + std::to_string(m_text.getNumberOfLinesOfText());
        if (m_focus == 2) shows = "value " + std::to_string(m_slider.getSliderValue());
        if (m_focus == 3) shows = "item " + std::to_string(m_choice.getSelectedItem());
        ZIDAD_DebugPrintf("svg test ui: %s key %d handled %d %s\n", kNames[m_focus], static_cast<int>(key.key()), handled ? 1 : 0, shows.c_str());
        return true;
    }

private:
    // Sets the state of all four widgets, so exactly one is left with the focus whichever had it
    // before.
    void focus(int index) {
        SVGWindow* widgets[4] = {&m_button, &m_text, &m_slider, &m_choice};
        for (int i = 0; i < 4; ++i) widgets[i]->setFocus(i == index);
        m_focus = index;
        ZIDAD_DebugPrintf("svg test ui: focus %s\n", kNames[index]);
    }
    // Same order as the widgets arrays in onKeyPress and focus; m_focus indexes all three, so a
    // new widget has to go into each at the same place.
    static constexpr const char* kNames[4] = {"button", "textbox", "slidebar", "selectionbox"};
    SVGButton m_button;
    SVGTextBox m_text;
    SVGSlideBar m_slider;
    SVGSelectionBox m_choice;
    int m_focus = 0;
};
// Before C++17 a static constexpr array indexed at run time needs this definition outside the
// class, or the program does not link.
constexpr const char* WidgetsDialog::kNames[4];

// The video preview with its status poll; each poll writes
//   "svg test ui: preview poll status <status> icon <0|1>".
class ReportingPreview : public SVGVideoPreview {
public:
    using SVGVideoPreview::SVGVideoPreview;
    // The base class goes first, so that the icon state printed is the one this poll has left
    // behind. Messages other than the timer's pass through without a line.
    bool handleMessage(const UIAnyMessage& message) override {
        bool handled = SVGVideoPreview::handleMessage(message);
        if (message.type() == UITimerMessage::MessageType) {
            IVRAControlInterface* control = uiFramework().uiControlInterface();
            // The status is queried here and not taken from the base class; -1 is printed when
            // there is no control interface.
            int status = control != nullptr ? int(control->queryServiceStatus()) : -1;
            ZIDAD_DebugPrintf("svg test ui: preview poll status %d icon %d\n", status, encryptedIcon().isVisible() ? 1 : 0);
        }
        return handled;
    }
};

// A menu of the widgets' fixture layouts that says when it is shown and taken away:
//   "svg test ui: <name> open", "svg test ui: <name> closed".
class ReportingMenu : public SVGMenu {
public:
    ReportingMenu(UIFramework& framework, SVGContext& context, int id, const char* name) : SVGMenu(framework, context, id), m_name(name) {}
    void init() override {
        SVGMenu::init();
        ZIDAD_DebugPrintf("svg test ui: %s open\n", m_name);
    }
    void destroy() override {
        // Has to be read before the base class takes the menu down. A menu that was not on show,
        // such as a sub-menu nobody opened, prints no "closed" line.
        bool shown = isCreated();
        SVGMenu::destroy();
        if (shown) ZIDAD_DebugPrintf("svg test ui: %s closed\n", m_name);
    }

private:
    // The pointer is kept, not a copy of the text, so the name must outlive the menu; runMenu
    // passes string literals.
    const char* m_name;
};

// A full-screen dialog with a list of 1,000 items over most of it. The PC remotes have no page
// keys: "program_up" and "program_down" page the list, as in the menu dialogs. Every key writes
//   "svg test ui: list key <k> handled <0|1> first <first visible item> selected <selected item>";
// "exit" ends the run.
class ListDialog : public SVGDialog {
public:
    ListDialog(UIFramework& framework, SVGContext& context) : SVGDialog(framework, context, svgwidgetfixtures::kWidgetsDialog), m_list(framework, context, false) {}
    void init() override {
        // The number passed, the position in the list and the number in the text agree for each
        // item: 7 is "Item 7" at position 7, counting from 0. The first and selected values
        // printed later can be read directly as item texts.
        for (int i = 0; i < 1000; ++i) m_list.appendItem(i, UString(("Item " + std::to_string(i)).c_str()));
        m_list.create(5, IVRARect(40, 40, 1240, 680), this);
        m_list.setFocus(true);
        ZIDAD_DebugPrintf("svg test ui: list open (rows %d)\n", m_list.maxNumberOfRows());
    }
    bool onKeyPress(const UIKeyPressMessage& key) override {
        if (key.key() == ZAZ_KEY_EXIT) {
            endDialog(0);
            return true;
        }
        // Other keys pass unchanged. The line below prints the relayed code, so after "program_up"
        // it shows the value of kPageUpKey and not that of the key pressed.
        ZAZ_keypressId relayed = key.key() == ZAZ_KEY_PROGRAM_UP ? int(SVGListBoxBase::kPageUpKey) : key.key() == ZAZ_KEY_PROGRAM_DOWN ? int(SVGListBoxBase::kPageDownKey) : key.key();
        UIKeyPressMessage message(relayed);
        bool handled = m_list.handleMessage(message);
        ZIDAD_DebugPrintf("svg test ui: list key %d handled %d first %d selected %d\n", static_cast<int>(relayed), handled ? 1 : 0, m_list.getFirstVisibleItem(),
                          m_list.getSelectedItem());
        return true;
    }
    void destroy() override {
        // The list was created with this dialog as its parent, so it is taken down while the
        // dialog still exists.
        m_list.destroy();
        SVGDialog::destroy();
    }

private:
    SVGBasicListBox m_list;
};

}  // namespace

SVGTestUIApp::SVGTestUIApp() = default;

// The pointer is cleared first: a console command that arrives from then on finds no app and
// returns. The command itself stays registered.
SVGTestUIApp::~SVGTestUIApp() {
    s_svgApp.store(nullptr);
    exitRunningApplication();
}

// No modal call ends the preview, so it is taken down here, before the base class closes. With no
// preview open the call does nothing.
void SVGTestUIApp::close() {
    showPreview(false);
    UIApp::close();
}

// Each object is built from ones made before it: the supplier from the layout, the renderer from
// the images, the contexts from all of these. The contexts are given raw pointers, so the members
// that own the objects must live as long as the contexts are in use. If the base class fails,
// nothing is built and the command is not registered.
bool SVGTestUIApp::init(const UIAppInitParams& params) {
    if (!UIApp::init(params)) return false;
    m_layout.reset(new svgtest::LayoutBuilder);
    svgtest::dialogLayout(*m_layout);
    m_supplier.reset(new svgtest::FixtureSupplier);
    m_supplier->add(kFixtureDialog, *m_layout);
    m_images.reset(new ResourceTableImageSupplier(nullptr));
    m_renderer.reset(new BinSVGRenderer(*m_images));
    m_palette.reset(new StaticUIFrameworkPaletteModel(framework(), false));
    // Serves runDialog alone. The preview and the other runs use m_widgetContext, which differs
    // only in its layout supplier and shares the renderer, palette and images.
    m_context.reset(new SVGContext(m_supplier.get(), m_renderer.get(), m_palette.get(), m_images.get(), nullptr, nullptr));
    m_widgetLayouts.reset(new svgwidgetfixtures::WidgetLayouts(QUOLT_SVG_WIDGET_LAYOUTS));
    m_widgetContext.reset(new SVGContext(m_widgetLayouts.get(), m_renderer.get(), m_palette.get(), m_images.get(), nullptr, nullptr));
    // Static because the resource manager is given a reference to it, which must not end with this
    // function.
    static SVGTestUIResources resources;
    // Not fatal: if the table is refused the app still starts and a line says so. With no resource
    // manager the step is skipped silently.
    if (framework().resourceManager() != nullptr && !framework().resourceManager()->setCurrentResourceTable(resources))
        ZIDAD_DebugPrintf("svg test ui: no UI fonts\n");
    // Stored after the contexts exist, because the queued runs dereference them, and before the
    // command is registered, so that the first command finds the app.
    s_svgApp.store(this);
    ZIDAD_RegisterCommand("svgui", "SVG test UI: svgui dialog|widgets|menu|list|entries", command, ZIDAD_DEBUG_PARAM_STRING);
    ZIDAD_DebugPrintf("svg test ui: started\n");
    return true;
}

// Only queues the work, because a run function does not return until its dialog has ended and
// would hold up the console for that long. With no app or no text it returns without a line.
void SVGTestUIApp::command(void* argument) {
    const char* text = static_cast<const char*>(argument);
    SVGTestUIApp* app = s_svgApp.load();
    if (app == nullptr || text == nullptr) return;
    // A copy, so that blanks and line ends can be cut from its end: "menu \r\n" matches as "menu".
    // Leading blanks are kept, and " menu" is reported as unknown.
    std::string what(text);
    while (!what.empty() && (what.back() == ' ' || what.back() == '\r' || what.back() == '\n')) what.pop_back();
    if (what == "dialog") {
        app->framework().commandThread()->enqueueCommand(new FunctionCommand([app] { app->runDialog(); }));
    } else if (what == "preview") {
        app->framework().commandThread()->enqueueCommand(new FunctionCommand([app] { app->showPreview(true); }));
    } else if (what == "preview_end") {
        app->framework().commandThread()->enqueueCommand(new FunctionCommand([app] { app->showPreview(false); }));
    } else if (what == "menu") {
        app->framework().commandThread()->enqueueCommand(new FunctionCommand([app] { app->runMenu(); }));
    } else if (what == "list") {
        app->framework().commandThread()->enqueueCommand(new FunctionCommand([app] { app->runList(); }));
    } else if (what == "widgets") {
        app->framework().commandThread()->enqueueCommand(new FunctionCommand([app] { app->runWidgets(); }));
    } else if (what == "entries") {
        app->framework().commandThread()->enqueueCommand(new FunctionCommand([app] { app->runEntries(); }));
    } else {
        ZIDAD_DebugPrintf("svg test ui: %s: unknown\n", what.c_str());
    }
}

// Asking for the state it is already in does nothing and prints nothing, so a second "preview" in
// a row brings no second "preview open" line.
void SVGTestUIApp::showPreview(bool show) {
    if (show && !m_preview) {
        m_preview.reset(new ReportingPreview(framework(), *m_widgetContext, true));
        // Created without a parent, as it belongs to no dialog and stays up while dialogs come and
        // go.
        m_preview->create(IVRARect(800, 200, 1000, 330), nullptr);
        m_preview->setServiceName(UString("Demo"));
        ZIDAD_DebugPrintf("svg test ui: preview open\n");
    } else if (!show && m_preview) {
        m_preview->destroy();
        m_preview.reset();
        ZIDAD_DebugPrintf("svg test ui: preview closed\n");
    }
}

void SVGTestUIApp::runWidgets() {
    WidgetsDialog dialog(framework(), *m_widgetContext);
    int result = dialog.doModal();
    ZIDAD_DebugPrintf("svg test ui: widgets result %d\n", result);
}

// The main menu is given the address of sub, so both stay in this function until doMenu returns.
// Only item 12 leads to the sub-menu; 11 and 13 have none. Item ids do not repeat across the two
// menus, so each id names one item.
void SVGTestUIApp::runMenu() {
    ReportingMenu menu(framework(), *m_widgetContext, 1, "menu");
    ReportingMenu sub(framework(), *m_widgetContext, 2, "sub-menu");
    sub.appendSVGMenuItem(21, UString("Sub one"), nullptr);
    sub.appendSVGMenuItem(22, UString("Sub two"), nullptr);
    menu.setTitle(UString("Menu"));
    menu.appendSVGMenuItem(11, UString("First"), nullptr);
    menu.appendSVGMenuItem(12, UString("More"), &sub);
    menu.appendSVGMenuItem(13, UString("Last"), nullptr);
    int result = menu.doMenu();
    ZIDAD_DebugPrintf("svg test ui: menu result %d\n", result);
}

// Each run builds its 1,000 items afresh, so the scroll position and selection of an earlier run
// are not carried over.
void SVGTestUIApp::runList() {
    ListDialog dialog(framework(), *m_widgetContext);
    int result = dialog.doModal();
    ZIDAD_DebugPrintf("svg test ui: list result %d\n", result);
}

void SVGTestUIApp::runEntries() {
    SVGEntryTestDialog dialog(framework(), *m_widgetContext);
    int result = dialog.doModal();
    ZIDAD_DebugPrintf("svg test ui: entries result %d\n", result);
}

// Needs m_context, since the layout kFixtureDialog was added only to the supplier behind it.
void SVGTestUIApp::runDialog() {
    KeyReportingDialog dialog(framework(), *m_context, kFixtureDialog);
    int result = dialog.doModal();
    ZIDAD_DebugPrintf("svg test ui: dialog result %d\n", result);
}
