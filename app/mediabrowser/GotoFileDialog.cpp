/*
 * Collects digit keys in m_digits, shows them, and ends the dialog with their value. init() enters
 * the key that opened the dialog and starts the time-out; onKeyPress() adds further digits and
 * starts it afresh. The time-out and the select key both end in finish(), while the leaving keys
 * end with LEFT and ignore what was entered. create() has to come before init() for the first
 * digit to appear in the number box.
 */
#include "app/mediabrowser/GotoFileDialog.h"

#include "app/AppKeys.h"
#include "app/DialogTextPlace.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>

namespace {
QuoltTracer s_tracer("app/mediabrowser/gotofiledialog", true);
}  // namespace

GotoFileDialog::GotoFileDialog(UIFramework& framework, SVGContext& context, ZAZ_keypressId firstKey)
    : SVGWidgetDialog(framework, context, LAYOUT), m_firstKey(firstKey), m_title(framework, context), m_number(framework, context), m_timer(framework, TIMER_ID) {}

GotoFileDialog::~GotoFileDialog() {}

bool GotoFileDialog::create() {
    // Read before the base call, which changes the answer: a repeated create() must not make the
    // text boxes twice.
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    DialogTextPlace::create(*this, m_title, "dialogTitle", 0, TITLE_STRING);
    DialogTextPlace::create(*this, m_number, "serviceNumber", 1, UString());
    return true;
}

void GotoFileDialog::init() {
    m_digits.clear();
    addDigit(m_firstKey);
    m_timer.start(targetHandle(), DIGIT_TIMEOUT_MS);
    traceDigits();
}

// Told once the digit's time-out runs: a held clock advanced after this line ends the entry.
void GotoFileDialog::traceDigits() const { trace_output(&s_tracer, 3, 1, 0, trace_string("digits %s\n", m_digits.c_str())); }

void GotoFileDialog::destroy() {
    m_timer.stop();
    m_number.destroy();
    m_title.destroy();
    SVGDialog::destroy();
}

// The result says whether the key is a digit, not whether it was stored. After "123" a further 4
// is dropped, yet the caller still restarts the time-out.
bool GotoFileDialog::addDigit(ZAZ_keypressId key) {
    int k = int(key);
    if (k < ZAZ_KEY_ZERO || k > ZAZ_KEY_ZERO + 9) return false;
    if (m_digits.size() < size_t(MAX_DIGITS)) m_digits.push_back(char('0' + (k - ZAZ_KEY_ZERO)));
    if (m_number.isCreated()) m_number.setText(UString(m_digits.c_str()));
    return true;
}

// Leading zeros vanish, so "007" gives 7. With at most three digits the value stays within 999 and
// atoi cannot overflow.
int GotoFileDialog::getEnteredNumber() const { return m_digits.empty() ? 0 : std::atoi(m_digits.c_str()); }

void GotoFileDialog::finish() {
    m_timer.stop();
    trace_output(&s_tracer, 3, 1, 0, trace_string("file number %d\n", getEnteredNumber()));
    endDialog(getEnteredNumber());
}

bool GotoFileDialog::handleMessage(const UIAnyMessage& message) {
    if (m_timer.fired(message)) {
        finish();
        return true;
    }
    return SVGDialog::handleMessage(message);
}

bool GotoFileDialog::onKeyPress(const UIKeyPressMessage& key) {
    if (addDigit(key.key())) {
        m_timer.start(targetHandle(), DIGIT_TIMEOUT_MS);
        traceDigits();
    } else if (key.key() == ZAZ_KEY_SELECT) {
        finish();
    } else if (key.key() == AppKeys::EXIT || key.key() == AppKeys::MENU) {
        m_timer.stop();
        endDialog(LEFT);
    } else if (key.key() == AppKeys::POWER) {
        m_timer.stop();
        endDialog(LEFT);
        m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    }
    return true;
}
