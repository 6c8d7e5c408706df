// libdvbpsi as the independent decoder of the comparison tests and the benchmark: whole
// sections (reassembled by the caller) are handed to its table decoders (PAT, PMT, and through
// its subtable demultiplexer SDT, BAT, NIT, TDT and TOT), never its packet layer, and its tables
// and descriptors are turned into plain records that compare with ours. It also generates SDT,
// BAT and NIT sections from records, for streams made with libdvbpsi.
#ifndef TESTS_SUPPORT_DVBPSIPEER_H
#define TESTS_SUPPORT_DVBPSIPEER_H

#include <map>
#include <memory>
#include <string>
#include <vector>

struct dvbpsi_s;
struct dvbpsi_psi_section_s;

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

// The fields of the descriptors the SI comparison looks at, as libdvbpsi's descriptor decoders
// read them (numbers as broadcast: BCD fields converted by libdvbpsi's own BCD function, codes
// unmapped).
struct TerrestrialRecord {
    unsigned centreFrequency = 0, bandwidth = 0, constellation = 0, hierarchy = 0, codeRateHP = 0, codeRateLP = 0,
             guardInterval = 0, transmissionMode = 0, otherFrequency = 0;
    bool operator==(const TerrestrialRecord& o) const {
        return centreFrequency == o.centreFrequency && bandwidth == o.bandwidth && constellation == o.constellation &&
               hierarchy == o.hierarchy && codeRateHP == o.codeRateHP && codeRateLP == o.codeRateLP &&
               guardInterval == o.guardInterval && transmissionMode == o.transmissionMode && otherFrequency == o.otherFrequency;
    }
};

struct SatelliteRecord {
    unsigned frequencyKHz = 0, orbitalPosition = 0, east = 0, polarisation = 0, rollOff = 0, s2 = 0, modulationType = 0,
             symbolRateK = 0, fec = 0;
    bool operator==(const SatelliteRecord& o) const {
        return frequencyKHz == o.frequencyKHz && orbitalPosition == o.orbitalPosition && east == o.east &&
               polarisation == o.polarisation && rollOff == o.rollOff && s2 == o.s2 && modulationType == o.modulationType &&
               symbolRateK == o.symbolRateK && fec == o.fec;
    }
};

struct CableRecord {
    unsigned frequencyKHz = 0, modulation = 0, symbolRateK = 0, fec = 0;
    bool operator==(const CableRecord& o) const {
        return frequencyKHz == o.frequencyKHz && modulation == o.modulation && symbolRateK == o.symbolRateK && fec == o.fec;
    }
};

struct LcnRecord {
    unsigned serviceId = 0;
    bool visible = false;
    unsigned number = 0;
    bool operator==(const LcnRecord& o) const { return serviceId == o.serviceId && visible == o.visible && number == o.number; }
};

// One transport stream of a NIT or BAT.
struct TsRecord {
    unsigned tsid = 0, onid = 0;
    std::vector<Bytes> descriptors;
    std::vector<TerrestrialRecord> terrestrial;
    std::vector<SatelliteRecord> satellite;
    std::vector<CableRecord> cable;
    std::vector<std::pair<unsigned, unsigned>> services;  // service list: (id, type)
    std::vector<LcnRecord> lcns;                           // logical channel descriptors (0x83), 10-bit numbers
    std::vector<unsigned> frequencies;                     // frequency lists, raw
    bool operator==(const TsRecord& o) const {
        return tsid == o.tsid && onid == o.onid && descriptors == o.descriptors && terrestrial == o.terrestrial &&
               satellite == o.satellite && cable == o.cable && services == o.services && lcns == o.lcns &&
               frequencies == o.frequencies;
    }
};

struct NitRecord {
    unsigned tableId = 0, networkId = 0, version = 0;
    std::vector<Bytes> descriptors;
    Bytes networkName;  // raw DVB text of the first network name descriptor
    std::vector<TsRecord> streams;
    bool operator==(const NitRecord& o) const {
        return tableId == o.tableId && networkId == o.networkId && version == o.version && descriptors == o.descriptors &&
               networkName == o.networkName && streams == o.streams;
    }
};

struct BatRecord {
    unsigned bouquetId = 0, version = 0;
    std::vector<Bytes> descriptors;
    Bytes bouquetName;
    std::vector<TsRecord> streams;
    bool operator==(const BatRecord& o) const {
        return bouquetId == o.bouquetId && version == o.version && descriptors == o.descriptors && bouquetName == o.bouquetName &&
               streams == o.streams;
    }
};

struct ServiceRecord {
    unsigned id = 0, runningStatus = 0, freeCa = 0, eitPresentFollowing = 0, type = 0;
    Bytes provider, name;  // raw DVB text of the first service descriptor
    std::vector<Bytes> descriptors;
    bool operator==(const ServiceRecord& o) const {
        return id == o.id && runningStatus == o.runningStatus && freeCa == o.freeCa && eitPresentFollowing == o.eitPresentFollowing &&
               type == o.type && provider == o.provider && name == o.name && descriptors == o.descriptors;
    }
};

struct SdtRecord {
    unsigned tableId = 0, tsid = 0, onid = 0, version = 0;
    std::vector<ServiceRecord> services;
    bool operator==(const SdtRecord& o) const {
        return tableId == o.tableId && tsid == o.tsid && onid == o.onid && version == o.version && services == o.services;
    }
};

struct LocalTimeOffsetRecord {
    std::string country;
    unsigned regionId = 0, polarity = 0, offset = 0, nextOffset = 0;
    unsigned long long timeOfChange = 0;  // MJD and BCD time, 40 bits
    bool operator==(const LocalTimeOffsetRecord& o) const {
        return country == o.country && regionId == o.regionId && polarity == o.polarity && offset == o.offset &&
               nextOffset == o.nextOffset && timeOfChange == o.timeOfChange;
    }
};

struct TimeRecord {
    unsigned tableId = 0;
    unsigned long long utc = 0;  // MJD and BCD time, 40 bits
    std::vector<LocalTimeOffsetRecord> offsets;
};

struct ExtendedEventRecord {
    unsigned number = 0, last = 0;
    std::string language;
    Bytes text;
};

// The fields of one descriptor by libdvbpsi's decoders; false when it does not decode it.
bool decodeExtendedEvent(const Bytes& descriptor, ExtendedEventRecord& out);
std::vector<LocalTimeOffsetRecord> decodeLocalTimeOffsets(const Bytes& descriptor);

// libdvbpsi's subtable demultiplexer with SDT, BAT, NIT, TDT and TOT decoders attached for
// every table it meets; feed() hands over one section and returns what was completed.
class SiDecoder {
public:
    SiDecoder();
    ~SiDecoder();
    struct Completed {
        std::vector<SdtRecord> sdts;
        std::vector<BatRecord> bats;
        std::vector<NitRecord> nits;
        std::vector<TimeRecord> times;
    };
    Completed feed(const Bytes& section);
    // Called by the decoders' call-backs.
    Completed& completed() { return m_done; }

private:
    dvbpsi_s* m_handle;
    Completed m_done;
};

// What libdvbpsi generates tables from.
struct GeneratedService {
    unsigned id, type, runningStatus;
    bool freeCa;
    std::string provider, name;
    std::vector<Bytes> descriptors = {};  // more descriptors after the service descriptor, each whole
};
struct GeneratedStream {
    unsigned tsid, onid;
    std::vector<std::pair<unsigned, unsigned>> services;  // (id, type)
    std::vector<LcnRecord> lcns;
    std::vector<TerrestrialRecord> terrestrial;           // raw fields
    std::vector<SatelliteRecord> satellite;               // raw BCD fields as broadcast
    std::vector<Bytes> descriptors = {};                  // more descriptors, each whole
};
// The sections libdvbpsi makes of the tables.
std::vector<Bytes> generateSdt(bool actual, unsigned tsid, unsigned onid, unsigned version, const std::vector<GeneratedService>& services);
std::vector<Bytes> generateNit(bool actual, unsigned networkId, unsigned version, const std::string& name,
                               const std::vector<GeneratedStream>& streams, const std::vector<Bytes>& networkDescriptors = {});
// An event of a generated EIT: start as 40-bit MJD and BCD, duration 24-bit BCD.
struct GeneratedEvent {
    unsigned eventId;
    unsigned long long start;
    unsigned duration;
    unsigned runningStatus;
    std::vector<Bytes> descriptors;  // each whole
};
// The sections of a present/following EIT (table 0x4E) of a service.
std::vector<Bytes> generateEit(unsigned serviceId, unsigned tsid, unsigned onid, unsigned version, const std::vector<GeneratedEvent>& events);
// The sections libdvbpsi makes of a PMT record (descriptors whole, tag and length first).
std::vector<Bytes> generatePmt(const PmtRecord& pmt);
std::vector<Bytes> generateBat(unsigned bouquetId, unsigned version, const std::string& name, const std::vector<GeneratedStream>& streams);

// One event of an EIT section as libdvbpsi's EIT decoder reads it (times raw: 40-bit MJD and BCD
// start, 24-bit BCD duration).
struct EitEventRecord {
    unsigned tableId = 0, serviceId = 0, tsid = 0, onid = 0, eventId = 0;
    unsigned long long start = 0;
    unsigned duration = 0;
    unsigned runningStatus = 0;
    bool freeCa = false;
    std::vector<Bytes> descriptors;
};

// The events of one EIT section by libdvbpsi's EIT section decoder; empty when the section's CRC
// fails. libdvbpsi's table assembler never completes a segmented schedule, so each section is
// decoded on its own.
std::vector<EitEventRecord> decodeEitSection(const Bytes& section);

// libdvbpsi's CRC verdict on one whole section that carries a CRC_32 (long syntax, or the
// time offset table).
bool crcValid(const Bytes& section);

// A libdvbpsi section holding whole section bytes, its fields filled as libdvbpsi's packet layer
// fills them; null for bytes shorter than their length field. The caller frees it with
// dvbpsi_DeletePSISections.
dvbpsi_psi_section_s* makePsiSection(const Bytes& bytes);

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
