// UIAnimatedImageDecoderMessage: the next frame of an animated image is decoded. The image, the
// surface and the top-left point belong to the surface's animation and outlive the message.
#ifndef UI_FRAMEWORK_SRC_UIANIMATEDIMAGEDECODERMESSAGE_H
#define UI_FRAMEWORK_SRC_UIANIMATEDIMAGEDECODERMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

namespace hal {
class AnyMutableImage;
}
class UISurface;
struct IVRAPoint;

class UIAnimatedImageDecoderMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1031;
    UIAnimatedImageDecoderMessage(const CountedPointerOfUIMessageTargetPtr& target, hal::AnyMutableImage* image, UISurface* surface,
                                  IVRAPoint* topLeft)
        : UIAnyMessage(target), m_image(image), m_surface(surface), m_topLeft(topLeft) {}
    UIAnimatedImageDecoderMessage() : m_image(nullptr), m_surface(nullptr), m_topLeft(nullptr) {}
    int type() const override { return MessageType; }
    hal::AnyMutableImage* getImage() const { return m_image; }
    UISurface* getSurface() const { return m_surface; }
    IVRAPoint* getTopLeft() const { return m_topLeft; }

private:
    hal::AnyMutableImage* m_image;
    UISurface* m_surface;
    IVRAPoint* m_topLeft;
};

#endif
