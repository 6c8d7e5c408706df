#include "slx/selection/ContentProtector.h"

#include <algorithm>

ContentProtector::ContentProtector() {}

ContentProtector::~ContentProtector() {
    for (ContentProtectorHandle* handle : m_handles) delete handle;
}

bool ContentProtector::initialise() { return true; }

ContentProtectorHandle* ContentProtector::newClient() {
    ContentProtectorHandle* handle = new ContentProtectorHandle();
    m_handles.push_back(handle);
    return handle;
}

void ContentProtector::freeClient(ContentProtectorHandle* handle) {
    ContentProtectorHandle** position = findHandle(handle);
    if (position == nullptr) return;
    m_handles.erase(m_handles.begin() + (position - m_handles.data()));
    delete handle;
}

ContentProtectorHandle** ContentProtector::findHandle(ContentProtectorHandle* handle) {
    if (handle == nullptr) return nullptr;
    auto it = std::find(m_handles.begin(), m_handles.end(), handle);
    return it == m_handles.end() ? nullptr : &*it;
}

ContentProtectorHandle** ContentProtector::begin() { return m_handles.data(); }

ContentProtectorHandle** ContentProtector::end() { return m_handles.data() + m_handles.size(); }

AnyContentProtection* ContentProtector::getProtection(ContentProtectorHandle** position) {
    if (position == nullptr || *position == nullptr) return nullptr;
    return (*position)->protection;
}

AnyContentProtection* ContentProtector::getProtection(ContentProtectorHandle* handle) { return getProtection(findHandle(handle)); }

void ContentProtector::setProtection(ContentProtectorHandle* handle, AnyContentProtection* protection) {
    ContentProtectorHandle** position = findHandle(handle);
    if (position == nullptr) {
        delete protection;
        return;
    }
    if ((*position)->protection != protection) delete (*position)->protection;
    (*position)->protection = protection;
}
