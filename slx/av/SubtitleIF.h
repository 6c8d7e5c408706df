// SubtitleIF: the middleware's subtitle interface of the main decoder set. It keeps the subtitle
// streams the current service offers (DVB subtitles and teletext subtitle pages), chooses one by
// the viewer's preference, an explicit choice or an override, starts and stops the DVB subtitle
// decoder or a teletext subtitle page, and shows or hides the result on the subtitle client's OSD
// proxy.
//
// Flags move idle -> start requested (a start with no proxy yet, or showing with no stream) ->
// started (decoder or teletext page running) -> displayed (on screen while showing). Hiding a
// broadcast stream goes back to start requested (decoder stopped, proxy released); showing again
// restarts it with the remembered arguments.
//
// Locking: the stream mutex guards every field below but `m_showing` and `m_dvbMode` reads of the
// lock-free queries. The service runner holds the same mutex while it refills the store. Calls into
// the teletext client and the restart of a show are made after the mutex is released. The calls
// into the subtitle client made under the mutex (proxy creation and release) take no lock of the
// client's, which keeps the order resource lock -> stream mutex that the client's show and hide
// take.
#ifndef SLX_AV_SUBTITLEIF_H
#define SLX_AV_SUBTITLEIF_H

#include "slx/av/AnySubtitleControl.h"
#include "slx/av/AnySubtitleIF.h"
#include "slx/av/SubtitleSelector.h"
#include "slx/av/SubtitleStreamRecord.h"
#include "slx/core/CountryIF.h"
#include "utilities/ZidadMutex.h"

#include <atomic>

class AnyDVBSubtitler;
class AnyMediaPidRemapper;
class AnyTeletextSubtitleClient;
class AnyTeletextSubtitleNotifier;
class EightBitOsdInterface;
class SolvaneIcsDecryptionData;
class SubtitleClient;

class SubtitleIF : public AnySubtitleIF, public AnySubtitleControl {
public:
    enum { NO_PID = 8192 };

    explicit SubtitleIF(AnyDVBSubtitler& decoder);
    ~SubtitleIF() override;
    // Always true.
    bool initialise();

    // ---- transport-stream source, state machine ----
    bool subtitleSelectSource(ZAZ_DeviceSource source) override;
    bool subtitlesAvailable() override;
    // broadcast: a broadcast service or recording (false for a stream an MHEG application plays).
    bool subtitleStart(bool broadcast, const SolvaneIcsDecryptionData* data);
    void subtitleStop();
    void subtitleShow();
    void subtitleHide();
    void freezeSubtitles(bool freeze);
    void flush(bool all);

    // ---- preference and choice ----
    void setPreference(const SubtitlePreference& preference) override;
    void getPreference(SubtitlePreference& preference) override;
    void getSubtitleSelectorCopy(SubtitleSelector& selector);
    SubtitleStreamStore& getSubtitleStreams() { return m_store; }
    ZidadMutex& getSubtitleStreamsMutex() { return m_mutex; }
    bool selectSource(const SubtitleSource& source) override;
    void preselectSource(const SubtitleSource& source);
    bool getSelectedSource(SubtitleSource& source);
    void selectSourceOverride(unsigned pid, const LanguageCode& language) override;
    void clearSelectedSource() override;

    // ---- the stream store ----
    void updateAvailableDVBLanguages(unsigned pid, const LanguageCode& language, unsigned compositionPageId,
                                     unsigned ancillaryPageId, int content, SubtitlingTypeDisplayRatio ratio);
    void updateAvailableVBILanguages(unsigned pid, const LanguageCode& language, unsigned magazine, unsigned page,
                                     TeletextType type);
    void removeStreams();
    void getAvailableDVBStreams(ArrayOfSubtitleStreamRecord& records);
    void getAvailableSources(ArrayOfSubtitleSource& sources) override;
    void reset() override;

    // ---- the service runner's face ----
    bool chooseStream(const PMT& pmt, unsigned& pid, LanguageCode& language) override;
    void getAvailableSources(MultiLanguageComponent& sources) override;

    unsigned getSubtitlePid() override;
    bool showing() const { return m_showing; }
    void setCountry(CountryCode country) override;
    void setPidRemapper(AnyMediaPidRemapper* remapper);
    void setSubtitleClient(SubtitleClient* client);
    void setTeletextClient(AnyTeletextSubtitleClient* client);
    void setTeletextSubtitleNotifier(AnyTeletextSubtitleNotifier* notifier);
    bool isTeletextSubtitle() const { return !m_dvbMode; }
    void lifecycleSuspendAction();
    void lifecycleResumeAction();

    // Shows a teletext subtitle page through the teletext client (no lock of ours).
    void teletextSubtitleShow(AnyTeletextSubtitleClient& client, EightBitOsdInterface* facade, unsigned pid,
                              unsigned char magazine, unsigned char page);
    void teletextSubtitleHide();

private:
    SubtitleIF(const SubtitleIF&) = delete;
    SubtitleIF& operator=(const SubtitleIF&) = delete;

    bool availableLocked() const;
    bool hasProxy() const;
    // Same pid and kind, and the same magazine and page or the same two page ids.
    bool isStreamSelected(const SubtitleStreamRecord& record) const;
    bool internalSubtitleStart(const SubtitleStreamRecord& record);
    void internalSubtitleStop();
    // Under the mutex: starts what the selector chooses; sets teletextShow when a teletext page is
    // to be shown once the mutex is released.
    bool startLocked(bool& teletextShow);

    ZidadMutex m_mutex;
    SubtitleStreamStore m_store;
    SubtitleSelector m_selector;
    bool m_started;
    std::atomic<bool> m_showing;
    bool m_displayed;
    bool m_reselectPending;
    std::atomic<bool> m_dvbMode;
    bool m_frozen;
    unsigned m_currentPid;
    unsigned m_compositionPageId;
    unsigned m_ancillaryPageId;
    unsigned char m_magazine;
    unsigned char m_page;
    AnyMediaPidRemapper* m_remapper;
    ZAZ_DeviceSource m_source;
    bool m_sourceChanged;
    SubtitleClient* m_client;
    AnyDVBSubtitler& m_decoder;
    AnyTeletextSubtitleClient* m_teletext;
    AnyTeletextSubtitleNotifier* m_notifier;
    CountryCode m_country;
    const SolvaneIcsDecryptionData* m_decryption;
    bool m_startRequested;
    bool m_broadcast;
};

#endif
