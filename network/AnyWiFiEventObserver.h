// AnyWiFiEventObserver: what a wireless driver tells about its interfaces: a link going up or
// down, a dongle unplugged or found, the outcome of an access-point scan, an authorisation and the
// steps of a WPS pairing. The IP settings monitor observes it for the links of its WiFi and WiFi
// Direct devices; the rest is for the wireless settings screens.
#ifndef NETWORK_ANYWIFIEVENTOBSERVER_H
#define NETWORK_ANYWIFIEVENTOBSERVER_H

#include <cstdint>

// Which wireless interface an event is about: 0 WiFi, 1 WiFi Direct.
typedef uint32_t WifiDeviceType;
enum : WifiDeviceType { WIFI_DEVICE = 0, WIFI_DIRECT_DEVICE = 1 };
// A link's state: 1 up, anything else down.
typedef uint32_t WiFiLinkStatus;
enum : WiFiLinkStatus { WIFI_LINK_DOWN = 0, WIFI_LINK_UP = 1 };

class AnyWiFiEventObserver {
public:
    virtual void linkStatusChangedEvent(WifiDeviceType type, WiFiLinkStatus status) = 0;
    virtual void authorizationFailed(WifiDeviceType type) = 0;
    virtual void scanApCompleted(WifiDeviceType type) = 0;
    virtual void dongleUnplugged() = 0;
    virtual void dongleDetected() = 0;
    virtual void wpsFailed(WifiDeviceType type) = 0;
    virtual void wpsTimeout(WifiDeviceType type) = 0;
    virtual void wpsSuccess(WifiDeviceType type) = 0;
    virtual void wpsShowPin(WifiDeviceType type) = 0;
    virtual void wpsEnterPin(WifiDeviceType type) = 0;
    virtual void wpsAskPbc(WifiDeviceType type) = 0;

protected:
    ~AnyWiFiEventObserver() = default;
};

#endif
