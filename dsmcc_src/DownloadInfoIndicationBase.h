// DownloadInfoIndicationBase: the common part of a DII read from its message body: download id,
// block size (at most 4066), window size, ack period and download window (all 0), the download
// scenario (checked against an expected value when asked), an empty compatibility descriptor and
// the number of modules. The derived classes read the module entries.
#ifndef DSMCC_SRC_DOWNLOADINFOINDICATIONBASE_H
#define DSMCC_SRC_DOWNLOADINFOINDICATIONBASE_H

#include "dsmcc_src/Generic_Packet.h"

class BitReader;

class DownloadInfoIndicationBase : public Generic_Packet {
public:
    DownloadInfoIndicationBase(unsigned version, bool scenarioCheck, unsigned expectedScenario)
        : m_version(version), m_scenarioCheck(scenarioCheck), m_expectedScenario(expectedScenario) {}

    virtual unsigned GetNumberOfModules() const { return m_numberOfModules; }

    unsigned GetDownloadId() const { return m_downloadId; }
    unsigned GetBlockSize() const { return m_blockSize; }
    unsigned GetWindowSize() const { return m_windowSize; }
    unsigned GetAckPeriod() const { return m_ackPeriod; }
    unsigned GetTCDownloadWindow() const { return m_downloadWindow; }
    unsigned GetTCDownloadScenario() const { return m_downloadScenario; }
    unsigned GetVersion() const { return m_version; }
    void SetVersionId(unsigned version) { m_version = version; }
    // True when version is this DII's and it is loaded; a different version clears the loaded flag.
    bool IsVersionSame(unsigned version);

protected:
    // Reads the common part from r, leaving it at the first module entry; false rejects the DII.
    bool loadCommon(BitReader& r);

    unsigned m_downloadId = 0, m_blockSize = 0, m_windowSize = 0, m_ackPeriod = 0, m_downloadWindow = 0,
             m_downloadScenario = 0, m_compatibilityLength = 0, m_numberOfModules = 0;
    unsigned m_version;
    bool m_scenarioCheck;
    unsigned m_expectedScenario;
};

#endif
