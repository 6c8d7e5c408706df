#include "slx/acquisition/RCTClient.h"

#include "slx/acquisition/AnyControlTaskPoster.h"
#include "slx/acquisition/Crid.h"
#include "slx/acquisition/CridAuthority.h"
#include "slx/acquisition/NoRelatedContentMessage.h"
#include "slx/acquisition/RelatedContentMessage.h"
#include "slx/tables/RCTLinkInfo.h"
#include "slx/tables/RelatedContent.h"
#include "utilities/GrowableBuffer.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/rctclient", false);

}  // namespace

RCTClient::RCTClient()
    : m_controlTask(nullptr), m_onid(0), m_onidKnown(false), m_serviceId(0), m_serviceIdKnown(false), m_lastVersion(NO_VERSION) {}

bool RCTClient::Initialise(AnyControlTaskPoster& controlTask) {
    m_controlTask = &controlTask;
    return m_mutex.initialise();
}

void RCTClient::updateServiceId(unsigned serviceId) {
    ZidadMutexLock lock(m_mutex);
    m_serviceId = serviceId;
    m_serviceIdKnown = true;
}

void RCTClient::updateOnid(unsigned originalNetworkId) {
    ZidadMutexLock lock(m_mutex);
    m_onid = originalNetworkId;
    m_onidKnown = true;
}

void RCTClient::updateBadOnid() {
    ZidadMutexLock lock(m_mutex);
    m_onidKnown = false;
}

bool RCTClient::getOnid(unsigned& originalNetworkId) {
    ZidadMutexLock lock(m_mutex);
    if (m_onidKnown) originalNetworkId = m_onid;
    return m_onidKnown;
}

bool RCTClient::getServiceId(unsigned& serviceId) {
    ZidadMutexLock lock(m_mutex);
    if (m_serviceIdKnown) serviceId = m_serviceId;
    return m_serviceIdKnown;
}

bool RCTClient::post(AnyMessage* message) {
    if (m_controlTask->postMessage(message)) return true;
    delete message;
    return false;
}

bool RCTClient::uriHasScheme(const UString& uri) { return uri.find(UString("://")) >= 0; }

bool RCTClient::uriHasAuthority(const UString& uri) { return !uriHasScheme(uri) && !uri.empty() && uri.charArray()[0] != '/'; }

bool RCTClient::fixUri(UString& uri, int originalNetworkId, int serviceId) {
    if (uriHasScheme(uri)) return true;
    UString fixed;
    if (!uri.empty() && uri.charArray()[0] == '/') {
        UString authority;
        if (!CridAuthority::getAuthority(authority, static_cast<unsigned>(originalNetworkId), static_cast<unsigned>(serviceId))) {
            return false;
        }
        fixed = authority;
    }
    fixed.append(uri);
    uri = UString("crid://");
    uri.append(fixed);
    return true;
}

bool RCTClient::getIcon(unsigned char iconId, const CountedPointerOfRCT& rct, RCTIconInfo& info) {
    GrowableBuffer buffer;
    bool found = false;
    for (RCTSubtableConstIterator it = rct->begin(); it != rct->end() && !found; ++it) found = it.getIconInfo(iconId, buffer, info);
    if (!found) return false;
    quolt::String bytes(buffer.buffer(), buffer.size());
    if (!info.iconData.isNull()) {
        *info.iconData = bytes;
    } else {
        info.iconData = CountedPointerOfquolt_String(new (quolt::neverFail) quolt::String(bytes));
    }
    return true;
}

void RCTClient::update(const CountedPointerOfRCT& rct, unsigned version) {
    if (m_controlTask == nullptr || rct.isNull()) return;
    unsigned onid = 0, serviceId = 0;
    bool onidKnown, serviceIdKnown, newVersion = false;
    {
        ZidadMutexLock lock(m_mutex);
        if (version != m_lastVersion && version < FIRST_UNCOUNTED_VERSION) {
            m_lastVersion = version;
            newVersion = true;
        }
        onid = m_onid;
        onidKnown = m_onidKnown;
        serviceId = m_serviceId;
        serviceIdKnown = m_serviceIdKnown;
    }
    if (newVersion) post(new (quolt::neverFail) NoRelatedContentMessage());
    if (!onidKnown || !serviceIdKnown) return;
    const unsigned itemService = rct->ignoreServiceId() ? serviceId : rct->serviceId();
    bool posted = false;
    for (RCTSubtableConstIterator it = rct->begin(); it != rct->end(); ++it) {
        for (unsigned n = 0; n < it.linkCount(); ++n) {
            RCTLinkInfo link;
            if (!it.getLinkInfo(n, link)) continue;
            UString uri = link.mediaUri;
            if (uriHasAuthority(uri)) {
                UString prefixed("crid://");
                prefixed.append(uri);
                uri = prefixed;
            } else {
                fixUri(uri, static_cast<int>(onid), static_cast<int>(itemService));
            }
            if (!Crid(uri).valid()) continue;
            RelatedContent item(link.eventName, link.texts, link.termId == static_cast<int>(SERIES_TERM), uri, onid, itemService);
            if (link.iconId != 0) {
                RCTIconInfo info;
                if (getIcon(link.iconId, rct, info)) {
                    if (!info.iconData.isNull() && !info.iconData->empty()) {
                        item.icon(info);
                    } else if (link.defaultIconFlag) {
                        item.defaultIcon(info);
                    }
                } else if (link.defaultIconFlag) {
                    item.defaultIcon();
                }
            } else if (link.defaultIconFlag) {
                item.defaultIcon();
            }
            post(new (quolt::neverFail) RelatedContentMessage(item));
            posted = true;
        }
    }
    if (!newVersion && !posted) post(new (quolt::neverFail) NoRelatedContentMessage());
}
