// AVMediaPlayer: the UI's borrower of the control API's single media player interface: starts and
// stops local audio and video files and DLNA server items, and offers position (whole seconds),
// byte percentages, speed (thousandths of normal), streams and file details. UI thread only.
// Operations other than requestInterface, releaseInterface and stop need the interface held.
#ifndef APP_MEDIABROWSER_AVMEDIAPLAYER_H
#define APP_MEDIABROWSER_AVMEDIAPLAYER_H

#include "ivra/IVRAFilePath.h"
#include "ivra/MediaFileType.h"
#include "ivra/publishers/IVRADlnaDmrSessionPtr.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "porting/media/zaz_stc.h"
#include "ui_framework_src/UIMessageTarget.h"

class AnyMediaPlayerInterface;
class IVRAControlInterface;
class LanguageCode;

class AVMediaPlayer : public UIMessageTarget {
public:
    explicit AVMediaPlayer(UIFramework& framework);
    ~AVMediaPlayer() override;

    // True when an interface is held afterwards (asked of the control API once).
    bool requestInterface(const LanguageCode& language);
    void releaseInterface();
    bool hasInterface() const { return m_player != nullptr; }

    // False when nothing could be started (the audio stream, a parameter or play refused).
    bool playAudioFile(const IVRAFilePath& path);
    bool playVideoFile(const IVRAFilePath& path, const IVRAFilePath& second);
    bool playAudioDlnaDmp(const IVRADlnaMediaObjectPtr& object);
    bool playVideoDlnaDmp(const IVRADlnaMediaObjectPtr& object);
    // A session a DLNA controller opened on the renderer: its video or its audio.
    bool playDlnaDmr(const IVRADlnaDmrSessionPtr& session);
    bool stop();
    bool isPlaying() const { return m_playing != 0; }

    bool setSpeed(int speed);
    bool setSpeedPause() { return setSpeed(0); }
    bool setSpeedNormal() { return setSpeed(1000); }
    int getSpeed();

    int getPlayingTimeElapsed();
    int getPlayingTime() const { return int(m_details.duration()); }
    int getPlayingTime(const IVRADlnaMediaObjectPtr& object);
    bool skipSeconds(int delta);
    bool setPositionInMillis(unsigned ms);
    // Whole seconds, for positions kept in seconds (a resume file, a typed time): beyond 4,294,967 s
    // their milliseconds no longer fit the millisecond call.
    bool setPositionInSeconds(unsigned seconds);
    bool setPositionInBytes(const zidad_uint64s* position);
    bool getSupportedSeekModes(bool* timeSeek, bool* byteSeek);
    // Position in the file's bytes as a whole percentage; -1 when size or position is unknown or
    // the size is 0.
    int getPercentagePlayingTimeElapsed();
    bool skipPercentage(int delta);

    bool setAudioIndex(const IVRAFilePath& path, int index);
    bool setSurroundAudioIndex(const IVRAFilePath& path, int index);
    bool selectInternalSubtitle(const IVRAFilePath& path, int index);
    bool selectExternalSubtitle(const IVRAFilePath& path);
    bool getStreamsInCurrentFile(ArrayOfMediaPlayerStreamDetails& out);
    void getArtistAndTitleDlnaDmp(const IVRADlnaMediaObjectPtr& object, UString& artist, UString& title);
    void clearMediaDetails();
    MediaFileType guessFileTypeFromExtension(const UString& extension) const;

protected:
    // The control API's hand-out and return of its one media player interface.
    virtual AnyMediaPlayerInterface* askInterface();
    virtual void giveBackInterface(AnyMediaPlayerInterface* player);

private:
    AVMediaPlayer(const AVMediaPlayer&) = delete;
    AVMediaPlayer& operator=(const AVMediaPlayer&) = delete;

    IVRAControlInterface* control();
    bool startLocal(const IVRAFilePath& path, bool video);
    bool setStreamingParameters();
    bool selectStreamOf(const IVRAFilePath& path, int type, int index);

    UIFramework& m_framework;
    AnyMediaPlayerInterface* m_player;
    int m_playing;
    MediaFileDetails m_details;
};

#endif
