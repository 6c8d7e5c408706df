// TeletextSelector: chooses the teletext stream to decode. A request for a PID (and language)
// takes the first initial page (type 1) of it; otherwise a source the viewer chose while the
// streams hold it; otherwise the best score of the viewer's preference: each preference language
// equal to the stream's adds its weight, the country's main language, an initial page and the
// first stream add theirs. Only a score above 0 chooses a stream, the earlier on equal scores.
// Its own mutex guards the preference, the country and the chosen source.
#ifndef SLX_AV_TELETEXTSELECTOR_H
#define SLX_AV_TELETEXTSELECTOR_H

#include "slx/av/SubtitlePreference.h"
#include "slx/av/SubtitleSource.h"
#include "slx/av/TeletextStreams.h"
#include "slx/core/CountryIF.h"
#include "utilities/ZidadMutex.h"

class TeletextSelector {
public:
    enum { NONE = -1 };
    explicit TeletextSelector(const TeletextStreams& streams);

    void setPreference(const TeletextPreference& preference);
    void getPreference(TeletextPreference& preference) const { preference = m_preference; }
    void setCountry(CountryCode country);
    LanguageCode getMainLanguage() const { return m_mainLanguage; }
    // Whether a stream (an initial page) matches the source; the source is kept when one does.
    // Either way the running stream is to be looked at again.
    bool selectSource(const TeletextSource& source);
    // The chosen stream's PID and language in place of the requested ones; false when none.
    bool findMatchingSource(unsigned& pid, LanguageCode& language);
    int getMatchingStreamIndex(unsigned pid, const LanguageCode& language) const;
    int getDefaultStreamIndex() const;
    // The first initial page of the PID and language (an empty language matches any); NONE.
    int findMatchingTeletextStream(unsigned pid, const LanguageCode& language) const;
    int findMatchingTeletextStream(const TeletextSource& source) const;
    void clearSelectedSource() { m_sourceChosen = false; }
    bool considerRestart() const { return m_considerRestart; }
    void clearConsiderRestart() { m_considerRestart = false; }

private:
    const TeletextStreams& m_streams;
    ZidadMutex m_mutex;
    TeletextPreference m_preference;
    LanguageCode m_mainLanguage;
    TeletextSource m_chosen;
    bool m_sourceChosen;
    bool m_considerRestart;
};

#endif
