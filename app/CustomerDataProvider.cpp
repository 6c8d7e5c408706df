#include "app/CustomerDataProvider.h"

#include "app/UserPreferences.h"
#include "app/servicelistviews/CustomerIdHandler.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {
QuoltTracer s_tracer("app/portalapp", false);
}

CustomerDataProvider::CustomerDataProvider(UIFramework& framework, UserPreferences& preferences)
    : m_changer([&framework]() -> IVRAIPSettingsChangerInterface* {
          IVRAControlInterface* control = framework.uiControlInterface();
          return control ? control->getIPSettingsChanger() : nullptr;
      }),
      m_preferences(preferences),
      m_values(nullptr) {
    m_kept.emplace_back(new Values);
    m_values.store(m_kept.back().get());
}

CustomerDataProvider::CustomerDataProvider(IVRAIPSettingsChangerInterface* changer, UserPreferences& preferences)
    : m_changer([changer] { return changer; }), m_preferences(preferences), m_values(nullptr) {
    m_kept.emplace_back(new Values);
    m_values.store(m_kept.back().get());
}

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
    std::unique_ptr<Values> values(new Values);
    UString portalUserAgent = entry.portalUserAgent;
    UString iPlayerUserAgent = entry.iPlayerUserAgent;
    portalUserAgent.replace("{MAC_ADDR}", mac.charArray());
    iPlayerUserAgent.replace("{MAC_ADDR}", mac.charArray());
    values->portal = entry.portal;
    values->certificate = entry.certificate;
    values->portalUserAgent = portalUserAgent.charArray();
    values->iPlayerUserAgent = iPlayerUserAgent.charArray();
    auto same = [](const char* a, const char* b) { return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0; };
    std::lock_guard<std::mutex> lock(m_loadMutex);
    const Values& now = *m_values.load();
    if (same(now.portal.charArray(), values->portal.charArray()) && same(now.certificate.charArray(), values->certificate.charArray()) &&
        same(now.portalUserAgent.charArray(), values->portalUserAgent.charArray()) &&
        same(now.iPlayerUserAgent.charArray(), values->iPlayerUserAgent.charArray()))
        return true;
    m_kept.push_back(std::move(values));
    m_values.store(m_kept.back().get());
    trace_output(&s_tracer, 3, 1, 0, trace_string("customer %u loaded\n", id));
    return true;
}

const UString& CustomerDataProvider::getPortalAddress() {
    load();
    return m_values.load()->portal;
}

// Asked for each page the browser opens: nothing is written (the agents carry the box's MAC).
const quolt::String& CustomerDataProvider::getPortalUserAgent() { return m_values.load()->portalUserAgent; }

const quolt::String& CustomerDataProvider::getIPlayerUserAgent() { return m_values.load()->iPlayerUserAgent; }
