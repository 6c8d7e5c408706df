// PleaseWaitDialog: the "Please wait..." message (string 719, a prompt without buttons) shown at
// once for as long as the object lives, without a modal loop and without a timer; destroying the
// object removes the message. UI thread only.
#ifndef APP_PLEASEWAITDIALOG_H
#define APP_PLEASEWAITDIALOG_H

#include "app/AutoMessagePrompt.h"

class PleaseWaitDialog {
public:
    enum : int { PLEASE_WAIT_STRING = 719, WIDTH = 160 };

    PleaseWaitDialog(UIFramework& framework, SVGContext& context);
    ~PleaseWaitDialog();
    PleaseWaitDialog(const PleaseWaitDialog&) = delete;
    PleaseWaitDialog& operator=(const PleaseWaitDialog&) = delete;

    AutoMessagePrompt& prompt() { return m_prompt; }

private:
    AutoMessagePrompt m_prompt;
};

#endif
