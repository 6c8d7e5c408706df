// AnyKalvixReplyConnection: where the remote test server's command processor sends its replies:
// texts (information lines, "ACK", "NACK: ...") and length-prefixed data blocks (a grabbed
// screen). Both may be called from any thread; each call's bytes leave whole.
#ifndef DIAGNOSTICS_ANYKALVIXREPLYCONNECTION_H
#define DIAGNOSTICS_ANYKALVIXREPLYCONNECTION_H

class UString;

class AnyKalvixReplyConnection {
public:
    // Sends the text's bytes.
    virtual void sendReply(const UString& text) = 0;
    // Sends the decimal length and a line feed, then the bytes; nothing for a zero length.
    // Always true.
    virtual bool sendData(const char* data, unsigned length) = 0;

protected:
    ~AnyKalvixReplyConnection() = default;
};

#endif
