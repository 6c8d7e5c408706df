#include "diagnostics/KalvixerReplies.h"

#include "diagnostics/KalvixerInterface.h"
#include "diagnostics/KalvixerProtocol.h"
#include "utilities/UString.h"
#include "utilities/os/zidad_debug.h"

void KalvixerReplies::reply(const std::vector<Item>& items) {
    std::lock_guard<std::mutex> hold(KalvixerInterface::replyLock());
    m_protocol.startMessage();
    for (const Item& item : items) {
        if (item.isText) {
            m_protocol.catUStringToMessageBody(UString(item.text.data(), static_cast<unsigned>(item.text.size())));
        } else {
            m_protocol.catUIntToMessageBody(item.number);
        }
    }
    ZIDAD_DebugOut(m_protocol.endMessage(), 0);
}
