// AnyMediaDataSource: the meeting point through which the media player pulls data from the one
// registered provider.
#ifndef IVRA_ANYMEDIADATASOURCE_H
#define IVRA_ANYMEDIADATASOURCE_H

class AnyMediaDataProvider;

class AnyMediaDataSource {
public:
    // The provider's answer; 0 without a provider.
    virtual int requestData(unsigned stream, unsigned length, unsigned char* buffer) const = 0;
    // Replaces the registered provider.
    virtual void registerDataProvider(AnyMediaDataProvider* provider) = 0;
    // Clears the registration when it holds provider; returns the provider that was registered.
    virtual AnyMediaDataProvider* unregisterDataProvider(AnyMediaDataProvider* provider) = 0;
    virtual ~AnyMediaDataSource() {}
};

#endif
