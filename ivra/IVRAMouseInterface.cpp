/*
 * Passes observers on to the mouse controller and returns its answer from attach().
 */
#include "ivra/IVRAMouseInterface.h"

#include "ivra/MouseController.h"

bool IVRAMouseInterface::attach(AnyMouseEventObserver& observer) { return m_controller.attach(observer); }

void IVRAMouseInterface::detach(AnyMouseEventObserver& observer) { m_controller.detach(observer); }
