// HbbBroadbandConnectionChecker: follows the internet monitor (the control API's internet-monitor
// events publisher) and tells the browser core whether the broadband connection works, through
// the call-back registered with HBB_DVB_RegisterInternetStatus. One instance, made by the first
// create() or registerCallback(); it listens while both the control interface and a call-back are
// known (the publisher then delivers the last known state at once). Events arrive on the
// monitor's publishing thread; the call-back runs there.
#ifndef HBB_SOLVANE_SRC_HBBBROADBANDCONNECTIONCHECKER_H
#define HBB_SOLVANE_SRC_HBBBROADBANDCONNECTIONCHECKER_H

#include "hbb_src/HbbDvbInterfaces.h"
#include "ivra/publishers/AnyInternetMonitorEventsListener.h"

#include <atomic>
#include <mutex>

class IVRAControlInterface;

class HbbBroadbandConnectionChecker : public AnyHbbBroadbandConnectionChecker,
                                      public AnyHbbInternetStatusRegistrar,
                                      public AnyInternetMonitorEventsListener {
public:
    static HbbBroadbandConnectionChecker* create(IVRAControlInterface* control);
    // Withdraws the instance from the publisher and deletes it.
    static void destroy();
    static HbbBroadbandConnectionChecker* instance();

    void registerCallback(HBB_InternetStatusCallback callback, void* userData) override;
    void deregisterCallback() override;
    void internetStatusUpdatedEvent(const InternetParams& params) override;
    bool isBroadbandOperational() override { return m_connected.load(); }
    void notifyBroadbandConnectionProblem() override {}

private:
    HbbBroadbandConnectionChecker() {}
    static HbbBroadbandConnectionChecker* makeInstance();
    void listenIfReady();  // with m_mutex held
    void stopListening();  // with m_mutex held

    std::mutex m_mutex;          // the control interface and the registration
    std::mutex m_callbackMutex;  // the call-back and its user data
    std::atomic<bool> m_connected{false};
    IVRAControlInterface* m_control = nullptr;
    HBB_InternetStatusCallback m_callback = nullptr;
    void* m_userData = nullptr;
    bool m_listening = false;
};

#endif
