// A timed sample pushed through the media data sink (MSE-style playback): its bytes (not owned),
// content type, PTS, DTS and duration in seconds, the next sample of a chain and whether the
// consumer took it.
#ifndef MEDIA_MSESTREAMDATA_H
#define MEDIA_MSESTREAMDATA_H

#include "ivra/AnyStreamData.h"

typedef int StreamContentType;

class MseStreamData : public AnyStreamData {
public:
    MseStreamData(unsigned char* bytes, unsigned size, StreamContentType type, double pts, double dts, double duration)
        : m_bytes(bytes), m_size(size), m_type(type), m_pts(pts), m_dts(dts), m_duration(duration) {}
    int type() const override { return TIMED_SAMPLE; }
    unsigned char* data() const override { return m_bytes; }
    unsigned dataSize() const override { return m_size; }
    virtual StreamContentType dataType() const { return m_type; }
    virtual double ptsSec() const { return m_pts; }
    virtual double dtsSec() const { return m_dts; }
    virtual double durationSec() const { return m_duration; }
    virtual void setNextSample(MseStreamData* next) { m_next = next; }
    virtual MseStreamData* nextSample() const { return m_next; }
    bool consumed() const { return m_consumed; }
    void setConsumed(bool consumed) { m_consumed = consumed; }

private:
    unsigned char* m_bytes;
    unsigned m_size;
    StreamContentType m_type;
    double m_pts;
    double m_dts;
    double m_duration;
    MseStreamData* m_next = nullptr;
    bool m_consumed = false;
};

#endif
