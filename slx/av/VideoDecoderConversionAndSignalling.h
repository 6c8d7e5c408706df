// VideoDecoderConversionAndSignalling: how the decoder converts the picture for the screen and what
// the outputs signal about it: the decoder format conversion (0 to 10), the WSS aspect-ratio code
// and the SCART aspect code (12 a 4:3 output, 6 a 16:9 output).
#ifndef SLX_AV_VIDEODECODERCONVERSIONANDSIGNALLING_H
#define SLX_AV_VIDEODECODERCONVERSIONANDSIGNALLING_H

class VideoDecoderConversionAndSignalling {
public:
    VideoDecoderConversionAndSignalling() : dfc(0), wssAspectRatio(8), scartAspectRatio(12) {}
    VideoDecoderConversionAndSignalling(unsigned d, unsigned wss, unsigned scart) : dfc(d), wssAspectRatio(wss), scartAspectRatio(scart) {}

    bool operator==(const VideoDecoderConversionAndSignalling& o) const {
        return dfc == o.dfc && wssAspectRatio == o.wssAspectRatio && scartAspectRatio == o.scartAspectRatio;
    }
    bool operator!=(const VideoDecoderConversionAndSignalling& o) const { return !(*this == o); }

    unsigned dfc;
    unsigned wssAspectRatio;
    unsigned scartAspectRatio;
};

#endif
