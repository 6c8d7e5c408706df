// AnyStreamData: one unit of stream data pushed towards the media player: plain bytes (type 0)
// or a timed sample (type 1, MseStreamData).
#ifndef IVRA_ANYSTREAMDATA_H
#define IVRA_ANYSTREAMDATA_H

class AnyStreamData {
public:
    enum { PLAIN = 0, TIMED_SAMPLE = 1 };
    virtual int type() const = 0;
    virtual unsigned char* data() const = 0;
    virtual unsigned dataSize() const = 0;
    // 0 unless a derived kind decrypts.
    virtual int decryptData() { return 0; }
    virtual ~AnyStreamData() {}
};

#endif
