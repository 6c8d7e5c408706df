#include "slx/servicelist/Service.h"

#include "slx/core/SIText.h"

namespace {

// Replaces every carriage return of a decoded name by a space (both are one byte in UTF-8).
UString withoutCarriageReturns(const UString& text) {
    const char* bytes = text.charArray();
    unsigned n = text.byteLength();
    bool found = false;
    for (unsigned i = 0; i < n && !found; ++i) found = bytes[i] == '\r';
    if (!found) return text;
    quolt::String copy(bytes, n);
    for (unsigned i = 0; i < n; ++i) {
        if (copy[i] == '\r') copy[i] = ' ';
    }
    return UString(copy.charArray(), copy.length());
}

}  // namespace

Service::Service()
    : m_id(0),
      m_plpId(NO_PLP),
      m_handle(NO_HANDLE),
      m_logicalChannel(-1),
      m_hdSimulcastReplaced(false),
      m_hdSimulcastLcn(-1),
      m_nordigSimulcastReplacementSid(-1),
      m_channelHandle(NO_HANDLE),
      m_onid(-1),
      m_tsid(-1),
      m_nid(-1),
      m_country(0),
      m_type(0),
      m_networkType(NETWORK_NONE),
      m_flags(0) {}

Service::Service(const quolt::String& rawName, const quolt::String& rawProvider, unsigned id, int handle, int logicalChannel,
                 int hdSimulcastLcn, int channelHandle, int onid, int tsid, int nid, int plpId, int nordigSimulcastReplacementSid,
                 CountryCode country, ServiceType type, NetworkType networkType, int flags)
    : m_rawName(rawName),
      m_rawProvider(rawProvider),
      m_id(id),
      m_plpId(plpId),
      m_handle(handle),
      m_logicalChannel(logicalChannel),
      m_hdSimulcastReplaced(false),
      m_hdSimulcastLcn(hdSimulcastLcn),
      m_nordigSimulcastReplacementSid(nordigSimulcastReplacementSid),
      m_channelHandle(channelHandle),
      m_onid(onid),
      m_tsid(tsid),
      m_nid(nid),
      m_country(country),
      m_type(type),
      m_networkType(networkType),
      m_flags(static_cast<unsigned>(flags)) {}

bool Service::setIsbProtectedFlag(bool isProtected) {
    if (isProtected) m_flags |= ISB_PROTECTED;
    return true;
}

bool Service::setXMLProtectedFlag(bool isProtected) {
    if (isProtected) m_flags |= XML_PROTECTED;
    return true;
}

bool Service::setCiPlusProtectedFlag(bool isProtected) {
    if (isProtected) {
        m_flags |= CI_PLUS_PROTECTED;
    } else {
        m_flags &= ~static_cast<unsigned>(CI_PLUS_PROTECTED);
    }
    return true;
}

void Service::setHandles(int serviceHandle, int channelHandle) {
    m_handle = serviceHandle;
    m_channelHandle = channelHandle;
}

UString Service::shortName() const {
    UString text;
    SIText::extractShortName(m_rawName, text);
    return withoutCarriageReturns(text);
}

UString Service::longName() const {
    UString text;
    SIText::extractLongName(m_rawName, text);
    return withoutCarriageReturns(text);
}

UString Service::provider() const {
    UString text;
    SIText::extractLongName(m_rawProvider, text);
    return withoutCarriageReturns(text);
}

bool Service::operator==(const Service& other) const {
    return m_rawName == other.m_rawName && m_id == other.m_id && m_handle == other.m_handle &&
           m_logicalChannel == other.m_logicalChannel && m_channelHandle == other.m_channelHandle && m_onid == other.m_onid &&
           m_tsid == other.m_tsid && m_nid == other.m_nid && m_plpId == other.m_plpId &&
           m_nordigSimulcastReplacementSid == other.m_nordigSimulcastReplacementSid && m_type == other.m_type &&
           m_networkType == other.m_networkType && m_flags == other.m_flags && m_rawProvider == other.m_rawProvider &&
           m_country == other.m_country;
}

ServiceType Service::mapType(unsigned char t) {
    bool known = (t >= 0x01 && t <= 0x06) || (t >= 0x0A && t <= 0x0C) || t == 0x10 || t == 0x11 ||
                 (t >= 0x16 && t <= 0x1B) || t == 0x81 || t == 0x82 || t == 0xD3 || t == 0xFE || t == 0xFF;
    return known ? t : 0;
}

int Service::makeHandle(int channelHandle, unsigned serviceId) {
    return static_cast<int>((static_cast<unsigned>(channelHandle) << 16) | (serviceId & 0xFFFFu));
}
