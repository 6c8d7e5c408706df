// Download_Data_Block: a DDB read from its message body: module id, module version, block number
// and the block's data, which runs to the end of the message (its length the message length
// less 6). A body shorter than its 6 header bytes does not load.
#ifndef DSMCC_SRC_DOWNLOAD_DATA_BLOCK_H
#define DSMCC_SRC_DOWNLOAD_DATA_BLOCK_H

#include "dsmcc_src/Generic_Packet.h"

class Download_Data_Block : public Generic_Packet {
public:
    // Parses the message body at bytes; length is the message's payload length.
    virtual bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    void Clear() override;

    unsigned GetModuleId() const { return m_moduleId; }
    unsigned GetModuleVersion() const { return m_moduleVersion; }
    unsigned GetBlockNumber() const { return m_blockNumber; }
    const unsigned char* GetDataBlock() const { return m_data; }
    // Sets the message length the block length is taken from; one shorter than the 6 header bytes
    // or longer than the bytes parsed leaves a block of length 0.
    void SetMessageLength(unsigned length);
    unsigned GetBlockLength() const { return m_blockLength; }
    unsigned GetPayloadStart() const override { return 6; }

private:
    unsigned m_moduleId = 0, m_moduleVersion = 0, m_blockNumber = 0;
    const unsigned char* m_data = nullptr;
    unsigned m_available = 0;
    unsigned m_blockLength = 0;
};

#endif
