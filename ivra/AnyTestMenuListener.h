// AnyTestMenuListener: what the hidden test menu tells the one who opened it: the porting layer's
// menu asks its dialog to redraw, hide, show, press OK, start a timer or move the cursor. Called
// on whichever thread changes the menu; the listener posts to its own thread and returns.
#ifndef IVRA_ANYTESTMENULISTENER_H
#define IVRA_ANYTESTMENULISTENER_H

#include "porting/system/zaz_test_menu.h"

class AnyTestMenuListener {
public:
    virtual ~AnyTestMenuListener() {}
    virtual void menuExecuteAction(ZAZ_TestMenuAction action, const ZAZ_TestMenuActionData* data) = 0;
};

#endif
