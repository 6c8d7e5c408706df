/*
 * Passes a raw text packet on as a decoded one without copying the text. The result points into
 * the raw packet's body, so that packet must stay alive until the text has been used.
 */
#include "media/framework/TextualSubtitleDecoder.h"

#include "media/framework/TextSubtitlePacket.h"

namespace Media {

bool TextualSubtitleDecoder::canDecode(AnyRawPacket* packet) {
    return packet != nullptr && packet->container() == CONTAINER_NONE && packet->codec() == CODEC_TEXT_SUBTITLE;
}

AnyDecodedPacket* TextualSubtitleDecoder::decodePacket(AnyRawPacket* packet) {
    if (packet == nullptr) return nullptr;
    DecodedSubtitlePacket::Details& details = m_decoded.details();
    details.text = packet->body();
    details.length = packet->size();
    details.presentationTime = packet->presentationTime();
    // decodeTime carries the end time here: a text from 1500 to 4000 gets a duration of 2500.
    details.duration = packet->decodeTime() - packet->presentationTime();
    return &m_decoded;
}

bool TextualSubtitleDecoder::getThreadDetails(ThreadDetails& details) {
    details.priority = PRIORITY;
    details.packetQueueBytes = QUEUE_BYTES;
    details.stackSize = STACK_SIZE;
    return true;
}

}  // namespace Media
