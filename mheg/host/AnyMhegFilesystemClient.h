// AnyMhegFilesystemClient: receives the completion of an MHEG file request, once, possibly before
// fileOpen has returned (served from a cache or refused at once) and on any thread.
#ifndef MHEG_HOST_ANYMHEGFILESYSTEMCLIENT_H
#define MHEG_HOST_ANYMHEGFILESYSTEMCLIENT_H

class AnyMhegFilesystem;

class AnyMhegFilesystemClient {
public:
    enum Response { Success = 0, ChannelUnavailable = 1, NetworkError = 2, ServerError = 3, Failure = 4 };
    enum ContentType { ApplicationObject = 0, SceneObject = 1, ContentData = 2 };

    // True when the client recognised the request.
    virtual bool fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) = 0;
    virtual ~AnyMhegFilesystemClient() {}
};

#endif
