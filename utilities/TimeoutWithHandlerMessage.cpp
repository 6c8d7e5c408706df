#include "utilities/TimeoutWithHandlerMessage.h"

void TimeoutWithHandlerMessage::handle() {
    if (m_handler != nullptr) m_handler->timeout(id());
}
