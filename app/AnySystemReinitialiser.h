// AnySystemReinitialiser: the application's reset to first-time installation (persistent storage
// and the hidden-menu configuration cleared, reminders removed, a system reset asked of the
// control interface). Called on the UI thread after the viewer agreed.
#ifndef APP_ANYSYSTEMREINITIALISER_H
#define APP_ANYSYSTEMREINITIALISER_H

class AnySystemReinitialiser {
public:
    virtual ~AnySystemReinitialiser() {}
    virtual void reinitialiseSystem() = 0;
};

#endif
