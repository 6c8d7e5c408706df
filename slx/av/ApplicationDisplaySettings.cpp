/*
 * Holds one output's display settings and tells the caller of most setters whether anything really
 * changed, so that needless work can be skipped. Single values pass through change and readLocked,
 * while the screen size and the window pair are compared and copied inside one lock, so that a
 * reader gets matching values. The shift steps go through step and setSteps, which test against a
 * limit instead of the old value. Nothing here acts on a decoder: the settings are only stored and
 * handed out.
 */
#include "slx/av/ApplicationDisplaySettings.h"

// The input and output windows both start as the full 720 by 576 picture, so a first
// setVideoPosition with those same windows answers false. The mutex still needs initialise before
// the locked operations are used.
ApplicationDisplaySettings::ApplicationDisplaySettings()
    : m_tvAspectRatio(0),
      m_screenWidth(720),
      m_screenHeight(576),
      m_displayFormat(0),
      m_conversion(VIDEO_CONVERSION_LETTERBOX),
      m_scalingEnabled(true),
      m_afdEnabled(true),
      m_conversionAndSignalling(0, 8, 12),
      m_displayScaling(false),
      m_displayScalingMode(0),
      m_inputWindow{0, 0, 720, 576},
      m_outputWindow{0, 0, 720, 576},
      m_nativeWidth(720),
      m_nativeHeight(576),
      m_zoomMode(1),
      m_defaultZoomMode(5),
      m_maxShiftSteps(15),
      m_verticalShiftSteps(0),
      m_horizontalShiftSteps(0) {}

bool ApplicationDisplaySettings::initialise() { return m_mutex.initialise(); }

// T is deduced from both arguments, so the value must have the field's own type, which needs ==
// and assignment. Comparing and storing under one lock means that when two threads set the same
// new value, just one of them gets true.
template <class T>
bool ApplicationDisplaySettings::change(T& field, const T& value) {
    ZidadMutexLock lock(m_mutex);
    if (field == value) return false;
    field = value;
    return true;
}

namespace {

// The field comes in by reference and is read only once the lock is held; the returned copy is
// made before the lock goes. The mutex is not const, which is why the getters built on this are
// not const either.
template <class T>
T readLocked(ZidadMutex& mutex, const T& field) {
    ZidadMutexLock lock(mutex);
    return field;
}

}  // namespace

bool ApplicationDisplaySettings::setTVAspectRatio(TVAspectRatio ratio) { return change(m_tvAspectRatio, ratio); }
TVAspectRatio ApplicationDisplaySettings::getTVAspectRatio() { return readLocked(m_mutex, m_tvAspectRatio); }

// Either number differing counts as a change: from 720 by 576, a call with 1280 and 576 answers
// true, and the same call again answers false.
bool ApplicationDisplaySettings::setScreenSize(int width, int height) {
    ZidadMutexLock lock(m_mutex);
    if (width == m_screenWidth && height == m_screenHeight) return false;
    m_screenWidth = width;
    m_screenHeight = height;
    return true;
}

void ApplicationDisplaySettings::getScreenSize(int& width, int& height) {
    ZidadMutexLock lock(m_mutex);
    width = m_screenWidth;
    height = m_screenHeight;
}

bool ApplicationDisplaySettings::setVideoDisplayFormat(VideoDisplayFormat format) { return change(m_displayFormat, format); }
VideoDisplayFormat ApplicationDisplaySettings::getVideoDisplayFormat() { return readLocked(m_mutex, m_displayFormat); }

bool ApplicationDisplaySettings::setVideoConversionScheme(VideoConversion conversion) { return change(m_conversion, conversion); }
VideoConversion ApplicationDisplaySettings::getVideoConversionScheme() { return readLocked(m_mutex, m_conversion); }

void ApplicationDisplaySettings::setVideoScalingEnabled(bool enabled) {
    ZidadMutexLock lock(m_mutex);
    m_scalingEnabled = enabled;
}
bool ApplicationDisplaySettings::getVideoScalingEnabled() { return readLocked(m_mutex, m_scalingEnabled); }

bool ApplicationDisplaySettings::setAFDEnabled(bool enabled) { return change(m_afdEnabled, enabled); }
bool ApplicationDisplaySettings::getAFDEnabled() { return readLocked(m_mutex, m_afdEnabled); }

bool ApplicationDisplaySettings::setVideoDecoderConversionAndSignalling(const VideoDecoderConversionAndSignalling& value) {
    return change(m_conversionAndSignalling, value);
}
VideoDecoderConversionAndSignalling ApplicationDisplaySettings::getVideoDecoderConversionAndSignalling() {
    return readLocked(m_mutex, m_conversionAndSignalling);
}

bool ApplicationDisplaySettings::setDisplayScalingMode(DisplayScalingConversionMode mode) { return change(m_displayScalingMode, mode); }
DisplayScalingConversionMode ApplicationDisplaySettings::getDisplayScalingMode() { return readLocked(m_mutex, m_displayScalingMode); }

bool ApplicationDisplaySettings::setDisplayScaling(bool on) { return change(m_displayScaling, on); }
bool ApplicationDisplaySettings::getDisplayScaling() { return readLocked(m_mutex, m_displayScaling); }

// Both windows are replaced even when just one differs, so getVideoPosition cannot return a new
// input with an old output.
bool ApplicationDisplaySettings::setVideoPosition(const ZAZ_DisplayWindow& input, const ZAZ_DisplayWindow& output) {
    ZidadMutexLock lock(m_mutex);
    if (sameWindow(input, m_inputWindow) && sameWindow(output, m_outputWindow)) return false;
    m_inputWindow = input;
    m_outputWindow = output;
    return true;
}

void ApplicationDisplaySettings::getVideoPosition(ZAZ_DisplayWindow& input, ZAZ_DisplayWindow& output) {
    ZidadMutexLock lock(m_mutex);
    input = m_inputWindow;
    output = m_outputWindow;
}

bool ApplicationDisplaySettings::setTVZoomMode(ZAZ_VideoTVZoomMode mode) { return change(m_zoomMode, mode); }
ZAZ_VideoTVZoomMode ApplicationDisplaySettings::getTVZoomMode() { return readLocked(m_mutex, m_zoomMode); }

bool ApplicationDisplaySettings::setTVDefaultZoomMode(ZAZ_VideoTVZoomMode mode) { return change(m_defaultZoomMode, mode); }
ZAZ_VideoTVZoomMode ApplicationDisplaySettings::getTVDefaultZoomMode() { return readLocked(m_mutex, m_defaultZoomMode); }

void ApplicationDisplaySettings::setNativeResolution(unsigned width, unsigned height) {
    m_nativeWidth = width;
    m_nativeHeight = height;
}

void ApplicationDisplaySettings::getNativeResolution(unsigned& width, unsigned& height) const {
    width = m_nativeWidth;
    height = m_nativeHeight;
}

// steps refers to one of the two shift members and is read only after the lock is taken. The test
// looks at the limit on the side of the move: if the maximum drops to 5 while the shift stands at
// 10, an increase is refused but a decrease goes to 9.
bool ApplicationDisplaySettings::step(int& steps, bool increase) {
    ZidadMutexLock lock(m_mutex);
    if (increase) {
        if (steps >= m_maxShiftSteps) return false;
        ++steps;
    } else {
        if (steps <= -m_maxShiftSteps) return false;
        --steps;
    }
    return true;
}

bool ApplicationDisplaySettings::setSteps(int& steps, int n) {
    ZidadMutexLock lock(m_mutex);
    // Both ends are allowed: with a maximum of 15, 15 and -15 are stored and 16 is refused. A
    // value equal to the stored one also answers true, unlike in change.
    if (n > m_maxShiftSteps || n < -m_maxShiftSteps) return false;
    steps = n;
    return true;
}

bool ApplicationDisplaySettings::setWindowUpDown(bool up) { return step(m_verticalShiftSteps, up); }
bool ApplicationDisplaySettings::setWindowRightLeft(bool right) { return step(m_horizontalShiftSteps, right); }

void ApplicationDisplaySettings::setMaxWindowShiftSteps(int n) {
    ZidadMutexLock lock(m_mutex);
    // The range tests rely on a maximum that is not negative: with -3 stored, n > -3 or n < 3
    // would hold for every n, and setSteps would refuse even 0.
    m_maxShiftSteps = n > 0 ? n : 0;
}

int ApplicationDisplaySettings::getMaxWindowShiftSteps() { return readLocked(m_mutex, m_maxShiftSteps); }

bool ApplicationDisplaySettings::setVerticalShiftSteps(int n) { return setSteps(m_verticalShiftSteps, n); }
bool ApplicationDisplaySettings::setHorizontalShiftSteps(int n) { return setSteps(m_horizontalShiftSteps, n); }
int ApplicationDisplaySettings::getCurrentVerticalShiftSteps() { return readLocked(m_mutex, m_verticalShiftSteps); }
int ApplicationDisplaySettings::getCurrentHorizontalShiftSteps() { return readLocked(m_mutex, m_horizontalShiftSteps); }

void ApplicationDisplaySettings::resetShiftSteps() {
    ZidadMutexLock lock(m_mutex);
    m_verticalShiftSteps = 0;
    m_horizontalShiftSteps = 0;
}
