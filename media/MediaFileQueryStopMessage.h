// Ends the media file reader's query (message 38), acknowledged to its observers when asked.
#ifndef MEDIA_MEDIAFILEQUERYSTOPMESSAGE_H
#define MEDIA_MEDIAFILEQUERYSTOPMESSAGE_H

#include "utilities/AnyMessage.h"

class MediaFileQueryStopMessage : public AnyMessage {
public:
    static constexpr int MessageType = 38;
    explicit MediaFileQueryStopMessage(bool acknowledge) : m_acknowledge(acknowledge) {}
    int type() const override { return MessageType; }
    bool isAcknowledgeRequested() const { return m_acknowledge; }

private:
    bool m_acknowledge;
};

#endif
