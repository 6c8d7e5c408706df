// RestrictedViewMemberRule: the services that can be watched without retuning: those on the
// transport stream some tuner receives now.
#ifndef APP_SERVICELISTVIEWS_RESTRICTEDVIEWMEMBERRULE_H
#define APP_SERVICELISTVIEWS_RESTRICTEDVIEWMEMBERRULE_H

#include "app/servicelistviews/ViewMemberRule.h"

class AnyTunerManager;

class RestrictedViewMemberRule : public ViewMemberRule {
public:
    explicit RestrictedViewMemberRule(AnyTunerManager& tuners) : m_tuners(tuners) {}
    virtual ~RestrictedViewMemberRule() {}

    bool isServiceInView(int service, int handle, ServiceType type) override;

private:
    AnyTunerManager& m_tuners;
};

#endif
