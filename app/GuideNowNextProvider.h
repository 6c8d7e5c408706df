// GuideNowNextProvider: the present and following events of a service as the control interface's
// guide gives them, for the screens that take the narrow now/next face (the channel banner).
#ifndef APP_GUIDENOWNEXTPROVIDER_H
#define APP_GUIDENOWNEXTPROVIDER_H

#include "ivra/IVRAControlInterface.h"
#include "slx/guide/AnyNowNextDataProvider.h"

class GuideNowNextProvider : public AnyNowNextDataProvider {
public:
    explicit GuideNowNextProvider(IVRAControlInterface& control) : m_control(control) {}
    bool queryNowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) override {
        return m_control.queryNowNext(serviceHandle, present, following);
    }

private:
    IVRAControlInterface& m_control;
};

#endif
