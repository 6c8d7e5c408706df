// UpdatePMTHubClientMessage (0x800, private to a PMT hub's queue): a client asks to be given the
// cached PMTs again, of one programme or (0) of all.
#ifndef SLX_UPDATEPMTHUBCLIENTMESSAGE_H
#define SLX_UPDATEPMTHUBCLIENTMESSAGE_H

#include "utilities/AnyMessage.h"

class PMTClient;

class UpdatePMTHubClientMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x800;

    UpdatePMTHubClientMessage(PMTClient& client, unsigned program) : m_client(client), m_program(program) {}
    int type() const override { return MessageType; }
    PMTClient& client() const { return m_client; }
    unsigned program() const { return m_program; }

private:
    PMTClient& m_client;
    unsigned m_program;
};

#endif
