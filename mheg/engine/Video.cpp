/*
 * Keeps one video at a time as the presented one, starts, freezes and hides its picture through
 * the DIRU calls, and works out which part of the picture goes where on a 720 by 576 screen.
 * Running a video makes it active_video and starts it; update() repeats the start. Scale, offset,
 * box and position changes only mark the video, and updatePosition() later turns the mark into one
 * rescale. A rescale computes windows for both possible video aspects on the engine thread and
 * stores them under a lock, where iframePosition() reads them for the host.
 */
#include "mheg/engine/Video.h"

#include "hal/AnySurface.h"
#include "ivra/diru/DiruVideo.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Bitmap.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/Scene.h"
#include "mheg/engine/Stream.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>
#include <mutex>

static QuoltTracer s_tracer("mheg_video", false);

// The one video being presented, or null. present() sets it; hide(), a failed start of a shown
// picture and the destructor clear it.
Video* Video::active_video = nullptr;
int Video::current_cpt_tag = -1;
// True while the last picture of an ended IC stream has been left on screen by hide(true).
// failedStart() needs it to know that there is still something to hide although m_showing is
// already false.
bool Video::m_frozen_on_terminate = false;
// 0 until the first create() asks the platform, then 1 for supported or 2 for not supported, so
// the question is not repeated.
int Video::pillarbox_capability = 0;

namespace {

// num/den to the nearest whole number, halves toward zero; 0 for a zero denominator.
int roundFraction(long long num, long long den) {
    if (den == 0) return 0;
    const bool negative = (num < 0) != (den < 0);
    const long long n = std::llabs(num), d = std::llabs(den);
    long long q = n / d;
    if (2 * (n % d) > d) ++q;
    return int(negative ? -q : q);
}

// An eighth to the nearest whole number, halves toward zero: 4 gives 0, 5 gives 1, 12 gives 1 and
// -5 gives -1.
int div8(int v) { return v >= 0 ? (v + 3) / 8 : (v - 3) / 8; }

// One axis of the window: the starts, the half pixel of a doubled scale and the sizes.
struct Axis {
    int sourceStart = 0, destinationStart = 0, sourceSize = 0, destinationSize = 0, half = 0;
};

// Lengths on the screen are in scaled pixels and those in the source are in units of full, so
// source values are multiplied by full/scale. With offset 0, scale 360, box 720 and full 720, the
// destination size is 360 and the source size 720: the whole picture at half size.
Axis placeAxis(int offset, int scale, int box, int position, int full, bool doubled) {
    Axis a;
    // The ratio full/scale as an exact fraction.
    if (offset >= 0) {
        a.sourceStart = 0;
        a.destinationStart = position + offset;
    } else if (doubled) {
        // At double scale one source pixel covers two screen pixels, so an odd offset cuts one in
        // half. Offset -5 gives q 2 and r 1: the source starts at the next whole pixel, 3, and
        // half records the screen pixel left over.
        const int q = (-offset) / 2, r = (-offset) % 2;
        a.sourceStart = q + (r >= 1 ? 1 : 0);
        a.half = r;
        a.destinationStart = position;
    } else {
        a.sourceStart = roundFraction(-(long long)offset * full, scale);
        a.destinationStart = position;
    }
    int size = 0;
    // The visible length is the overlap of picture and box. A picture ending inside the box shows
    // what is left of it after a negative offset; otherwise the box limits it. Offset 100, scale
    // 720 and box 720 leave 620; an offset beyond the box leaves 0. A zero box keeps size 0.
    if (box != 0) {
        if (offset + scale < box) size = offset < 0 ? offset + scale : scale;
        else if (offset <= 0) size = box;
        else if (box < offset) size = 0;
        else size = box - offset;
    }
    // A half pixel at the start costs two screen pixels, one whole source pixel, which keeps the
    // size even for an even box: 720 becomes 718 and the source size 359.
    if (doubled && a.half >= 1 && size >= 2) size -= 2;
    a.destinationSize = size;
    a.sourceSize = roundFraction((long long)size * full, scale);
    return a;
}

// The centre cut-out of a 16:9 picture on a 4:3 screen.
void centreCutOut(DIRU_DisplayWindow& source) {
    // x must be computed before width is reduced, since it needs the old width. A source of x 0
    // and width 720 becomes x 90 and width 540.
    source.x = roundFraction((long long)source.x * 3, 4) + div8(source.width);
    source.width = roundFraction((long long)source.width * 3, 4);
}

// What the host last may ask: the windows for each assumed video aspect, worked out on the
// engine thread and read on the host's.
struct PublishedWindows {
    std::mutex lock;
    DIRU_ReceiverAction action[2] = {0, 0};
    DIRU_DisplayWindow source[2] = {}, destination[2] = {};
    DIRU_AspectRatio aspect[2] = {0, 0};
    bool aspectSet[2] = {false, false};
};

PublishedWindows& published() {
    static PublishedWindows windows;
    return windows;
}

}  // namespace

Video* Video::create(int, VideoClass* definition, Stream* stream) {
    Group* group = stream != nullptr ? stream->getGroup() : nullptr;
    if (definition == nullptr || group == nullptr) return nullptr;
    // This must precede any geometry(), which copies the answer for positionVideo() to decide on
    // side bars.
    if (pillarbox_capability == 0) pillarbox_capability = DIRU_QuarterScreenPillarBoxSupport() != 0 ? 1 : 2;
    Video* video = numbered(new (mheg_alloc) Video(group, stream), &definition->object_identifier);
    if (video == nullptr) return nullptr;
    const VideoClass& d = *definition;
    // The optional fields of the class count only when their bit in m is set; otherwise the hook
    // is 0 and the content or position is passed as null.
    video->setAttributes(d.initially_active != 0, d.shared != 0, (d.m & VideoClass::m_content_hook) ? int(d.content_hook) : 0,
                         (d.m & VideoClass::m_original_content) ? &d.original_content : nullptr);
    video->setOriginals(&d.original_box_size, (d.m & VideoClass::m_original_position) ? &d.original_position : nullptr);
    video->m_componentTag = int(d.component_tag);
    video->m_termination = d.termination == 1 ? Freeze : Disappear;
    video->setDefinition(&d);
    return video;
}

Video::~Video() {
    // Only the active video may touch the screen or the shared pointer here. Clearing the pointer
    // keeps update() and the other static functions from using a destroyed object.
    if (active_video != this) return;
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    if (isEngineRunning() && (profile == nullptr || !profile->isPlayVideoFromNVMSupported()) && m_stream != nullptr && m_stream->isMemoryStream())
        DIRU_VideoHide();
    active_video = nullptr;
}

hal::AnySurface* Video::doCreateSurface() { return mheg::displayResources().createVideoSurface(m_x, m_y, m_width, m_height); }

bool Video::activate(bool flag) {
    if (!Root::activate(flag)) return false;
    setRunning(true);
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

bool Video::Run() {
    if (isRunning()) return false;
    if (!isAvailable()) prepare(reasonRun);
    // The result of activate() is not looked at: present() checks isRunning() itself and does
    // nothing for a video that did not start.
    activate(false);
    present(false);
    return true;
}

bool Video::Stop() {
    if (!isRunning()) return false;
    return deactivate();
}

// The scale and the offset actions succeed when both values resolve on an available video, also
// when they name the pair already held (nothing to recompute then).
bool Video::pairResolves(const GenericInteger& x, const GenericInteger& y) {
    int first = 0, second = 0;
    return isAvailable() && cvtInteger(callingGroup(), first, x) && cvtInteger(callingGroup(), second, y);
}

bool Video::ScaleVideo(const GenericInteger& x, const GenericInteger& y) {
    if (!pairResolves(x, y)) return false;
    // The mark is set only when the helper reports a change, while the action itself succeeds
    // either way.
    if (ScaleMpeg(m_scale, x, y)) m_positionChanged = true;
    return true;
}

bool Video::SetVideoDecodeOffset(const GenericInteger& x, const GenericInteger& y) {
    if (!pairResolves(x, y)) return false;
    if (SetMpegDecodeOffset(x, y, m_offset)) m_positionChanged = true;
    return true;
}

bool Video::GetVideoDecodeOffset(ObjectReference& x, ObjectReference& y) { return GetMpegDecodeOffset(x, y, m_offset); }

bool Video::SetBoxSize(GenericInteger* width, GenericInteger* height) {
    if (!ValidateSetBoxSize(width, height)) return false;
    ResizeSurface();
    m_positionChanged = true;
    return true;
}

bool Video::SetPosition(GenericInteger* x, GenericInteger* y) {
    if (!Visible::SetPosition(x, y)) return false;
    m_positionChanged = true;
    return true;
}

bool Video::isFullScreen() const { return m_scale[0] == 720 && m_scale[1] == 576 && m_offset[0] == m_x && m_offset[1] == m_y; }

// A snapshot of all that positionVideo() needs, so that the calculation itself reads no object
// state. Without a current application the alignment mode is 0.
VideoGeometry Video::geometry() const {
    VideoGeometry g;
    g.scaleWidth = m_scale[0];
    g.scaleHeight = m_scale[1];
    g.offsetX = m_offset[0];
    g.offsetY = m_offset[1];
    g.width = m_width;
    g.height = m_height;
    g.x = m_x;
    g.y = m_y;
    g.pillarBox = pillarbox_capability;
    g.displayAspect = DIRU_GetDisplayAspectRatio() == 1 ? 1 : 0;
    Application* application = Application::CurrentApplication();
    g.alignmentMode = application != nullptr ? application->getWAM() : 0;
    return g;
}

// ---- presenting ----

void Video::present(bool) {
    if (!isRunning()) return;
    // A negative component tag means no particular component. The tag then falls back to -1,
    // except on a stream using the current service, where the tag already selected stays in force.
    if (m_componentTag >= 0) current_cpt_tag = m_componentTag;
    else if (m_stream == nullptr || !m_stream->usingCurrentService()) current_cpt_tag = -1;
    // Tag and pointer are set before startVideo(), which reads the tag and, through failedStart(),
    // may clear the pointer again.
    active_video = this;
    Stream::presentationChanged();
    if (isEngineRunning()) startVideo();
    if (m_surface != nullptr) m_surface->enable(true);
}

void Video::failedStart() {
    // When this video never got a picture up and no frozen one remains, nothing is hidden and
    // active_video stays set, so the next update() tries the start again.
    if (!m_showing && !(m_stream != nullptr && m_stream->isIcStream() && m_frozen_on_terminate)) return;
    DIRU_VideoHide();
    m_showing = false;
    if (active_video == this) active_video = nullptr;
}

void Video::startVideo() {
    if (m_stream == nullptr) return;
    if (m_stream->isIcStream()) {
        // A stream that is not playing yet is no failure: the video stays active and a later
        // update() comes back here.
        if (!m_stream->isPlaying()) return;
        if (!m_stream->selectVideoStream(current_cpt_tag)) {
            failedStart();
            return;
        }
        if (!DIRU_VideoShow()) return;
        // startVideo() runs repeatedly, so only the first successful show asks for a rescale and
        // ends the frozen state.
        if (!m_showing) {
            m_showing = true;
            m_frozen_on_terminate = false;
            m_positionChanged = true;
        }
        return;
    }
    const DIRU_DVBService& service = m_stream->currentDvbService();
    if (!DIRU_VideoStart(&service, current_cpt_tag)) {
        trace_output(&s_tracer, 3, 1, 0,
                     trace_string("video %d: start of service %d tag %d refused\n", objectNumber(), service.serviceId, current_cpt_tag));
        failedStart();
        return;
    }
    // The argument is 1 for a running picture and 0 for a held one, as in pause() and
    // restoreDefault(). Setting it after each start carries a pause over to the restarted video.
    DIRU_VideoFreeze(m_runningPicture ? 1 : 0);
    if (!DIRU_VideoShow()) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("video %d: service %d tag %d shown\n", objectNumber(), service.serviceId, current_cpt_tag));
    if (!m_showing) {
        m_showing = true;
        m_positionChanged = true;
    }
}

void Video::hide(bool ended) {
    // A video that has been replaced as the active one must not hide its successor's picture.
    if (active_video != this) return;
    Stream::presentationChanged();
    // The last picture stays only when an IC stream ended by itself, the class asks for Freeze and
    // a picture was really up. This is worked out before m_showing is cleared below.
    const bool keep = ended && m_stream != nullptr && m_stream->isIcStream() && m_termination == Freeze && m_showing;
    if (!ended && m_surface != nullptr) m_surface->enable(false);
    if (isEngineRunning()) {
        if (!keep) DIRU_VideoHide();
        m_showing = false;
        m_frozen_on_terminate = keep;
    }
    active_video = nullptr;
}

void Video::doDeactivate() {
    Group* group = getGroup();
    // While the group closes down the picture is left alone and active_video remains set; the
    // destructor then clears it.
    if (group == nullptr || !group->isClosingDown()) hide(false);
}

void Video::pause(bool on) {
    if (active_video != this) return;
    m_runningPicture = !on;
    if (isEngineRunning()) DIRU_VideoFreeze(m_runningPicture ? 1 : 0);
}

// ---- the engine's hooks ----

bool Video::update() {
    if (Bitmap::iframe_showing || active_video == nullptr || !active_video->isRunning()) return false;
    active_video->startVideo();
    return true;
}

bool Video::updatePosition() {
    if (active_video == nullptr || !active_video->m_positionChanged) return false;
    // Cleared before the rescale, so several changes since the last call cost one rescale and a
    // mark set during it is not lost.
    active_video->m_positionChanged = false;
    mheg::rescaleVideo();
    return true;
}

void Video::positionChanged() {
    if (active_video != nullptr) active_video->m_positionChanged = true;
}

Stream* Video::activeStream() { return active_video != nullptr && active_video->isRunning() ? active_video->m_stream : nullptr; }

void Video::hideDefault() {
    if (active_video != nullptr || Bitmap::activeLoadedIframe() != nullptr) return;
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    if (profile == nullptr || !profile->nonDefaultAVPermitted()) return;
    Stream::presentationChanged();
    DIRU_VideoHide();
}

void Video::restoreDefault(const DIRU_DVBService& service) {
    if (DIRU_VideoStart(&service, -1)) {
        DIRU_VideoFreeze(1);
        // The windows are brought up to date before the picture is shown, so it does not first
        // appear in the old place.
        mheg::rescaleVideo();
        DIRU_VideoShow();
        Application::switchSubtitles(true, false);
    } else {
        DIRU_VideoHide();
        DIRU_IFrameHide();
        Application::switchSubtitles(false, false);
    }
}

int Video::positionVideo(int sceneAspect, int videoAspect, const VideoGeometry& g, DIRU_DisplayWindow& source, DIRU_DisplayWindow& destination,
                         DIRU_AspectRatio& aspect) {
    const int SW = g.scaleWidth, SH = g.scaleHeight, OX = g.offsetX, OY = g.offsetY, W = g.width, H = g.height, X = g.x, Y = g.y;
    // Mode 1 leaves aspect unwritten, which the caller detects; mode 2 always sets it. An aspect
    // of 0 stands for 4:3 and 1 for 16:9. A scene without a fixed aspect gets mode 2 only for
    // pictures of at most 360 by 288, following the display.
    int mode = 1;
    if (sceneAspect == 1) {
        aspect = 0;
        mode = 2;
    } else if (sceneAspect == 2) {
        aspect = 1;
        mode = 2;
    } else if (SW <= 360 && SH <= 288) {
        aspect = g.displayAspect == 1 ? 1 : 0;
        mode = 2;
    }
    const bool doubleWidth = SW == 1440, doubleHeight = SH == 1152;
    const Axis h = placeAxis(OX, SW, W, X, 720, doubleWidth);
    const Axis v = placeAxis(OY, SH, H, Y, 576, doubleHeight);
    source = DIRU_DisplayWindow{h.sourceStart, v.sourceStart, h.sourceSize, v.sourceSize};
    destination = DIRU_DisplayWindow{h.destinationStart, v.destinationStart, h.destinationSize, v.destinationSize};
    if (mode != 2) return mode;
    if (destination.width < 720 || destination.height < 576) {
        if (aspect == 1 && videoAspect == 0 && g.pillarBox == 1) {
            // A 4:3 picture on a 16:9 screen is narrowed to three quarters between side bars. For
            // a scale of 360 the bar is 45 and the width 270; a negative offset moves the picture
            // left by its amount.
            const int bar = div8(SW) + (OX < 0 ? OX : 0);
            const int narrow = roundFraction((long long)SW * 3, 4);
            destination.x += bar;
            if (W < narrow) {
                destination.width = OX <= 0 ? W : (W < OX ? 0 : W - OX);
                // The narrowed picture must end within the box: with scale 360, offset 0 and box
                // width 200 it starts at X + 45, so 200 is cut to 155.
                if (destination.x + destination.width > X + W) destination.width = X + W - destination.x;
                if (destination.x < X) {
                    destination.width = W;
                    destination.x = X;
                }
            } else {
                destination.width = narrow;
                if (destination.x < X) {
                    // The part left of the box is cut off: at scale 360 and offset -60 the start
                    // is X - 15, so the width falls from 270 to 255.
                    const int cut = X - destination.x;
                    destination.width = destination.width < cut ? 0 : destination.width - cut;
                    destination.x = X;
                }
            }
        } else if (aspect == 0 && videoAspect == 1) {
            centreCutOut(source);
        }
        // The screen pixel belonging to the half source pixel is skipped, matching the source
        // start that placeAxis() rounded up.
        if (doubleWidth && h.half > 0) destination.x += 1;
        if (doubleHeight && v.half > 0) destination.y += 1;
    } else if (videoAspect == 1 && aspect == 0) {
        if (sceneAspect == 1 && g.alignmentMode == 1) {
            // Letterbox: the whole wide picture is kept and its height reduced, 576 becoming 432
            // with the top moved down by 72. Other alignment modes cut the sides instead.
            destination.y += div8(destination.height);
            destination.height = roundFraction((long long)destination.height * 3, 4);
        } else {
            centreCutOut(source);
        }
    }
    return mode;
}

// Engine thread: the windows for both assumed aspects, for the host to read.
void Video::publishWindows() {
    PublishedWindows& windows = published();
    DIRU_ReceiverAction action[2] = {0, 0};
    DIRU_DisplayWindow source[2] = {}, destination[2] = {};
    DIRU_AspectRatio aspect[2] = {0, 0};
    bool aspectSet[2] = {false, false};
    Scene* scene = Scene::CurrentScene();
    for (int videoAspect = 0; videoAspect < 2; ++videoAspect) {
        if (!isEngineRunning()) continue;
        if (scene == nullptr) {
            action[videoAspect] = 3;
            continue;
        }
        if (active_video != nullptr && !Bitmap::iframe_showing) {
            // -1 is never written by positionVideo(), so finding it afterwards means that no
            // aspect was chosen.
            DIRU_AspectRatio written = -1;
            action[videoAspect] = positionVideo(scene->aspectRatio(), videoAspect, active_video->geometry(), source[videoAspect],
                                                destination[videoAspect], written);
            aspectSet[videoAspect] = written != -1;
            aspect[videoAspect] = written;
            continue;
        }
        IframeWindow in, out;
        if (Bitmap* iframe = Bitmap::activeLoadedIframe()) {
            iframe->positionIframe(in, out);
        } else {
            in = IframeWindow{0, 0, 720, 576};
            out = in;
        }
        source[videoAspect] = DIRU_DisplayWindow{in.x, in.y, in.width, in.height};
        destination[videoAspect] = DIRU_DisplayWindow{out.x, out.y, out.width, out.height};
        aspect[videoAspect] = scene->getAspectRatio();
        aspectSet[videoAspect] = true;
        action[videoAspect] = 2;
    }
    // Everything is computed into locals first, so the host's thread waits only for the copying
    // and never sees a half-updated set.
    std::lock_guard<std::mutex> lock(windows.lock);
    for (int i = 0; i < 2; ++i) {
        windows.action[i] = action[i];
        windows.source[i] = source[i];
        windows.destination[i] = destination[i];
        windows.aspect[i] = aspect[i];
        windows.aspectSet[i] = aspectSet[i];
    }
}

DIRU_ReceiverAction Video::iframePosition(int videoAspect, DIRU_DisplayWindow* source, DIRU_DisplayWindow* destination, DIRU_AspectRatio* aspect) {
    // Suspended or stopped, the engine places nothing: what was published before is not the
    // host's to use (the state is read here, not when the windows were last worked out).
    if (!isEngineRunning()) return 0;
    PublishedWindows& windows = published();
    const int i = videoAspect == 1 ? 1 : 0;
    std::lock_guard<std::mutex> lock(windows.lock);
    // For actions 0 and 3 the caller's windows and aspect are left untouched; for 1 and 2 the
    // aspect is still written only if one was chosen.
    if (windows.action[i] == 1 || windows.action[i] == 2) {
        if (source != nullptr) *source = windows.source[i];
        if (destination != nullptr) *destination = windows.destination[i];
        if (aspect != nullptr && windows.aspectSet[i]) *aspect = windows.aspect[i];
    }
    return windows.action[i];
}

namespace mheg {
void rescaleVideo() {
    // Publishing comes first, so that a host reading the windows in answer to the call below gets
    // the new ones.
    Video::publishWindows();
    DIRU_MhegRescaleVideoIframe();
}
}  // namespace mheg
