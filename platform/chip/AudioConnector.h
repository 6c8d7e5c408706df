// AudioConnector: an audio source as the outputs, the mixer and the sync channel take it: one of a
// decoder's outputs (stereo PCM, multichannel PCM or compressed pass-through) or a mixer's output.
#ifndef PLATFORM_CHIP_AUDIOCONNECTOR_H
#define PLATFORM_CHIP_AUDIOCONNECTOR_H

struct AudioConnector {
    enum Source { NONE = 0, DECODER = 1, MIXER = 2 };
    enum Type { STEREO = 0, MULTICHANNEL = 1, COMPRESSED = 2 };

    int source;
    unsigned index;  // of the decoder or mixer
    int type;

    static AudioConnector none() { return AudioConnector{NONE, 0, STEREO}; }
    static AudioConnector decoder(unsigned index, int type) { return AudioConnector{DECODER, index, type}; }
    static AudioConnector mixer(unsigned index) { return AudioConnector{MIXER, index, STEREO}; }

    bool isNone() const { return source == NONE; }
    bool operator==(const AudioConnector& o) const { return source == o.source && (source == NONE || (index == o.index && type == o.type)); }
    bool operator!=(const AudioConnector& o) const { return !(*this == o); }
};

#endif
