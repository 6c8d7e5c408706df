// AnyRemoteKeysBlockedListener: the booking system's remote-keys-blocked mark, raised when the
// remote control drops the repeat of a key that still waits to be handled.
#ifndef IVRA_ANYREMOTEKEYSBLOCKEDLISTENER_H
#define IVRA_ANYREMOTEKEYSBLOCKEDLISTENER_H

class AnyRemoteKeysBlockedListener {
public:
    virtual ~AnyRemoteKeysBlockedListener() {}
    // Called on the porting layer's key thread; must not block.
    virtual void remoteKeysBlocked() = 0;
};

#endif
