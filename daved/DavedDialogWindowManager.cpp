// The browser's dialog windows: see DavedDialogWindowManager.h.
#include "daved/DavedDialogWindowManager.h"

#include "daved/BrowserCommand.h"
#include "daved/DavedKeyboardDialogWindow.h"
#include "daved/DavedMessageProcessor.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("daved/operadialogwindowmanager", false);

// The page of a layout key as a URL ("" when the theme has no such page: no window is opened
// then, as an empty window would hide nothing and take the keys while the engine waits for an
// answer that never comes; the engine answers the question itself).
quolt::String pageOf(DavedMessageProcessor& processor, const char* key) {
    const char* file = processor.getLayoutValue(key);
    if (!file) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("the theme has no page %s\n", key));
        return quolt::String();
    }
    return processor.convertLayoutFileNameToURL(file);
}

}  // namespace

// Destroys a dialog after the slice that asked for it; one already gone (a second close of the
// same dialog) is left alone.
class DestroyDialogCommand : public ProcessorCommand {
public:
    DestroyDialogCommand(DavedMessageProcessor& processor, unsigned long serial) : ProcessorCommand(processor), m_serial(serial) {}
    void execute() override { delete DavedDialogWindowManager::getInstance()->unregisterSerial(m_serial); }

private:
    unsigned long m_serial;
};

DavedDialogWindowManager* DavedDialogWindowManager::getInstance() {
    static DavedDialogWindowManager* manager = new DavedDialogWindowManager;
    return manager;
}

const char* DavedDialogWindowManager::getDialogTypeString(int kind) {
    static const char* const names[] = {"NONE",
                                        "JS_ALERT",
                                        "JS_PROMPT",
                                        "JS_CONFIRM",
                                        "MESSAGE",
                                        "ASK_CONFIRMATION",
                                        "WARN_COOKIE",
                                        nullptr,
                                        "CERT_BROWSE",
                                        "CERT_PASSWD",
                                        "CLIENT_CERT_SELECT",
                                        "FILE_CHOOSER",
                                        "FOLDER_CHOOSER",
                                        "URL_WITH_USERNAME",
                                        "FORM_REDIRECT",
                                        "INSECURE_FORM_SUBMIT",
                                        "SYNC_LOGIN",
                                        nullptr,
                                        "PLUGIN_POST",
                                        "USERJS_ON_HTTPS",
                                        "DB_QUOTA_EXCEEDED",
                                        nullptr,
                                        "ASK_CONFIRMATION_GOING_ONLINE",
                                        "ASK_ABOUT_WEB_HANDLER"};
    const int count = int(sizeof names / sizeof names[0]);
    return kind >= 0 && kind < count && names[kind] ? names[kind] : "(Unknown Dialog Type)";
}

bool DavedDialogWindowManager::show(DavedDialogWindow* dialog) {
    if (!dialog->showDialog())
        trace_output(&s_tracer, 1, 1, 0, trace_string("dialog window %d not shown\n", dialog->getWindowIdentifier()));
    return true;
}

bool DavedDialogWindowManager::handleAsyncDialogEvent(GOGI_DavedWindow* parent, const GOGI_DialogData* data) {
    if (!data) return false;
    int kind = int(data->kind);
    trace_output(&s_tracer, 3, 1, 0, trace_string("dialog %s\n", getDialogTypeString(kind)));
    static const int shown[] = {1, 2, 3, 4, 5, 6, 13, 14, 15, 16, 18, 22};
    if (std::find(std::begin(shown), std::end(shown), kind) == std::end(shown)) return false;
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    if (!processor) return false;
    const quolt::String page = pageOf(*processor, "GENERIC_DIALOG");
    if (page.isEmpty()) return false;
    DavedDialogWindow* dialog = new DavedGenericDialogWindow(page.charArray(), *data);
    registerQuestion(dialog, parent, data->userDatum);
    return show(dialog);
}

bool DavedDialogWindowManager::handleAuthenticationEvent(GOGI_DavedWindow* parent, const GOGI_AuthenticationData* data) {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    if (!processor || !data) return false;
    const quolt::String page = pageOf(*processor, "GENERIC_DIALOG");
    if (page.isEmpty()) return false;
    DavedDialogWindow* dialog = new DavedAuthenticationDialogWindow(page.charArray(), *data);
    registerQuestion(dialog, parent, data->userDatum);
    return show(dialog);
}

bool DavedDialogWindowManager::handleIMECreateEvent(GOGI_DavedWindow* parent, const GOGI_IMEData* data) {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    if (!processor || !data) return false;
    const quolt::String page = pageOf(*processor, processor->getInternetBrowser() ? "KEYBOARD_DIALOG" : "KEYBOARD_HBBTV_DIALOG");
    if (page.isEmpty()) return false;
    // One keyboard per window: a field focused while another's keyboard is open replaces it.
    for (const Item& item : std::vector<Item>(m_items))
        if (item.parent == parent && item.dialog->getDialogType() == DavedDialogWindow::DIALOG_KEYBOARD)
            destroyDialogWindow(item.dialog);
    DavedDialogWindow* dialog = new DavedKeyboardDialogWindow(page.charArray(), *data, parent);
    registerDialogWindow(dialog, parent);
    return show(dialog);
}

bool DavedDialogWindowManager::handleIMEUpdateEvent(GOGI_DavedWindow* parent, const GOGI_IMEData* data) {
    if (!data) return false;
    for (const Item& item : m_items)
        if (item.parent == parent && item.dialog->getDialogType() == DavedDialogWindow::DIALOG_KEYBOARD) {
            auto* keyboard = static_cast<DavedKeyboardDialogWindow*>(item.dialog);
            if (keyboard->getIMEId() == data->id) keyboard->updateInputRect(data->rect);
        }
    return true;
}

bool DavedDialogWindowManager::handleAskPermissionEvent(GOGI_DavedWindow* parent, const GOGI_AskPermission* data) {
    if (!data || data->kind != GOGI_PERMISSION_WEB_HANDLER) return false;
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    if (!processor) return false;
    const quolt::String page = pageOf(*processor, "ASK_PERMISSION_DIALOG");
    if (page.isEmpty()) return false;
    DavedDialogWindow* dialog = new DavedPermissionDialogWindow(page.charArray(), *data);
    registerQuestion(dialog, parent, data->userDatum);
    return show(dialog);
}

bool DavedDialogWindowManager::handleDownloadEvent(GOGI_DavedWindow* parent) {
    DavedDialogWindow* dialog = createCustomDialogWindow(parent, "DOWNLOAD_ERROR_DIALOG");
    return dialog && show(dialog);
}

DavedDialogWindow* DavedDialogWindowManager::createCustomDialogWindow(GOGI_DavedWindow* parent, const char* layoutFile,
                                                                     GOGI_DavedWindow* focusBack) {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    if (!processor || !layoutFile) return nullptr;
    const quolt::String page = pageOf(*processor, layoutFile);
    if (page.isEmpty()) return nullptr;
    DavedDialogWindow* dialog = new DavedDialogWindow(DavedDialogWindow::DIALOG_CUSTOM, page.charArray());
    if (registerDialogWindow(dialog, parent)) m_items.back().focusBack = focusBack;
    return dialog;
}

bool DavedDialogWindowManager::handleIMECancelEvent(GOGI_DavedWindow* parent, const GOGI_IMEData* data) {
    // Only the cancelled field's own keyboard: the blur of a field can come after the next
    // field's keyboard has replaced it.
    for (const Item& item : m_items)
        if (item.parent == parent && item.dialog->getDialogType() == DavedDialogWindow::DIALOG_KEYBOARD &&
            (!data || static_cast<DavedKeyboardDialogWindow*>(item.dialog)->getIMEId() == data->id))
            return destroyDialogWindow(item.dialog);
    return true;
}

bool DavedDialogWindowManager::handleDialogCancelledEvent(GOGI_DavedWindow* parent, const void* question) {
    // The dialog of the question that ended; its destruction is queued, so the next question
    // of the same window, ended in the same slice, must not find the same first dialog.
    // A question no dialog answers (answered already) closes nothing.
    for (const Item& item : m_items)
        if (item.parent == parent && (!question || item.question == question)) return destroyDialogWindow(item.dialog);
    return true;
}

bool DavedDialogWindowManager::registerQuestion(DavedDialogWindow* dialog, GOGI_DavedWindow* parent, const void* question) {
    if (!registerDialogWindow(dialog, parent)) return false;
    m_items.back().question = question;
    return true;
}

bool DavedDialogWindowManager::destroyDialogWindow(DavedDialogWindow* dialog) {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    if (!processor) return false;
    auto found = std::find_if(m_items.begin(), m_items.end(), [&](const Item& item) { return item.dialog == dialog; });
    if (found == m_items.end()) return true;  // gone already
    return processor->sendCommand(new DestroyDialogCommand(*processor, found->serial));
}

bool DavedDialogWindowManager::closeAllDialogs(GOGI_DavedWindow* parent) {
    for (const Item& item : std::vector<Item>(m_items))
        if (item.parent == parent) destroyDialogWindow(item.dialog);
    return true;
}

DavedDialogWindow* DavedDialogWindowManager::getDavedDialogWindow(long identifier) {
    for (const Item& item : m_items)
        if (item.dialog->getWindowIdentifier() == identifier) return item.dialog;
    return nullptr;
}

DavedDialogWindow* DavedDialogWindowManager::dialogOfWindow(const GOGI_DavedWindow* window) const {
    if (!window) return nullptr;
    for (const Item& item : m_items)
        if (item.dialog->getGogiWindow() == window) return item.dialog;
    return nullptr;
}

bool DavedDialogWindowManager::isRegistered(const DavedDialogWindow* dialog) const {
    return std::any_of(m_items.begin(), m_items.end(), [&](const Item& item) { return item.dialog == dialog; });
}

bool DavedDialogWindowManager::registerDialogWindow(DavedDialogWindow* dialog, GOGI_DavedWindow* parent) {
    if (!dialog || isRegistered(dialog)) return false;
    m_items.push_back(Item{dialog, parent});
    m_items.back().serial = m_nextSerial++;
    if (DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance()) processor->onDialogCountChanged(int(m_items.size()));
    return true;
}

bool DavedDialogWindowManager::unregisterDialogWindow(DavedDialogWindow* dialog) {
    auto found = std::find_if(m_items.begin(), m_items.end(), [&](const Item& item) { return item.dialog == dialog; });
    return found != m_items.end() && unregisterSerial(found->serial) != nullptr;
}

DavedDialogWindow* DavedDialogWindowManager::unregisterSerial(unsigned long serial) {
    auto found = std::find_if(m_items.begin(), m_items.end(), [&](const Item& item) { return item.serial == serial; });
    if (found == m_items.end()) return nullptr;
    DavedDialogWindow* dialog = found->dialog;
    GOGI_DavedWindow* parent = found->parent;
    GOGI_DavedWindow* focusBack = found->focusBack ? found->focusBack : parent;
    GOGI_DavedWindow* own = dialog->getGogiWindow();
    m_items.erase(found);
    // What opened over the dialog's own page (the keyboard of its field) goes with it: until its
    // destruction runs it belongs to the dialog's parent, and closed, it gives the focus where
    // the dialog would have.
    std::vector<DavedDialogWindow*> over;
    for (Item& item : m_items)
        if (own && item.parent == own) {
            item.parent = parent;
            if (!item.focusBack || item.focusBack == own) item.focusBack = focusBack;
            over.push_back(item.dialog);
        }
    // A page answers its dialog and closes it by two calls: the next dialog the page asked for
    // may already show by the time the first is closed, and keeps the focus, as does what opened
    // over that one meanwhile (the keyboard of its field): the newest dialog shown is on top.
    GOGI_DavedWindow* focus = focusBack;
    for (auto it = m_items.rbegin(); parent && it != m_items.rend(); ++it)
        if (it->dialog->getGogiWindow() && std::find(over.begin(), over.end(), it->dialog) == over.end()) {
            focus = it->dialog->getGogiWindow();
            break;
        }
    if (focus) op_set_focus(focus);
    for (DavedDialogWindow* going : over) destroyDialogWindow(going);
    trace_output(&s_tracer, 3, 1, 0, trace_string("dialog window %d closed (%u open)\n", dialog->getWindowIdentifier(), unsigned(m_items.size())));
    if (DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance()) processor->onDialogCountChanged(int(m_items.size()));
    return dialog;
}

void DavedDialogWindowManager::destroyAll() {
    std::vector<Item> items;
    items.swap(m_items);
    for (const Item& item : items) delete item.dialog;
}
