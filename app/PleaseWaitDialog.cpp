#include "app/PleaseWaitDialog.h"

PleaseWaitDialog::PleaseWaitDialog(UIFramework& framework, SVGContext& context)
    : m_prompt(framework, context, PLEASE_WAIT_STRING, AutoMessagePrompt::TIMED_MESSAGE, nullptr) {
    // The width asked for is below the prompt's minimum, which then holds.
    m_prompt.setWidth(WIDTH);
    m_prompt.create();
}

PleaseWaitDialog::~PleaseWaitDialog() { m_prompt.destroy(); }
