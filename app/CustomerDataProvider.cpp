#include "app/CustomerDataProvider.h"

#include "app/UserPreferences.h"
#include "app/servicelistviews/CustomerIdHandler.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {
QuoltTracer s_tracer("app/portalapp", false);
}

CustomerDataProvider::CustomerDataProvider(UIFramework& framework, UserPreferences& preferences)
    : m_changer([&framework]() -> IVRAIPSettingsChangerInterface* {
          IVRAControlInterface* control = framework.uiControlInterface();
          return control ? control->getIPSettingsChanger() : nullptr;
      }),
      m_preferences(preferences) {}

CustomerDataProvider::CustomerDataProvider(IVRAIPSettingsChangerInterface* changer, UserPreferences& preferences)
    : m_changer([changer] { return changer; }), m_preferences(preferences) {}

CustomerDataProvider::~CustomerDataProvider() {
    if (&getCustomerDataProvider() == this) setCustomerDataProvider(nullptr);
}

bool CustomerDataProvider::init() {
    if (!load()) return false;
    setCustomerDataProvider(this);
    return true;
}

bool CustomerDataProvider::load() {
    unsigned id = 0;
    if (!m_preferences.getCustomerId(id)) return false;
    CustomerConfigurationEntry entry;
    if (!CustomerIdHandler().findCustomerFromId(id, entry)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("customer %u: not in the customer table\n", id));
        return false;
    }
    IVRAIPSettingsChangerInterface* changer = m_changer();
    quolt::String mac;
    if (!changer || !changer->getMACAddress(0, mac)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("customer %u: no MAC address\n", id));
        return false;
    }
    UString portalUserAgent = entry.portalUserAgent;
    UString iPlayerUserAgent = entry.iPlayerUserAgent;
    portalUserAgent.replace("{MAC_ADDR}", mac.charArray());
    iPlayerUserAgent.replace("{MAC_ADDR}", mac.charArray());
    m_portal = entry.portal;
    m_certificate = entry.certificate;
    m_portalUserAgent = portalUserAgent.charArray();
    m_iPlayerUserAgent = iPlayerUserAgent.charArray();
    trace_output(&s_tracer, 3, 1, 0, trace_string("customer %u loaded\n", id));
    return true;
}

const UString& CustomerDataProvider::getPortalAddress() {
    load();
    return m_portal;
}

const quolt::String& CustomerDataProvider::getPortalUserAgent() {
    std::printf("getPortalUserAgent: %s \n", m_portalUserAgent.charArray());
    return m_portalUserAgent;
}

const quolt::String& CustomerDataProvider::getIPlayerUserAgent() {
    std::printf("getIPlayerUserAgent: %s \n", m_iPlayerUserAgent.charArray());
    return m_iPlayerUserAgent;
}
