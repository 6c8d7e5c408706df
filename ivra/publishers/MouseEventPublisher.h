// MouseEventPublisher: mouse reports for the UI. The set-top root creates it; the control task's
// mouse observer passes the mouse controller's events on, on the reporting thread. Both lists
// share one mutex, so no two notifications of this publisher overlap.
#ifndef IVRA_PUBLISHERS_MOUSEEVENTPUBLISHER_H
#define IVRA_PUBLISHERS_MOUSEEVENTPUBLISHER_H

#include "ivra/publishers/AnyMouseEventPublisher.h"

#include <memory>

class MouseEventPublisher : public AnyMouseEventPublisher {
public:
    MouseEventPublisher();
    ~MouseEventPublisher() override;

    bool registerListener(AnyMouseEventListener* listener) override;
    bool registerDeviceEventListener(AnyMouseDeviceEventListener* listener) override;
    bool deregisterListener(AnyMouseEventListener* listener) override;
    bool deregisterDeviceEventListener(AnyMouseDeviceEventListener* listener) override;
    void usbMouseDetected() override;
    void usbMouseUnplugged() override;
    void mouseEvent(ZAZ_MouseEventData event) override;

private:
    MouseEventPublisher(const MouseEventPublisher&) = delete;
    MouseEventPublisher& operator=(const MouseEventPublisher&) = delete;

    struct MouseEventPublisherImpl;
    std::unique_ptr<MouseEventPublisherImpl> m_impl;
};

#endif
