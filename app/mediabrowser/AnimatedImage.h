// AnimatedImage: a busy animation: a few images of the UI resource table shown in turn in one
// rectangle, one frame every interval on a one-shot UI timer (id 1) while visible. UI thread only.
#ifndef APP_MEDIABROWSER_ANIMATEDIMAGE_H
#define APP_MEDIABROWSER_ANIMATEDIMAGE_H

#include "ivra/IVRARect.h"
#include "ui_framework_src/UIMessageTarget.h"

#include <memory>
#include <vector>

class SVGContext;
class SVGImage;
class UIWindow;
struct UITimerHandle;

class AnimatedImage : public UIMessageTarget {
public:
    enum : int { TIMER_ID = 1 };
    // The media browser's busy frames and their interval.
    static const int kDecodeFrames[4];
    enum : int { DECODE_INTERVAL_MS = 300 };

    AnimatedImage(UIFramework& framework, SVGContext& context);
    ~AnimatedImage() override;

    bool create(const int* imageIds, int count, int intervalMs, const IVRARect& rect, UIWindow* parent);
    // The frames centred in rect by the first image's size; false when that image is unknown.
    bool createCentered(const int* imageIds, int count, int intervalMs, const IVRARect& rect, UIWindow* parent);
    void setVisible(bool visible);
    void destroy();
    bool handleMessage(const UIAnyMessage& message) override;

    bool isVisible() const { return m_visible; }
    int frameCount() const { return m_count; }
    int currentFrame() const { return m_current; }
    bool timerRunning() const { return m_timer != nullptr; }

private:
    void startTimer();
    void stopTimer();
    void showFrames();

    SVGContext& m_context;
    bool m_visible = false;
    int m_count = 0;
    std::vector<std::unique_ptr<SVGImage>> m_frames;
    int m_interval = 0;
    UITimerHandle* m_timer = nullptr;
    int m_current = 0;
};

#endif
