// IVRAMouseInterface: the control task's way to the mouse controller; both operations forward.
#ifndef IVRA_IVRAMOUSEINTERFACE_H
#define IVRA_IVRAMOUSEINTERFACE_H

#include "ivra/AnyMouseInterface.h"

class MouseController;

class IVRAMouseInterface : public AnyMouseInterface {
public:
    explicit IVRAMouseInterface(MouseController& controller) : m_controller(controller) {}

    bool attach(AnyMouseEventObserver& observer) override;
    void detach(AnyMouseEventObserver& observer) override;

private:
    MouseController& m_controller;
};

#endif
