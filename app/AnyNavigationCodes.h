// AnyNavigationCodes: what the menus ask of the application's navigation: whether a navigation
// code (DialogNavigationCodes: 6 guide, 10 settings, 16 automatic search, ...) opens something in
// this build. The menus show an entry only when its code is handled. UI thread only.
#ifndef APP_ANYNAVIGATIONCODES_H
#define APP_ANYNAVIGATIONCODES_H

class AnyNavigationCodes {
public:
    virtual ~AnyNavigationCodes() {}
    virtual bool isNavigationCodeHandled(int code) const = 0;
};

#endif
