// IVRAInternetMonitorInterface: what clients ask of the internet monitor through the control
// facade (getInternetMonitorInterface): its current status and a check of the connection now (the
// result of that check comes back as an internet status event, InternetMonitorEventsPublisher,
// not as a return value); the addresses and user agent its checks use; and checks and queries
// that run at once on the caller's thread.
//
// The networking glue implements it over its internet monitor, each operation passed to the
// monitor's own; the control task hands out none while the networking glue is not part of the
// build.
#ifndef IVRA_IVRAINTERNETMONITORINTERFACE_H
#define IVRA_IVRAINTERNETMONITORINTERFACE_H

#include "ivra/InternetParams.h"
#include "utilities/QuoltString.h"

class IVRAInternetMonitorInterface {
public:
    virtual ~IVRAInternetMonitorInterface() {}
    // Asks the monitor to check the connection at once, with a speed test when speedTest is set;
    // returns without waiting for the check.
    virtual void forceUpdate(bool speedTest) = 0;
    // Copies the status of the last check.
    virtual void getCurrentStatus(InternetParams& out) const = 0;
    // The address and user agent of the speed test, or of the connection test, that the monitor's
    // own checks use from now on (one user agent serves both: the last call sets it); true.
    virtual bool setSpeedTestParams(const quolt::String& url, const quolt::String& userAgent) = 0;
    virtual bool setInternetConnectionTestParams(const quolt::String& url, const quolt::String& userAgent) = 0;
    // The defaults the monitor starts with.
    virtual void getDefaultUserAgent(quolt::String& out) const = 0;
    virtual void getDefaultSpeedTestUrl(quolt::String& out) const = 0;
    virtual void getDefaultConnectionTestUrl(quolt::String& out) const = 0;
    // At once, on the caller's thread: the network time offset, a connection test (true when the
    // page came), a speed test (kbit/s) and the interface's state.
    virtual int getNetworkTimeOffset() = 0;
    virtual bool checkInternetConnection(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const = 0;
    virtual int doSpeedTest(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const = 0;
    virtual bool isLinkUp() const = 0;
    virtual bool isIPSet() const = 0;
    virtual bool isInterfaceEnabled() const = 0;
};

#endif
