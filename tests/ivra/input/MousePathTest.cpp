// The mouse path: the porting layer's mouse events through ZazMouseIF and the mouse controller
// onto the "MouseMonitor" thread, to the control task's mouse observer and on to the listeners of
// the mouse event publisher.
#include "ivra/AnyMouseEventObserver.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/MouseController.h"
#include "ivra/ZazMouseIF.h"
#include "ivra/publishers/AnyMouseDeviceEventListener.h"
#include "ivra/publishers/AnyMouseEventListener.h"
#include "ivra/publishers/MouseEventPublisher.h"
#include "porting/system/zaz_virtual_remote.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "utilities/CallbackMonitor.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

class MouseLog : public AnyMouseEventListener, public AnyMouseDeviceEventListener {
public:
    void mouseEvent(ZAZ_MouseEventData event) override {
        add("event " + std::to_string(event.type) + " " + std::to_string(event.data[0]) + " " + std::to_string(event.data[4]));
    }
    void usbMouseDetected() override { add("detected"); }
    void usbMouseUnplugged() override { add("unplugged"); }
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    void add(const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class NullObserver : public AnyMouseEventObserver {
public:
    void usbMouseDetected() override {}
    void usbMouseUnplugged() override {}
    void mouseEvent(ZAZ_MouseEventData) override {}
};

int hotplugAnswering1(unsigned int mode, unsigned int* value) {
    *value = 40 + mode;
    return 1;
}

TEST(MousePath, ThePortingLayersEventsReachTheMousePublishersListeners) {
    CallbackMonitor monitor;
    ASSERT_TRUE(monitor.initialise("MouseMonitor", 16, 8192, 1));
    ZazMouseIF mouse(hotplugAnswering1);
    MouseController controller(&mouse, monitor);
    ASSERT_TRUE(controller.initialise(0));
    EXPECT_EQ(40u, mouse.hotplugValue());
    // The porting layer keeps one handler: the controller's.
    EXPECT_EQ(0, ZAZ_MouseRegisterEventHandler(&ZazMouseIF::mouseEventsCallback, nullptr));
    ASSERT_TRUE(monitor.run());

    MouseEventPublisher publisher;
    MouseLog log;
    ASSERT_TRUE(publisher.registerListener(&log));
    ASSERT_TRUE(publisher.registerDeviceEventListener(&log));
    TestTuner tuner(0);
    TestSetTop setTop({&tuner});
    ControlTaskCollaborators collaborators;
    collaborators.mousePublisher = &publisher;
    collaborators.mouseController = &controller;
    {
        IVRAControlTask task(setTop, collaborators);
        ASSERT_TRUE(task.initialise());

        ZAZ_MouseStatusChange("add");
        ZAZ_MouseEventData move = {2, {5, 6, 7, 8, 9}};
        controller.mouseEventHandler(move);
        ZAZ_MouseEventData other = {3, {1, 1, 1, 1, 1}};
        controller.mouseEventHandler(other);  // no such kind: not passed on
        ZAZ_MouseStatusChange("remove");
        ASSERT_TRUE(eventually([&] { return log.lines().size() == 3; }));
        EXPECT_EQ((std::vector<std::string>{"detected", "event 2 5 9", "unplugged"}), log.lines());

        // The task holds one of the two observer slots: one more fits, a third is refused.
        NullObserver second, third;
        EXPECT_TRUE(controller.attach(second));
        EXPECT_FALSE(controller.attach(third));
        controller.detach(second);
        EXPECT_TRUE(controller.attach(third));
        controller.detach(third);
    }
    // The task detached itself as it went.
    ZAZ_MouseStatusChange("add");
    NullObserver a, b;
    EXPECT_TRUE(controller.attach(a));
    EXPECT_TRUE(controller.attach(b));
    monitor.stop();
    EXPECT_EQ(3u, log.lines().size());
}

TEST(MousePath, WithoutTheHotplugServiceNoHandlerIsInstalled) {
    CallbackMonitor monitor;
    ASSERT_TRUE(monitor.initialise("MouseMonitor", 16, 8192, 1));
    ZazMouseIF mouse;  // the porting layer's own hot-plug start, which this product answers 0
    MouseController controller(&mouse, monitor);
    EXPECT_FALSE(controller.initialise(0));
    EXPECT_FALSE(controller.isInitialised());
    EXPECT_EQ(0u, mouse.hotplugValue());
    // The porting layer's one handler is still free.
    ZAZ_MouseEventHandler other = [](void*, ZAZ_MouseEventData) {};
    ASSERT_EQ(1, ZAZ_MouseRegisterEventHandler(other, nullptr));
    EXPECT_EQ(1, ZAZ_MouseDeregisterEventHandler(other, nullptr));
}

}  // namespace
