/*
 * Keeps the latest holder of each group in that group's own listener; a change in either one makes
 * the shared glue choose again and pass the winner downstream.
 */
#include "slx/av/TopOsdClientGlue.h"

void TopOsdClientGlue::Listener::registerTopOSDClient(AnyResourceClient* client) {
    if (client == m_client) return;
    m_client = client;
    m_glue.stateChanged();
}

TopOsdClientGlue::TopOsdClientGlue() : m_top(*this), m_bottom(*this), m_downstream(nullptr), m_firstReport(true), m_lastReported(nullptr) {}

void TopOsdClientGlue::stateChanged() {
    if (m_downstream == nullptr) return;
    AnyResourceClient* candidate = m_top.client() != nullptr ? m_top.client() : m_bottom.client();
    // m_lastReported starts null, so without m_firstReport a null holder as the first report would
    // be dropped.
    if (!m_firstReport && candidate == m_lastReported) return;
    m_firstReport = false;
    m_lastReported = candidate;
    m_downstream->registerTopOSDClient(candidate);
}
