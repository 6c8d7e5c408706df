// The browser dialog windows: see DavedDialogWindow.h.
#include "daved/DavedDialogWindow.h"

#include "daved/DavedMessageProcessor.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstring>

namespace {

// Window set-up and page loading are traced here; the answers go to the tracer of the dialog's own
// kind.
QuoltTracer s_tracer("daved/operadialogwindow", false);
QuoltTracer s_genericTracer("daved/operagenericdialogwindow", false);
QuoltTracer s_authenticationTracer("daved/operaauthenticationdialogwindow", false);
QuoltTracer s_permissionTracer("daved/operapermissiondialogwindow", false);

// The engine's background colour record for dialog pages: transparent white.
const unsigned char kBackgroundAlpha = 0, kBackgroundLevel = 255;

}  // namespace

char* DavedDialogWindow::copyString(const char* text) {
    if (!text) return nullptr;
    size_t length = std::strlen(text);
    // The parentheses zero the array, and that supplies the end mark, since memcpy copies the
    // characters without it. The caller frees the copy with delete[].
    char* copy = new char[length + 1]();
    std::memcpy(copy, text, length);
    return copy;
}

// No engine window is requested yet: until initializeWindow runs, getGogiWindow gives null and the
// identifier is 0.
DavedDialogWindow::DavedDialogWindow(DavedDialogType type, const char* pageUrl)
    : m_window(nullptr), m_identifier(0), m_pageUrl(copyString(pageUrl)), m_type(type) {}

// Runs after the derived destructors, so an unanswered question has been ended before its window
// goes. The window is hidden and loses focus while the dialog still holds it, then goes back to
// the processor it was requested from, provided that still exists.
DavedDialogWindow::~DavedDialogWindow() {
    if (m_window) {
        op_hide_window(m_window);
        op_lose_focus(m_window);
        DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
        if (processor) processor->releaseExternalGogiWindow(m_window);
    }
    delete[] m_pageUrl;
}

// These defaults serve a custom page, which has no engine question behind it: its result is
// dropped, and every input index gives null.
const char* DavedDialogWindow::getTitle() { return nullptr; }
const char* DavedDialogWindow::getMessage() { return nullptr; }
const char* DavedDialogWindow::getOrigin() { return nullptr; }
uint16_t DavedDialogWindow::getButtonMask() { return 0; }
void DavedDialogWindow::sendResult(int, const char*, const char*) {}
int DavedDialogWindow::getInputCount() { return 0; }
const DavedDialogInputInfo* DavedDialogWindow::getInputInfo(int) { return nullptr; }
DavedDialogWindow::DavedDialogType DavedDialogWindow::getDialogType() { return m_type; }

bool DavedDialogWindow::initializeWindow() {
    // A window already held is never set up again, so a second call cannot request another one.
    if (m_window) return true;
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    if (!processor) return false;
    m_window = processor->requestExternalGogiWindow();
    if (!m_window) return false;
    m_identifier = processor->getGogiDavedWindowIdentifier(m_window);
    // The chain stops at the first call that fails and leaves the later settings undone. The
    // window is kept all the same, and the destructor releases it.
    bool set = op_set_window_rect(m_window, 0, 0, processor->getPlaneWidth(), processor->getPlaneHeight()) == 0 &&
               op_set_rendering_mode(m_window, 6) == 0 && op_set_window_transparent(m_window, 1) == 0 &&
               op_set_default_background_color(m_window, kBackgroundAlpha, kBackgroundLevel, kBackgroundLevel,
                                               kBackgroundLevel) == 0 &&
               op_disable_global_history(m_window) == 0;
    if (!set) trace_output(&s_tracer, 1, 1, 0, trace_string("dialog window %d not set up\n", m_identifier));
    return set;
}

bool DavedDialogWindow::showDialog() {
    // The result is ignored on purpose of the next test: a window that was obtained but not fully
    // set up is still shown, and only a missing window or page address ends the call.
    initializeWindow();
    if (!m_window || !m_pageUrl) return false;
    // The three results are kept apart so that each call is made even when an earlier one failed;
    // joined directly with &&, a failed focus would leave the page unloaded.
    bool shown = op_show_window(m_window) == 0;
    bool focused = op_set_focus(m_window) == 0;
    bool opened = op_open_url(m_window, m_pageUrl) == 0;
    trace_output(&s_tracer, 3, 1, 0, trace_string("dialog window %d (type %d): %s\n", m_identifier, int(m_type), m_pageUrl));
    return shown && focused && opened;
}

DavedGenericDialogWindow::DavedGenericDialogWindow(const char* pageUrl, const GOGI_DialogData& request)
    : DavedDialogWindow(DIALOG_GENERIC, pageUrl),
      m_request(request),
      m_title(copyString(request.title)),
      m_message(copyString(request.message)),
      m_origin(copyString(request.origin)),
      m_text(copyString(request.text)),
      m_defaultText(request.kind == GOGI_DIALOG_JS_PROMPT ? copyString(request.defaultText) : nullptr),
      m_inputCount(0),
      m_inputs() {
    // The structure copy above took over the engine's pointers; these lines turn them to the
    // dialog's own strings, so the request stays readable however long the dialog is open.
    m_request.title = m_title;
    m_request.message = m_message;
    m_request.origin = m_origin;
    m_request.text = m_text;
    m_request.defaultText = m_defaultText;
    if (request.kind == GOGI_DIALOG_JS_PROMPT) {
        // The value points into m_defaultText, so it lives as long as the dialog; it is null when
        // the engine proposed no text.
        m_inputs[0] = {INPUT_TEXT, nullptr, m_defaultText};
        m_inputCount = 1;
    } else if (request.kind == 16) {  // a login the page synchronises
        m_inputs[0] = {INPUT_TEXT, "User Name", nullptr};
        m_inputs[1] = {INPUT_PASSWORD, "Password", nullptr};
        m_inputCount = 2;
    }
}

// A dialog that goes unanswered (its page closed it, the browser closed) ends the engine's
// question as Cancel, so that the page's script does not wait for ever.
DavedGenericDialogWindow::~DavedGenericDialogWindow() {
    // Within a destructor this call reaches this class's own sendResult, not that of a class
    // derived from it. It comes before the strings are freed, as the reply is still made from
    // m_request.
    if (!m_answered) sendResult(GOGI_BUTTON_CANCEL, nullptr, nullptr);
    delete[] m_title;
    delete[] m_message;
    delete[] m_origin;
    delete[] m_text;
    delete[] m_defaultText;
}

void DavedGenericDialogWindow::sendResult(int button, const char* text1, const char* text2) {
    trace_output(&s_genericTracer, 3, 1, 0, trace_string("answer %d\n", button));
    auto reply = reinterpret_cast<GOGI_DialogReply>(m_request.reply);
    // Marked before the reply is called, so the destructor sends no Cancel after an answer. No
    // member is used once the reply has returned.
    m_answered = true;
    if (reply) reply(m_request.userDatum, button, text1, text2);
}

const DavedDialogInputInfo* DavedGenericDialogWindow::getInputInfo(int index) {
    // The index must lie below m_inputCount, not the array size: a prompt has one input, so index
    // 1 gives null.
    return index >= 0 && index < m_inputCount ? &m_inputs[index] : nullptr;
}

DavedAuthenticationDialogWindow::DavedAuthenticationDialogWindow(const char* pageUrl, const GOGI_AuthenticationData& request)
    : DavedDialogWindow(DIALOG_AUTHENTICATION, pageUrl),
      m_request(request),
      m_title(),
      m_message(copyString(request.message)),
      m_origin(copyString(request.origin)),
      m_user(copyString(request.user ? request.user : "")),
      m_inputs() {
    // A title that is too long is cut to 249 characters and the end mark; a null host with port 80
    // gives ":80".
    std::snprintf(m_title, sizeof m_title, "%s:%d", request.host ? request.host : "", int(request.port));
    // The host was not copied, as the title already holds its text; clearing the pointer keeps the
    // engine's string from being used later.
    m_request.host = nullptr;
    m_request.message = m_message;
    m_request.origin = m_origin;
    m_request.user = m_user;
    m_inputs[0] = {INPUT_TEXT, "", m_user};
    // The literals need no freeing, unlike m_user, which the field above borrows and the
    // destructor deletes.
    m_inputs[1] = {INPUT_PASSWORD, "", ""};
}

DavedAuthenticationDialogWindow::~DavedAuthenticationDialogWindow() {
    if (!m_answered) sendResult(BUTTON_CANCEL, nullptr, nullptr);
    delete[] m_message;
    delete[] m_origin;
    delete[] m_user;
}

void DavedAuthenticationDialogWindow::sendResult(int button, const char* text1, const char* text2) {
    trace_output(&s_authenticationTracer, 3, 1, 0, trace_string("answer %d for %s\n", button, m_title));
    if (!m_request.reply) return;
    // Any other button sends nothing and leaves the question open, so the destructor can still end
    // it with Cancel. A Cancel also drops whatever was typed.
    if (button == BUTTON_OK || button == BUTTON_CANCEL) m_answered = true;
    if (button == BUTTON_OK)
        m_request.reply(m_request.userDatum, BUTTON_OK, text1, text2);
    else if (button == BUTTON_CANCEL)
        m_request.reply(m_request.userDatum, BUTTON_CANCEL, nullptr, nullptr);
}

const DavedDialogInputInfo* DavedAuthenticationDialogWindow::getInputInfo(int index) {
    return index >= 0 && index < 2 ? &m_inputs[index] : nullptr;
}

DavedPermissionDialogWindow::DavedPermissionDialogWindow(const char* pageUrl, const GOGI_AskPermission& request)
    : DavedDialogWindow(DIALOG_PERMISSION, pageUrl),
      m_request(request),
      m_message(copyString(request.message)),
      m_origin(copyString(request.origin)),
      m_text(copyString(request.text)) {
    // As in the other kinds, the copied request is pointed at the dialog's own strings, which the
    // destructor frees after any last answer.
    m_request.message = m_message;
    m_request.origin = m_origin;
    m_request.text = m_text;
}

DavedPermissionDialogWindow::~DavedPermissionDialogWindow() {
    // Closing the dialog without an answer therefore reaches the engine as a refusal, the 0 that
    // sendResult passes for Cancel.
    if (!m_answered) sendResult(BUTTON_CANCEL, nullptr, nullptr);
    delete[] m_message;
    delete[] m_origin;
    delete[] m_text;
}

// Unlike in the login dialog, every button counts as an answer: BUTTON_OK gives 1 and any other
// value 0. The first text is not used; the second is handed on.
void DavedPermissionDialogWindow::sendResult(int button, const char*, const char* text2) {
    trace_output(&s_permissionTracer, 3, 1, 0, trace_string("answer %d\n", button));
    m_answered = true;
    if (m_request.reply) m_request.reply(m_request.userDatum, button == BUTTON_OK ? 1 : 0, 2, text2);
}
