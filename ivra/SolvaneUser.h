// SolvaneUser: the UI application as the set-top root sees it. The application (above this
// layer) implements it; the root starts it at the end of start-up, asks it to exit on shutdown
// and deletes it during termination.
#ifndef IVRA_SOLVANEUSER_H
#define IVRA_SOLVANEUSER_H

class AnyStandbyClient;
class IVRAControlInterface;
class PeskaSystemInitialiser;

class SolvaneUser {
public:
    // Starts the UI with the control facade; firstTime when the service list or the tuner
    // settings were lost; the system initialiser is null in this receiver.
    virtual void startApplication(IVRAControlInterface* control, bool firstTime, PeskaSystemInitialiser* initialiser) = 0;
    virtual void exitApplication() = 0;
    // Who to tell before and after hardware standby; may be null.
    virtual AnyStandbyClient* standbyClient() = 0;
    virtual ~SolvaneUser() {}
};

#endif
