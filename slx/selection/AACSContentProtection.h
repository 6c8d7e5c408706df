// AACSContentProtection: one client's AACS settings, enabled or not.
#ifndef SLX_SELECTION_AACSCONTENTPROTECTION_H
#define SLX_SELECTION_AACSCONTENTPROTECTION_H

#include "porting/system/zaz_settings.h"
#include "slx/selection/AnyContentProtection.h"

class AACSContentProtection : public AnyContentProtection {
public:
    AACSContentProtection() : m_enabled(false), m_settings{{0, 0, 0, 0, 0, 0}} {}

    // Copies the six words and enables the record.
    void applySettings(const ZAZ_AACSSettings* settings) {
        if (settings != nullptr) m_settings = *settings;
        m_enabled = true;
    }
    const ZAZ_AACSSettings& getSettings() const { return m_settings; }
    void reset() { m_enabled = false; }
    bool isEnabled() const { return m_enabled; }
    // A greater first word is stricter.
    bool stricterSettingsTo(const AACSContentProtection& other) const { return m_settings.word[0] > other.m_settings.word[0]; }

private:
    bool m_enabled;
    ZAZ_AACSSettings m_settings;
};

#endif
