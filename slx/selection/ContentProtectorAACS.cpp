#include "slx/selection/ContentProtectorAACS.h"

#include "slx/selection/AACSContentProtection.h"

ContentProtectorAACS::ContentProtectorAACS(unsigned tuner) : m_tuner(tuner), m_anyEnabled(false) {}

bool ContentProtectorAACS::initialise() {
    ZAZ_AACSSet(m_tuner, nullptr);
    return true;
}

ContentProtectorHandle* ContentProtectorAACS::newClient() { return ContentProtector::newClient(); }

void ContentProtectorAACS::freeClient(ContentProtectorHandle* handle) {
    ContentProtector::freeClient(handle);
    update();
}

bool ContentProtectorAACS::setAACSprotection(ContentProtectorHandle* handle, const ZAZ_AACSSettings* settings) {
    if (findHandle(handle) == nullptr) return false;
    AACSContentProtection* protection = static_cast<AACSContentProtection*>(getProtection(handle));
    if (protection == nullptr) {
        protection = new AACSContentProtection();
        setProtection(handle, protection);
    }
    if (settings != nullptr) {
        protection->applySettings(settings);
    } else {
        protection->reset();
    }
    return update();
}

bool ContentProtectorAACS::update() {
    const AACSContentProtection* winner = nullptr;
    for (ContentProtectorHandle** it = begin(); it != end(); ++it) {
        const AACSContentProtection* protection = static_cast<const AACSContentProtection*>(getProtection(it));
        if (protection == nullptr || !protection->isEnabled()) continue;
        if (winner == nullptr || protection->stricterSettingsTo(*winner)) winner = protection;
    }
    m_anyEnabled = winner != nullptr;
    if (winner == nullptr) return ZAZ_AACSSet(m_tuner, nullptr) == 1;
    ZAZ_AACSSettings copy = winner->getSettings();
    return ZAZ_AACSSet(m_tuner, &copy) == 1;
}
