// UIAppInitParams: what the application's init gets on the UI thread: the start flag the
// middleware passed to startApplication (true when the service list or tuner settings were lost).
#ifndef UI_FRAMEWORK_SRC_UIAPPINITPARAMS_H
#define UI_FRAMEWORK_SRC_UIAPPINITPARAMS_H

struct UIAppInitParams {
    explicit UIAppInitParams(bool flag) : startFlag(flag) {}
    bool startFlag;
};

#endif
