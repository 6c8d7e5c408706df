// ZazMouseIF: the porting layer's mouse for the middleware. initialise starts the porting
// layer's mouse hot-plug support; registerEventHandler installs a listener as the porting
// layer's one mouse handler, whose events then arrive on the porting layer's thread.
//
// The porting layer of this product has no hot-plug service (its start answers 0), so on the
// box the mouse path stays down; the hot-plug start is a constructor argument so that a test can
// take the path over the porting layer's real handler registration and events.
#ifndef IVRA_ZAZMOUSEIF_H
#define IVRA_ZAZMOUSEIF_H

#include "ivra/AnyZazMouseIF.h"
#include "porting/system/zaz_mouse.h"
#include "utilities/ZidadMutex.h"

#include <memory>

class ZazMouseIF : public AnyZazMouseIF {
public:
    // Starts hot-plug support in mode: 1 on success, with a value handed back in *value.
    typedef int (*HotplugStart)(unsigned int mode, unsigned int* value);

    ZazMouseIF();
    explicit ZazMouseIF(HotplugStart hotplugStart);
    ~ZazMouseIF() override;

    // Initialises the mutex, then starts hot-plug support: true only when it answers 1; the
    // value it handed back is kept (0 on failure).
    bool initialise(unsigned int mode) override;
    bool registerEventHandler(const AnyZazMouseEventListener* listener) override;
    bool deregisterEventHandler(const AnyZazMouseEventListener* listener) override;

    // The hot-plug value kept by initialise.
    unsigned int hotplugValue() const;

    // The porting layer's mouse call-back; data is the listener.
    static void mouseEventsCallback(void* data, ZAZ_MouseEventData message);

private:
    ZazMouseIF(const ZazMouseIF&) = delete;
    ZazMouseIF& operator=(const ZazMouseIF&) = delete;

    struct Private;
    std::unique_ptr<Private> m_private;
};

#endif
