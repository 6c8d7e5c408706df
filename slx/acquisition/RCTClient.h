// RCTClient: the control task's client of the RCT hub of the tuner that carries the primary
// service. For every new complete table it builds one RelatedContent per link of a programme or
// series with a valid CRID (repaired where the link leaves the scheme or the authority out) and
// the icon the link asks for, and posts each to the control task (RelatedContentMessage); a new
// table version first posts a NoRelatedContentMessage, so the control task drops what it has.
#ifndef SLX_RCTCLIENT_H
#define SLX_RCTCLIENT_H

#include "slx/acquisition/AnyRCTClient.h"
#include "slx/tables/RCTIconInfo.h"
#include "utilities/UString.h"
#include "utilities/ZidadMutex.h"

class AnyControlTaskPoster;
class AnyMessage;

class RCTClient : public AnyRCTClient {
public:
    enum : unsigned { NO_VERSION = 0xFFFF, FIRST_UNCOUNTED_VERSION = 15, SERIES_TERM = 5 };

    RCTClient();
    // Keeps the control task; false when the lock cannot be made.
    bool Initialise(AnyControlTaskPoster& controlTask);

    void update(const CountedPointerOfRCT& rct, unsigned version) override;
    void updateServiceId(unsigned serviceId) override;
    void updateOnid(unsigned originalNetworkId) override;
    void updateBadOnid() override;
    void valid(const CountedPointerOfRCT&) override {}

    bool getOnid(unsigned& originalNetworkId);
    bool getServiceId(unsigned& serviceId);

    // The bytes and description of the table's icon; false when no entry has it complete.
    static bool getIcon(unsigned char iconId, const CountedPointerOfRCT& rct, RCTIconInfo& info);
    static bool uriHasScheme(const UString& uri);
    static bool uriHasAuthority(const UString& uri);
    // Puts "crid://" (and, for a path alone, the service's authority) in front of a URI without
    // a scheme; false, URI unchanged, when the service has no authority.
    static bool fixUri(UString& uri, int originalNetworkId, int serviceId);

private:
    bool post(AnyMessage* message);

    AnyControlTaskPoster* m_controlTask;
    ZidadMutex m_mutex;  // guards the four values below
    unsigned m_onid;
    bool m_onidKnown;
    unsigned m_serviceId;
    bool m_serviceIdKnown;
    unsigned m_lastVersion;
};

#endif
