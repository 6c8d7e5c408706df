// ImageClient: the image function's resource client (level 3, "Images") on the OSD plane of
// pictures: it takes the plane while an image interface shows pictures and draws through it.
#ifndef MEDIA_IMAGECLIENT_H
#define MEDIA_IMAGECLIENT_H

#include "ivra/AnyImageClient.h"
#include "slx/av/AnyResourceClient.h"

class OSDProxy;
class OSDResourceManager;
class ResourceAccess;
class ResourceArbitrator;

class ImageClient : public AnyResourceClient, public AnyImageClient {
public:
    ImageClient(ResourceArbitrator& arbitrator, ResourceAccess& access, OSDResourceManager& osd);
    // Deletes the proxy and deregisters.
    ~ImageClient() override;

    unsigned priority() const override { return 3; }
    void suspend() override {}
    void resume() override {}
    const char* name() const override { return "Images"; }

    int screenWidth() const override { return m_width; }
    int screenHeight() const override { return m_height; }
    zaze::ColourModel colourModel() const override { return zaze::ColourModel::ARGB8888; }

    // Makes the OSD proxy (full screen) when none is held; true when one exists.
    bool requestOSD();
    void releaseOSD();
    bool hasOSD() const { return m_proxy != nullptr; }
    // Draws width x height pixels of a bufferWidth x bufferHeight ARGB picture at (x, y).
    bool blit(int x, int y, int width, int height, int bufferWidth, int bufferHeight, const unsigned char* pixels, int, int);
    bool clear(int x, int y, int width, int height);
    bool clear();

private:
    ImageClient(const ImageClient&) = delete;
    ImageClient& operator=(const ImageClient&) = delete;

    ResourceArbitrator& m_arbitrator;
    ResourceAccess& m_access;
    OSDResourceManager& m_osd;
    OSDProxy* m_proxy;
    int m_width;
    int m_height;
};

#endif
