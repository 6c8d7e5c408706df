// The external video status controller: the SCART call-back it registers reaches the listeners of
// its publisher; without a publisher the call-back does nothing.
#include "ivra/ExternalVideoStatusController.h"

#include <gtest/gtest.h>

namespace externalvideostatuscontrollertest {

namespace {

class Listener : public AnyExternalVideoStatusChangedListener {
public:
    void externalVideoStatusChanged(bool active, unsigned int aspect) override {
        ++calls;
        lastActive = active;
        lastAspect = aspect;
    }
    int calls = 0;
    bool lastActive = false;
    unsigned lastAspect = 0;
};

TEST(ExternalVideoStatusControllerTest, TheScartCallbackReachesTheListeners) {
    ExternalVideoStatusController controller;
    ASSERT_TRUE(controller.initialise());
    Listener listener;
    ASSERT_TRUE(controller.getStatusPublisher().registerListener(&listener));
    ExternalVideoStatusController::scartCallback(6, true, &controller);
    EXPECT_EQ(1, listener.calls);
    EXPECT_TRUE(listener.lastActive);
    EXPECT_EQ(6u, listener.lastAspect);
    ExternalVideoStatusController::scartCallback(0, false, &controller);
    EXPECT_FALSE(listener.lastActive);
    ExternalVideoStatusController::scartCallback(6, true, nullptr);
    EXPECT_EQ(2, listener.calls);
    controller.getStatusPublisher().deregisterListener(&listener);
}

}  // namespace

}  // namespace externalvideostatuscontrollertest
