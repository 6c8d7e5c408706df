// ApplicationDisplaySettings: the display settings of one video output, read by video scaling and
// the MHEG client and set by the UI through the control API: the TV's aspect ratio, the screen
// size, the display format and conversion scheme, AFD, the decoder's conversion and signalling,
// display scaling, the video window pair, the zoom modes and the shift of the picture in steps.
// The set-top makes one for the main output (and one for a second output when there is one).
//
// Each operation takes the object's mutex (made by initialise), except the native resolution
// pair. The setters that report a change answer true only when the new value differs from the
// stored one, which it then replaces.
#ifndef SLX_AV_APPLICATIONDISPLAYSETTINGS_H
#define SLX_AV_APPLICATIONDISPLAYSETTINGS_H

#include "slx/av/VideoDecoderConversionAndSignalling.h"
#include "slx/av/VideoDisplayTypes.h"
#include "utilities/ZidadMutex.h"

class ApplicationDisplaySettings {
public:
    ApplicationDisplaySettings();

    // Makes the mutex; false when it cannot.
    bool initialise();

    bool setTVAspectRatio(TVAspectRatio ratio);
    TVAspectRatio getTVAspectRatio();
    bool setScreenSize(int width, int height);
    void getScreenSize(int& width, int& height);
    bool setVideoDisplayFormat(VideoDisplayFormat format);
    VideoDisplayFormat getVideoDisplayFormat();
    bool setVideoConversionScheme(VideoConversion conversion);
    VideoConversion getVideoConversionScheme();
    void setVideoScalingEnabled(bool enabled);
    bool getVideoScalingEnabled();
    bool setAFDEnabled(bool enabled);
    bool getAFDEnabled();
    bool setVideoDecoderConversionAndSignalling(const VideoDecoderConversionAndSignalling& value);
    VideoDecoderConversionAndSignalling getVideoDecoderConversionAndSignalling();
    bool setDisplayScalingMode(DisplayScalingConversionMode mode);
    DisplayScalingConversionMode getDisplayScalingMode();
    bool setDisplayScaling(bool on);
    bool getDisplayScaling();
    // A change when any of the eight numbers differs.
    bool setVideoPosition(const ZAZ_DisplayWindow& input, const ZAZ_DisplayWindow& output);
    void getVideoPosition(ZAZ_DisplayWindow& input, ZAZ_DisplayWindow& output);
    bool setTVZoomMode(ZAZ_VideoTVZoomMode mode);
    ZAZ_VideoTVZoomMode getTVZoomMode();
    bool setTVDefaultZoomMode(ZAZ_VideoTVZoomMode mode);
    ZAZ_VideoTVZoomMode getTVDefaultZoomMode();
    // Without the mutex.
    void setNativeResolution(unsigned width, unsigned height);
    void getNativeResolution(unsigned& width, unsigned& height) const;

    // The picture's shift, in steps between minus and plus the maximum (15 at first). Up or right
    // adds a step, down or left takes one away; false (nothing changes) at the limit.
    bool setWindowUpDown(bool up);
    bool setWindowRightLeft(bool right);
    // The maximum becomes n, or 0 when n is not positive; the current steps stay as they are.
    void setMaxWindowShiftSteps(int n);
    int getMaxWindowShiftSteps();
    // Accepted only when the magnitude of n does not exceed the maximum.
    bool setVerticalShiftSteps(int n);
    bool setHorizontalShiftSteps(int n);
    int getCurrentVerticalShiftSteps();
    int getCurrentHorizontalShiftSteps();
    void resetShiftSteps();

private:
    ApplicationDisplaySettings(const ApplicationDisplaySettings&) = delete;
    ApplicationDisplaySettings& operator=(const ApplicationDisplaySettings&) = delete;

    template <class T>
    bool change(T& field, const T& value);
    bool step(int& steps, bool increase);
    bool setSteps(int& steps, int n);

    ZidadMutex m_mutex;
    TVAspectRatio m_tvAspectRatio;
    int m_screenWidth;
    int m_screenHeight;
    VideoDisplayFormat m_displayFormat;
    VideoConversion m_conversion;
    bool m_scalingEnabled;
    bool m_afdEnabled;
    VideoDecoderConversionAndSignalling m_conversionAndSignalling;
    bool m_displayScaling;
    DisplayScalingConversionMode m_displayScalingMode;
    ZAZ_DisplayWindow m_inputWindow;
    ZAZ_DisplayWindow m_outputWindow;
    unsigned m_nativeWidth;
    unsigned m_nativeHeight;
    ZAZ_VideoTVZoomMode m_zoomMode;
    ZAZ_VideoTVZoomMode m_defaultZoomMode;
    int m_maxShiftSteps;
    int m_verticalShiftSteps;
    int m_horizontalShiftSteps;
};

#endif
