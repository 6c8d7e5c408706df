// DlnaIpSettingsRelay: the IP settings as the DLNA stack's interface managers hear them. The relay
// is the one listener of the receiver's IP settings publisher, registered and deregistered with
// no DLNA lock held; the managers register with the relay, under the stack's progress lock, as
// the kit opens and closes them. A change reaches them under the progress lock, taken after the
// publisher's own lock, so the two locks are always taken in that order.
#ifndef DLNA_DLNAIPSETTINGSRELAY_H
#define DLNA_DLNAIPSETTINGSRELAY_H

#include "ivra/AnyIPSettingsListener.h"
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IPParams.h"

#include <mutex>
#include <vector>

class DlnaEventManager;

class DlnaIpSettingsRelay : public AnyIPSettingsPublisher, public AnyIPSettingsListener {
public:
    // The progress lock the managers are called under (set before the relay hears anything).
    void setProgress(DlnaEventManager* progress) { m_progress = progress; }
    bool registerListener(AnyIPSettingsListener* listener) override;
    bool deregisterListener(AnyIPSettingsListener* listener) override;
    void ipSettingsUpdated(const IPParams& params) override;

private:
    DlnaEventManager* m_progress = nullptr;
    std::mutex m_lock;  // the listeners and the last settings
    std::vector<AnyIPSettingsListener*> m_listeners;
    IPParams m_last{};
    bool m_known = false;
};

#endif
