// The on-screen keyboard dialog: see DavedKeyboardDialogWindow.h.
#include "daved/DavedKeyboardDialogWindow.h"

#include "daved/DavedInternetBrowser.h"
#include "daved/DavedMessageProcessor.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("daved/operakeyboarddialogwindow", false);

// Asks for the existing processor so that a keyboard opened or closed late does not create a new
// one; null means there is no browser to move.
DavedInternetBrowser* openBrowser() {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    return processor ? processor->getInternetBrowser() : nullptr;
}

}  // namespace

// The request is copied whole, but its text pointers still lead to the caller's memory, so they
// are turned to this object's own copies. m_input shares m_text, which therefore has to live as
// long as the dialog.
DavedKeyboardDialogWindow::DavedKeyboardDialogWindow(const char* pageUrl, const GOGI_IMEData& request, GOGI_DavedWindow* parent)
    : DavedDialogWindow(DIALOG_KEYBOARD, pageUrl),
      m_request(request),
      m_text(copyString(request.text ? request.text : "")),
      m_format(copyString(request.format)),
      m_input(),
      m_movesPage(false) {
    m_request.text = m_text;
    m_request.format = m_format;
    m_input = {request.password ? INPUT_PASSWORD : INPUT_TEXT, "", m_text};
    // Only a field of the browser's page moves the page: the fields of the dialog pages over it
    // lie in windows of their own.
    DavedInternetBrowser* browser = openBrowser();
    // The test of parent matters: without it a null parent would equal a page window that is not
    // there.
    if (browser && parent && parent == browser->getWindow(DavedInternetBrowser::WINDOW_MAIN)) {
        m_movesPage = true;
        // From here on the rectangle is where the field shows after the page has moved, not where
        // the engine reported it.
        m_request.rect = browser->keyboardOpened(m_request.rect, this);
    }
}

// The browser is looked up again because it may have gone since the keyboard opened.
DavedKeyboardDialogWindow::~DavedKeyboardDialogWindow() {
    if (DavedInternetBrowser* browser = m_movesPage ? openBrowser() : nullptr) browser->keyboardClosed(this);
    delete[] m_text;
    delete[] m_format;
}

// OK without a text does nothing, and so does any other button.
void DavedKeyboardDialogWindow::sendResult(int button, const char* text1, const char*) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("answer %d for field %lu\n", button, (unsigned long)m_request.id));
    if (button == BUTTON_OK && text1)
        op_commit_ime(m_request.id, text1);
    else if (button == BUTTON_CANCEL)
        cancelTextEntry();
}

const DavedDialogInputInfo* DavedKeyboardDialogWindow::getInputInfo(int index) { return index == 0 ? &m_input : nullptr; }

bool DavedKeyboardDialogWindow::textEntered(const char* text) { return op_update_ime(m_request.id, text, 0, 0, 0) == 0; }

const GOGI_Rect* DavedKeyboardDialogWindow::getInputRect() { return &m_request.rect; }

// The null text ends the input without committing one.
bool DavedKeyboardDialogWindow::cancelTextEntry() { return op_commit_ime(m_request.id, nullptr) == 0; }
