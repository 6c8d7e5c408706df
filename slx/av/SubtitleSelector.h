// SubtitleSelector: chooses one subtitle stream of a store by the viewer's preference, an
// explicit choice of source or an override of PID and language. The default stream scores each
// record by the weights that apply to it and takes the highest, the earlier on equal scores;
// a source the viewer chose is kept while the store holds it. In France the first default choice
// becomes the chosen source. Copied by value: the service runner chooses with a copy.
#ifndef SLX_AV_SUBTITLESELECTOR_H
#define SLX_AV_SUBTITLESELECTOR_H

#include "slx/av/SubtitlePreference.h"
#include "slx/av/SubtitleSource.h"
#include "slx/av/SubtitleStreamRecord.h"
#include "slx/core/CountryIF.h"

class SubtitleSelector {
public:
    typedef SubtitleStreamStore::const_iterator Iterator;
    enum : CountryCode { FRANCE = 4 };

    SubtitleSelector();

    void setCountry(CountryCode country);
    CountryCode country() const { return m_country; }
    void setPreference(const SubtitlePreference& preference) { m_preference = preference; }
    const SubtitlePreference& getPreference() const { return m_preference; }
    // Remembers the source as chosen, without a place in the store yet.
    void preselectSource(const SubtitleSource& source);
    // Whether a record matches the source; if so it is chosen at its place.
    bool selectSource(const SubtitleSource& source, Iterator first, Iterator last);
    void selectSourceOverride(unsigned pid, const LanguageCode& language);
    bool getSelectedSource(SubtitleSource& source) const;
    const LanguageCode& getSubtitleLanguageOverride() const { return m_languageOverride; }
    int getSelectedSourceIndex() const { return m_chosenIndex; }
    // The record of the chosen source; last when none.
    Iterator findSourceMatch(Iterator first, Iterator last) const;
    Iterator selectDefaultStream(Iterator first, Iterator last);
    // The first record of the PID and language (an empty language matches any) when the PID is
    // valid, else the default stream.
    Iterator selectStream(unsigned pid, const LanguageCode& language, Iterator first, Iterator last);
    // selectStream with the overrides.
    Iterator selectStream(Iterator first, Iterator last);
    void reset();

    static SubtitleSource sourceOf(const SubtitleStreamRecord& record);
    static bool matches(const SubtitleSource& source, const SubtitleStreamRecord& record);

private:
    int score(const SubtitleStreamRecord& record, bool first) const;

    LanguageCode m_mainLanguage;
    CountryCode m_country;
    SubtitlePreference m_preference;
    SubtitleSource m_chosen;
    int m_chosenIndex;
    LanguageCode m_languageOverride;
    unsigned m_pidOverride;
    bool m_sourceChosen;
};

#endif
