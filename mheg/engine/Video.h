// Video (class code 96): the picture of its stream. It takes part in the scene as a visible whose
// surface is a hole in the OSD, and presents the broadcast component of its stream's service or
// the video of its stream's interaction-channel player through the host. At most one video is
// active at a time. Its window on the screen and the part of the picture it shows (scale,
// decode offset, box and position, with the UK profile's aspect-ratio rules) are worked out
// here in 720x576 coordinates and handed to the host when it asks (DIRU_MhegVideoIframePosition).
// Traces "mheg_video". Engine thread only.
#ifndef MHEG_ENGINE_VIDEO_H
#define MHEG_ENGINE_VIDEO_H

#include "mheg/engine/Visible.h"
#include "slx/av/DIRU_VideoScaling.h"
#include "slx/core/DIRU_DVBService.h"

class Stream;

// What the window depends on besides the scene: the video's scale, decode offset, box and
// position, the host's pillar-box capability (1 supported) and display aspect (1 16:9), and the
// application's widescreen alignment mode.
struct VideoGeometry {
    int scaleWidth = 720, scaleHeight = 576;
    int offsetX = 0, offsetY = 0;
    int width = 720, height = 576;
    int x = 0, y = 0;
    int pillarBox = 2;
    int displayAspect = 0;
    int alignmentMode = 0;
};

class Video : public Visible {
public:
    enum Termination { Freeze = 1, Disappear = 2 };

    static Video* create(int typeCode, VideoClass* definition, Stream* stream);
    ~Video() override;

    bool activate(bool flag) override;
    bool Run() override;
    bool Stop() override;
    bool ScaleVideo(const GenericInteger& x, const GenericInteger& y) override;
    bool SetBoxSize(GenericInteger* width, GenericInteger* height) override;
    bool SetPosition(GenericInteger* x, GenericInteger* y) override;
    bool SetVideoDecodeOffset(const GenericInteger& x, const GenericInteger& y) override;
    bool GetVideoDecodeOffset(ObjectReference& x, ObjectReference& y) override;
    void present(bool again) override;
    void hide(bool ended) override;
    void pause(bool on) override;
    void doActivate(bool) override {}
    void doDeactivate() override;
    hal::AnySurface* doCreateSurface() override;
    const char* className() const override { return "Video"; }

    int componentTag() const { return m_componentTag; }
    int termination() const { return m_termination; }
    bool isShowing() const { return m_showing; }
    bool isFullScreen() const;
    Stream* stream() const { return m_stream; }
    VideoGeometry geometry() const;

    // ---- the engine's hooks ----
    static Video* activeVideo() { return active_video; }
    static bool update();
    static bool updatePosition();
    static void positionChanged();
    static Stream* activeStream();
    static void hideDefault();
    static void restoreDefault(const DIRU_DVBService& service);
    // The host's question: 0 when the engine is not running, 3 without a scene, else the mode.
    static DIRU_ReceiverAction iframePosition(int videoAspect, DIRU_DisplayWindow* source, DIRU_DisplayWindow* destination,
                                              DIRU_AspectRatio* aspect);
    // The windows of a video (scene aspect ratio 1 4:3, 2 16:9, else none; video aspect 0 4:3,
    // 1 16:9): mode 2 fixes the aspect (written), 1 leaves it to the host.
    static int positionVideo(int sceneAspect, int videoAspect, const VideoGeometry& geometry, DIRU_DisplayWindow& source,
                             DIRU_DisplayWindow& destination, DIRU_AspectRatio& aspect);

    // Engine thread: the windows for both assumed video aspects worked out again, for the host's
    // questions (which come on its own thread).
    static void publishWindows();

    static Video* active_video;
    static int current_cpt_tag;
    static bool m_frozen_on_terminate;
    // 0 unknown, 1 the host pillar-boxes a quarter-screen picture, 2 not.
    static int pillarbox_capability;

private:
    bool pairResolves(const GenericInteger& x, const GenericInteger& y);
    Video(Group* group, Stream* stream) : Visible(96, group), m_stream(stream) {}
    void startVideo();
    void failedStart();

    int m_componentTag = -1;
    int m_termination = Disappear;
    int m_scale[2] = {720, 576};
    int m_offset[2] = {0, 0};
    bool m_runningPicture = true;
    bool m_positionChanged = false;
    bool m_showing = false;
    Stream* m_stream;
};

namespace mheg {
// The windows published again, then the host asked to place video and I-frame anew.
void rescaleVideo();
}  // namespace mheg

#endif
