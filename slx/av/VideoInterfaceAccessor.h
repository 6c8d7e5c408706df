// VideoInterfaceAccessor: the video interfaces of the decoder sets as start-up made them (main,
// and second when there is one), for the middleware's video client.
#ifndef SLX_AV_VIDEOINTERFACEACCESSOR_H
#define SLX_AV_VIDEOINTERFACEACCESSOR_H

#include "slx/av/AnyVideoAccessor.h"

class VideoInterfaceAccessor : public AnyVideoAccessor {
public:
    explicit VideoInterfaceAccessor(AnyVideoIF* main = nullptr, AnyVideoIF* second = nullptr) : m_sets{main, second} {}

    void set(DecoderSet decoders, AnyVideoIF* video) {
        if (static_cast<unsigned>(decoders) < 2) m_sets[static_cast<unsigned>(decoders)] = video;
    }
    AnyVideoIF* getVideoAccessor(DecoderSet decoders) const override {
        return static_cast<unsigned>(decoders) < 2 ? m_sets[static_cast<unsigned>(decoders)] : nullptr;
    }

private:
    AnyVideoIF* m_sets[2];
};

#endif
