// AnyMediaDataProvider: answers the media data source's requests for data.
#ifndef IVRA_ANYMEDIADATAPROVIDER_H
#define IVRA_ANYMEDIADATAPROVIDER_H

class AnyMediaDataProvider {
public:
    virtual int needData(unsigned stream, unsigned length, unsigned char* buffer) = 0;
    virtual ~AnyMediaDataProvider() {}
};

#endif
