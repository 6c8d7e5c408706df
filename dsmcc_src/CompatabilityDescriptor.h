// CompatabilityDescriptor: the compatibility descriptor of DSM-CC download messages. Read for its
// length only, or matched against the receiver: hardware descriptors form groups, a matching
// software descriptor after a matching group (or with no hardware descriptor at all) matches the
// whole descriptor, and a descriptor type other than pad, hardware and software rejects it.
// The host decides whether each OUI, model and version applies.
#ifndef DSMCC_SRC_COMPATABILITYDESCRIPTOR_H
#define DSMCC_SRC_COMPATABILITYDESCRIPTOR_H

#include "dsmcc_src/Generic_Packet.h"

class AnyCompatibilityHost;
class BitReader;

class CompatabilityDescriptor : public Generic_Packet {
public:
    // Parses the descriptor at bytes (length bytes there). Without match only the length is read
    // (true when the two length bytes and the descriptor are there); with match the result says
    // whether the descriptor matches the receiver as the host judges (no host: nothing matches).
    bool LoadsFromStream(const unsigned char* bytes, unsigned length, bool match, AnyCompatibilityHost* host = nullptr);
    void Clear() override;

    // The descriptor's total size, length + 2.
    unsigned GetPayloadStart() const override { return m_length + 2; }
    unsigned GetDescriptorLength() const { return m_length; }
    bool IsMatched() const { return m_matched; }
    // OUI, hardware model, hardware version, software model, software version.
    void GetIdentifiers(unsigned& oui, unsigned& hardwareModel, unsigned& hardwareVersion, unsigned& softwareModel,
                        unsigned& softwareVersion) const;

private:
    bool tryDescriptor(unsigned type, BitReader body, AnyCompatibilityHost* host);

    unsigned m_length = 0;
    bool m_matched = false;
    unsigned m_oui = 0, m_hardwareModel = 0, m_hardwareVersion = 0, m_softwareModel = 0, m_softwareVersion = 0;
};

#endif
