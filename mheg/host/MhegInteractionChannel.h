// MhegInteractionChannel: what every interaction-channel user of the MHEG engine shares: the
// HTTP layer's global state, one cookie and DNS store for all transfers (Curl::Share), the
// user-agent text and the clock certificates and cookies are judged by. Opened by engine start,
// closed when the engine ends; while it is closed there is no shared store and no transfer is
// made.
//
// The interaction channel's status comes from the host (DIRU_ICGetStatus: 0 usable, 1 not
// connected, 2 disabled); tests may put a source of their own in its place.
#ifndef MHEG_HOST_MHEGINTERACTIONCHANNEL_H
#define MHEG_HOST_MHEGINTERACTIONCHANNEL_H

#include "network/CurlAnyTimeSource.h"
#include "utilities/QuoltString.h"
#include "utilities/ZidadMutex.h"

#include <functional>
#include <string>

namespace Curl {
class AnyCertificateProvider;
class AnyHttpRedirectPermission;
class AnyURLAccessPermission;
class Cookie;
class EasyWrapper;
class Share;
}  // namespace Curl

// The host's UTC time; the PC's clock while the host knows no time yet (before the broadcast's
// first time table), so that certificates are not judged against 1970.
class MhegIcTimeSource : public Curl::AnyTimeSource {
public:
    time_t time() const override;
};

class MhegInteractionChannel {
public:
    enum { STATUS_USABLE = 0, STATUS_NOT_CONNECTED = 1, STATUS_DISABLED = 2 };
    // The engine's identifier (letters then three version digits).
    static const char* const kEngineIdentifier;

    static MhegInteractionChannel& instance();

    // Opens the HTTP layer and the shared store and installs the time source; the result is
    // whether the channel is open. Failures leave it closed.
    bool init();
    // False when it was not open. The shared store goes: every file system and program over it
    // must have gone before (the engine destroys its file systems first).
    bool close();
    bool isOpen();

    // "UK-MHEG/2 <receiver> <engine>", each identifier split before its last three bytes; built once.
    const quolt::String& userAgent();
    // The text for the identifiers given (one of 3 bytes or fewer gives an empty part).
    // The set-up every transfer of the channel shares: the access check on every URL (none
    // without one), redirects followed as the permission allows (none without one), the request
    // itself (prepare: after the handling is set, before the headers), the user agent and the
    // certificates HTTPS trusts (none without a provider).
    static bool prepareTransfer(Curl::EasyWrapper& easy, Curl::AnyURLAccessPermission* access, Curl::AnyHttpRedirectPermission* redirects,
                                Curl::AnyCertificateProvider* certificates, const std::function<bool()>& prepare);
    static std::string buildUserAgent(const std::string& receiverIdentifier, const std::string& engineIdentifier);
    static std::string splitIdentifier(const std::string& identifier);

    // The shared store, null while closed.
    Curl::Share* curlShare();
    bool clearCookies();
    bool addCookie(const Curl::Cookie& cookie);
    bool getCookie(Curl::Cookie* cookie);

    // The interaction channel's status (0 usable, 1 not connected, 2 disabled).
    static int status();
    // Replaces the host's status (null: the host's again).
    static void setStatusSource(int (*source)());

    static MhegIcTimeSource& timeSource();

private:
    MhegInteractionChannel() = default;
    MhegInteractionChannel(const MhegInteractionChannel&) = delete;
    MhegInteractionChannel& operator=(const MhegInteractionChannel&) = delete;
    ZidadMutex& lock();

    bool m_open = false;
    Curl::Share* m_share = nullptr;
    quolt::String m_userAgent;
    bool m_userAgentBuilt = false;
};

#endif
