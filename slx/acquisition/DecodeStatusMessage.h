// DecodeStatusMessage: a decoder event the service supervisor posts to its own queue
// (message 28): which decoder (0 audio, 1 video) and its status (1 started, 2 error,
// 3 restarted, 4 stopped).
#ifndef SLX_DECODESTATUSMESSAGE_H
#define SLX_DECODESTATUSMESSAGE_H

#include "utilities/AnyMessage.h"

enum DecodeStatus { DECODE_NOT_REPORTED = 0, DECODE_STARTED = 1, DECODE_ERROR = 2, DECODE_RESTARTED = 3, DECODE_STOPPED = 4 };

class DecodeStatusMessage : public AnyMessage {
public:
    enum { TYPE = 28 };
    enum Decoder { AUDIO = 0, VIDEO = 1 };

    DecodeStatusMessage(Decoder decoder, DecodeStatus status) : m_decoder(decoder), m_status(status) {}

    int type() const override { return TYPE; }
    Decoder decoder() const { return m_decoder; }
    DecodeStatus status() const { return m_status; }

private:
    Decoder m_decoder;
    DecodeStatus m_status;
};

#endif
