// libdvbpsi as the independent decoder of the comparison tests and the benchmark: whole
// sections (reassembled by the caller) are handed to its PAT and PMT decoders, never its packet
// layer, and its tables are turned into plain records that compare with ours.
#ifndef TESTS_SLX_DVBPSIPEER_H
#define TESTS_SLX_DVBPSIPEER_H

#include <map>
#include <memory>
#include <vector>

struct dvbpsi_s;

namespace dvbpsipeer {

typedef std::vector<unsigned char> Bytes;

struct PatRecord {
    unsigned tsid = 0;
    unsigned version = 0;
    std::vector<std::pair<unsigned, unsigned>> programmes;  // (program_number, PID)
    bool operator==(const PatRecord& o) const { return tsid == o.tsid && version == o.version && programmes == o.programmes; }
};

struct EsRecord {
    unsigned type = 0;
    unsigned pid = 0;
    std::vector<Bytes> descriptors;  // each whole, tag and length first
    bool operator==(const EsRecord& o) const { return type == o.type && pid == o.pid && descriptors == o.descriptors; }
};

struct PmtRecord {
    unsigned programme = 0;
    unsigned version = 0;
    unsigned pcrPid = 0;
    std::vector<Bytes> descriptors;
    std::vector<EsRecord> streams;
    bool operator==(const PmtRecord& o) const {
        return programme == o.programme && version == o.version && pcrPid == o.pcrPid && descriptors == o.descriptors &&
               streams == o.streams;
    }
};

// libdvbpsi's CRC verdict on one whole section that carries a CRC_32 (long syntax, or the
// time offset table).
bool crcValid(const Bytes& section);

// One libdvbpsi PAT decoder; feed() returns the tables it completes.
class PatDecoder {
public:
    PatDecoder();
    ~PatDecoder();
    std::vector<PatRecord> feed(const Bytes& section);
    // Called by the decoder's call-back with each table it completes.
    void deliver(const PatRecord& r) { m_done.push_back(r); }

private:
    dvbpsi_s* m_handle;
    std::vector<PatRecord> m_done;
};

// One libdvbpsi PMT decoder for one programme.
class PmtDecoder {
public:
    explicit PmtDecoder(unsigned programme);
    ~PmtDecoder();
    std::vector<PmtRecord> feed(const Bytes& section);
    void deliver(const PmtRecord& r) { m_done.push_back(r); }

private:
    dvbpsi_s* m_handle;
    std::vector<PmtRecord> m_done;
};

}  // namespace dvbpsipeer

#endif
