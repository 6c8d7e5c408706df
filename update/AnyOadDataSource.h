// AnyOadDataSource: a producer of bytes in chunks, whose digest is checked chunk by chunk (a
// written flash area read back, a downloaded file).
#ifndef UPDATE_ANYOADDATASOURCE_H
#define UPDATE_ANYOADDATASOURCE_H

class AnyOadDataSource {
public:
    virtual ~AnyOadDataSource() {}
    // The next chunk and its length; null when there is no more (or a read failed). The chunk
    // stays valid until the next call.
    virtual const unsigned char* getData(unsigned long& length) = 0;
    // True when the source ended early because a read failed.
    virtual bool failed() const { return false; }
};

#endif
