// BIOP_StreamMessage: a stream object read from a module: the first tap of program use
// (BIOP_PROGRAM_USE) names the stream's service by its association tag.
#ifndef DSMCC_SRC_BIOP_STREAMMESSAGE_H
#define DSMCC_SRC_BIOP_STREAMMESSAGE_H

#include "dsmcc_src/BIOP_Message_Header.h"

class DSMCC_Visitor;

class BIOP_StreamMessage : public Generic_Packet {
public:
    explicit BIOP_StreamMessage(AnyBiopHeaderContextParser* parser = nullptr) : m_header(parser) {}

    // Parses the message at bytes (length bytes there); succeeds whenever the header does. The
    // taps are read only as far as the body and the bytes go.
    virtual bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    bool IsProgramUse() const { return m_programUse; }
    unsigned GetProgramUseAssocTag() const { return m_programUseTag; }
    bool Accept(DSMCC_Visitor& visitor);
    const BIOP_Message_Header& header() const { return m_header; }

private:
    BIOP_Message_Header m_header;
    bool m_programUse = false;
    unsigned m_programUseTag = 0;
};

#endif
