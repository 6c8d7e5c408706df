// The records of the UI resource table that the application defines and the framework only
// passes through, with the fields the framework reads; and the system environment record, whose
// styles the basic controls copy as their defaults.
#ifndef UI_FRAMEWORK_SRC_UIRESOURCERECORDS_H
#define UI_FRAMEWORK_SRC_UIRESOURCERECORDS_H

#include "ui_framework_src/UIScrollBarStyle.h"
#include "ui_framework_src/UITextBoxStyle.h"
#include "ui_framework_src/UIVideoStyle.h"

struct UIStringResource {
    int id = 0;
    int stringId = 0;
};

struct UIMenuResource {
    int id = 0;
    int titleStringId = 0;
};

struct UIDialogResource {
    int id = 0;
    int titleStringId = 0;
};

struct UIIFrameResource {
    int id = 0;
    const unsigned char* data = nullptr;
    unsigned int length = 0;
};

struct UISystemEnvironmentResource {
    UIScrollBarStyle scrollBarStyle;
    UITextBoxStyle textBoxStyle;
    UIVideoStyle videoStyle;
};

#endif
