// VhfUhfRange: which channel numbers a frequency plan has: the first and last channel and the
// number of channels of its VHF band, its UHF band and its full band (a band whose count is 0
// or less is absent). Channel numbers from 150 up are the steps of the frequency search, valid
// whatever plan the range came from.
#ifndef SLX_VHFUHFRANGE_H
#define SLX_VHFUHFRANGE_H

// The band isValid() looks in.
enum FrequencyBand { BAND_VHF = 0, BAND_UHF = 1, BAND_VHF_OR_UHF = 2, BAND_FULL = 3 };

class VhfUhfRange {
public:
    // VHF and UHF bands, no full band.
    VhfUhfRange(int vhfFirst, int vhfLast, int vhfCount, int uhfFirst, int uhfLast, int uhfCount);
    // A full band only.
    VhfUhfRange(int fullFirst, int fullLast, int fullCount);

    // The first VHF channel, else the first UHF one, else the first of the full band; -1 when
    // every band is absent.
    int firstValidChannel() const;
    // The last UHF channel, else the last VHF one, else the last of the full band; -1 when none.
    int lastValidChannel() const;
    // Below 150: whether the channel lies in the band (inclusive) and the band is present. From
    // 150 up: whether the channel is a step of the frequency search (151 to 3023).
    bool isValid(int channel, FrequencyBand band) const;
    // The channel after this one: the next of its band, the first UHF channel after the last VHF
    // one, or -1 after the last channel and for a channel in no band.
    int nextChannel(int channel) const;

    int vhfFirst() const { return m_vhfFirst; }
    int vhfLast() const { return m_vhfLast; }
    int vhfCount() const { return m_vhfCount; }
    int uhfFirst() const { return m_uhfFirst; }
    int uhfLast() const { return m_uhfLast; }
    int uhfCount() const { return m_uhfCount; }
    int fullBandFirst() const { return m_fullFirst; }
    int fullBandLast() const { return m_fullLast; }
    int fullBandCount() const { return m_fullCount; }

private:
    static bool within(int channel, int first, int last, int count) {
        return count > 0 && channel >= first && channel <= last;
    }

    int m_vhfFirst;
    int m_vhfLast;
    int m_vhfCount;
    int m_uhfFirst;
    int m_uhfLast;
    int m_uhfCount;
    int m_fullFirst;
    int m_fullLast;
    int m_fullCount;
};

#endif
