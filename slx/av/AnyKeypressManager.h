// AnyKeypressManager: the key manager as the remote control sees it: it offers a key to the key
// clients on its stack in order until one consumes it.
#ifndef SLX_AV_ANYKEYPRESSMANAGER_H
#define SLX_AV_ANYKEYPRESSMANAGER_H

#include "porting/system/zaz_keys.h"

class AnyKeypressManager {
public:
    virtual ~AnyKeypressManager() {}
    // Whether a client consumed the key. May block the caller while a client decides (the UI's
    // remote key press publisher waits for the UI thread).
    virtual bool handleKeypress(ZAZ_keypressId& key) = 0;
};

#endif
