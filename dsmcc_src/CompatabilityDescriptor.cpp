#include "dsmcc_src/CompatabilityDescriptor.h"

#include "dsmcc_src/AnyCompatibilityHost.h"
#include "slx/core/BitReader.h"

namespace {
const unsigned DVB_OUI = 0x00015A;
const unsigned HARDWARE = 1;
const unsigned SOFTWARE = 2;
}  // namespace

void CompatabilityDescriptor::Clear() {
    Generic_Packet::Clear();
    m_length = 0;
    m_matched = false;
    m_oui = m_hardwareModel = m_hardwareVersion = m_softwareModel = m_softwareVersion = 0;
}

void CompatabilityDescriptor::GetIdentifiers(unsigned& oui, unsigned& hardwareModel, unsigned& hardwareVersion,
                                             unsigned& softwareModel, unsigned& softwareVersion) const {
    oui = m_oui;
    hardwareModel = m_hardwareModel;
    hardwareVersion = m_hardwareVersion;
    softwareModel = m_softwareModel;
    softwareVersion = m_softwareVersion;
}

// Tries one hardware or software descriptor body against the receiver.
bool CompatabilityDescriptor::tryDescriptor(unsigned type, BitReader body, AnyCompatibilityHost* host) {
    unsigned& model = type == HARDWARE ? m_hardwareModel : m_softwareModel;
    unsigned& version = type == HARDWARE ? m_hardwareVersion : m_softwareVersion;
    m_oui = 0;
    model = version = 0;
    unsigned specifierType = body.getUInt8();
    unsigned oui = body.getUInt24();
    unsigned newModel = body.getUInt16();
    unsigned newVersion = body.getUInt16();
    if (body.error() || specifierType != 0x01) return false;
    if (oui == DVB_OUI && type == HARDWARE) {
        unsigned count = body.getUInt8();
        for (unsigned i = 0; i < count && !body.error(); ++i) {
            unsigned subType = body.getUInt8();
            BitReader sub = body.getReaderWithLength(body.getUInt8());
            if (body.error()) break;
            if (subType == 0x01 && sub.getUInt8() == 0x01) {
                oui = sub.getUInt24();
                newModel = sub.getUInt16();
                newVersion = sub.getUInt16();
                if (sub.error()) oui = DVB_OUI;
                break;
            }
        }
    }
    if (oui == DVB_OUI || host == nullptr) return false;
    if (!host->isDescriptionApplicable(type, oui, newModel, newVersion, host->enhancedSsuEnabled())) return false;
    m_oui = oui;
    model = newModel;
    version = newVersion;
    return true;
}

bool CompatabilityDescriptor::LoadsFromStream(const unsigned char* bytes, unsigned length, bool match,
                                              AnyCompatibilityHost* host) {
    Clear();
    BitReader r(bytes, length);
    m_length = r.getUInt16();
    BitReader d = r.getReaderWithLength(m_length);
    if (r.error()) {
        m_length = 0;
        return false;
    }
    setLoaded(true);
    if (!match) return true;

    unsigned count = d.getUInt16();
    bool inHardwareGroup = false;
    bool hardwareSeen = false;
    bool groupMatched = false;
    bool softwareMatched = false;
    for (unsigned i = 0; i < count; ++i) {
        unsigned type = d.getUInt8();
        BitReader body = d.getReaderWithLength(d.getUInt8());
        if (d.error()) return false;
        if (type == 0x00) continue;
        if (type != HARDWARE && type != SOFTWARE) return false;
        if (type == HARDWARE) {
            if (!inHardwareGroup) {
                // A hardware descriptor after a software one starts a new group.
                inHardwareGroup = true;
                groupMatched = false;
                softwareMatched = false;
            }
            hardwareSeen = true;
            if (!groupMatched && body.size() > 0) groupMatched = tryDescriptor(HARDWARE, body, host);
        } else {
            inHardwareGroup = false;
            if (softwareMatched || body.size() == 0) continue;
            softwareMatched = tryDescriptor(SOFTWARE, body, host);
            if (softwareMatched && (groupMatched || !hardwareSeen)) {
                m_matched = true;
                return true;
            }
        }
    }
    m_matched = inHardwareGroup && groupMatched;
    return m_matched;
}
