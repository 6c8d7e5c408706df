// The NorDig logical channel descriptor, version 2 (private tag 0x87): one or more channel
// lists, each channel_list_id, channel_list_name_length and name, a country code, and a
// descriptor_length of 4-byte service entries (service_id, visible_service_flag in bit 7 of
// the third byte, a 10-bit channel number). The view picks one list for the receiver's country
// when it is built and reads the entries of that list.
#ifndef SLX_NORDIGLOGICALCHANNELDESCRIPTOR_H
#define SLX_NORDIGLOGICALCHANNELDESCRIPTOR_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/Descriptor.h"

class NordigLogicalChannelDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x87 };

    // Selects the list of the receiver's country: among the lists of that country the one with
    // the lowest id, else the list with the lowest id; none when the walk meets a list that
    // runs past the descriptor before a country list was found, or when every id is 255.
    NordigLogicalChannelDescriptor(const Descriptor& d, CountryCode country);

    bool hasSelectedList() const { return m_list != NONE; }
    // The selected list's channel_list_id (255 when none is selected).
    unsigned channelListId() const { return m_list != NONE ? byteAt(m_list) : 255u; }
    // The selected list's descriptor_length / 4; 0 when no list is selected.
    unsigned numberOfServices() const { return m_entries != NONE ? byteAt(m_entries - 1) / 4 : 0u; }
    unsigned serviceID(unsigned i) const { return m_entries != NONE ? uint16At(m_entries + 4 * i) : 0u; }
    unsigned logicalChannelNumber(unsigned i) const { return m_entries != NONE ? uint16At(m_entries + 4 * i + 2) & 0x03FFu : 0u; }
    bool visible(unsigned i) const { return m_entries != NONE && (byteAt(m_entries + 4 * i + 2) & 0x80u) != 0; }
    // The selected list's three country code bytes (not terminated), or null.
    const unsigned char* country() const { return m_country != NONE ? body() + m_country : nullptr; }

private:
    enum : unsigned { NONE = 0xFFFFFFFFu };

    void select(CountryCode country);

    unsigned m_list;     // offset of the selected list's first byte
    unsigned m_entries;  // offset of its first entry (after its descriptor_length byte)
    unsigned m_country;  // offset of its country code
};

#endif
