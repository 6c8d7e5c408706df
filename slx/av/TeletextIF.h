// TeletextIF: the teletext interface. It keeps the teletext streams of the current service,
// chooses the stream and page to decode by request or by the viewer's preference, starts and stops
// decoding through the porting layer's VBI teletext functions, and shows a teletext subtitle page
// when the subtitle interface asks for one (through the teletext client). The porting layer's
// functions are empty here: opening gives no handle, and every other call does nothing; the
// choices and notifications run all the same.
//
// Locking: the interface mutex guards every field; the selector's own mutex is taken inside it.
// Notifications are made with the interface mutex held (the notifier must not call back).
#ifndef SLX_AV_TELETEXTIF_H
#define SLX_AV_TELETEXTIF_H

#include "slx/av/AnySubtitleControl.h"
#include "slx/av/AnyTeletextRunnerAPI.h"
#include "slx/av/TeletextSelector.h"
#include "slx/av/TeletextStreams.h"
#include "utilities/ZidadMutex.h"

class AnyTeletextNotifier;
class EightBitOsdInterface;
class SystemTimeClockIF;

class TeletextIF : public AnyTeletextRunnerAPI, public AnyTeletextControl {
public:
    enum { NO_PID = 8192, NO_SOURCE = 50 };

    TeletextIF();
    // Stops decoding and closes the handle.
    ~TeletextIF() override;
    // The default preference: "eng" 256, "ger" 128, "swe" 64, "ita" 32, "fre" 16, "spa" 8, "tur"
    // 4, "und" 2; main language 512, initial page 1024, first stream 1. Always true.
    bool initialise(SystemTimeClockIF* clock);
    void setNotifier(AnyTeletextNotifier* notifier);

    // ---- the application's side ----
    bool selectSource(const TeletextSource& source) override;
    void getAvailableTeletextSources(ArrayOfTeletextSource& sources);
    bool teletextAvailable();
    bool setTeletextFont(hal::AnyBitmapFont* font) override;
    void setCountry(CountryCode country);
    LanguageCode getMainLanguage();
    void setPreference(const TeletextPreference& preference) override;
    void getPreference(TeletextPreference& preference) override;

    // ---- the resource side (the teletext client) ----
    void teletextShow(EightBitOsdInterface* facade);
    void teletextHide();
    void showSubtitlePage(unsigned pid, unsigned char magazine, unsigned char page, EightBitOsdInterface* facade);
    void cancelSubtitlePage();
    void flush(bool all);

    // ---- the service runner's side ----
    unsigned getTeletextPid() override;
    void removeStreams() override;
    void updateTeletextStreamRecords(unsigned pid, const LanguageCode& language, unsigned magazine, unsigned page,
                                     unsigned teletextType) override;
    bool findMatchingSource(unsigned& pid, LanguageCode& language) override;
    // Same source with a handle open: true at once; another: the old handle closed. Then opens
    // one; true when a handle is open.
    bool setTransportStreamSource(ZAZ_DeviceSource source) override;
    bool teletextStart() override;
    bool teletextStart(unsigned pid, const LanguageCode& language) override;
    void teletextStop() override;
    // The VBI source: nothing to do.
    bool setVBISource(ZAZ_DeviceSource source);
    bool teletextSelectSource(ZAZ_DeviceSource source) override { return setVBISource(source); }
    void getAvailableSources(MultiLanguageComponent& sources) override;
    void reset();

    bool started();
    unsigned currentPage();

private:
    TeletextIF(const TeletextIF&) = delete;
    TeletextIF& operator=(const TeletextIF&) = delete;

    bool internalStart();
    void internalStop();
    void notify(bool started, unsigned page);

    ZidadMutex m_mutex;
    TeletextStreams m_streams;
    TeletextSelector m_selector;
    bool m_started;
    bool m_restartRequested;
    unsigned m_requestedPid;
    LanguageCode m_requestedLanguage;
    unsigned m_currentPid;
    unsigned char m_magazine;
    unsigned char m_page;
    int m_handle;  // the porting layer's VBI teletext handle; 0 none
    ZAZ_DeviceSource m_source;
    AnyTeletextNotifier* m_notifier;
};

#endif
