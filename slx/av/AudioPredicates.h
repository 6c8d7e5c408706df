// The yes/no tests that audio preferences weigh: tests on one language of a stream (its code, the
// main language of the receiver's country, its audio type) and tests on a stream (its type, the
// channel count and service type of an AC-3 stream, the channel class of an HE-AAC stream).
//
// The code and country tests belong to one preference set each. The others are shared immutable
// objects, one per parameter value, reached through the functions at the end.
#ifndef SLX_AV_AUDIOPREDICATES_H
#define SLX_AV_AUDIOPREDICATES_H

#include "slx/av/AudioLanguage.h"
#include "slx/av/AudioStream.h"
#include "slx/core/CountryIF.h"

namespace Audio {

namespace Iso639 {

class ConstUnaryLanguageFunctor {
public:
    virtual ~ConstUnaryLanguageFunctor() {}
    virtual bool operator()(const Language& language) const = 0;
};

// The language's code equals a language-code entry of the preferences (pointed at, not copied).
class LanguageCodePredicate : public ConstUnaryLanguageFunctor {
public:
    LanguageCodePredicate() : m_code(nullptr) {}
    void setEntry(const LanguageCode* code) { m_code = code; }
    bool operator()(const Language& language) const override { return m_code != nullptr && language.code == *m_code; }

private:
    const LanguageCode* m_code;
};

// The language's code equals the main language of the country ("und" for a country without an
// entry in the country table, which country 0 is).
class LanguageCountryMainPredicate : public ConstUnaryLanguageFunctor {
public:
    explicit LanguageCountryMainPredicate(CountryCode country = 0) { setCountry(country); }
    void setCountry(CountryCode country) {
        m_country = country;
        m_mainLanguage = CountryIF::getMainLanguage(country);
    }
    CountryCode country() const { return m_country; }
    bool operator()(const Language& language) const override { return language.code == m_mainLanguage; }

private:
    CountryCode m_country;
    LanguageCode m_mainLanguage;
};

class LanguageTypePredicate : public ConstUnaryLanguageFunctor {
public:
    explicit LanguageTypePredicate(ISO639LanguageDescriptorAudioType type) : m_type(type) {}
    bool operator()(const Language& language) const override { return language.audioType == m_type; }

private:
    ISO639LanguageDescriptorAudioType m_type;
};

}  // namespace Iso639

class ConstUnaryStreamFunctor {
public:
    virtual ~ConstUnaryStreamFunctor() {}
    virtual bool operator()(const Stream& stream) const = 0;
};

// Never true: the "stream first" weight exists in the set but never counts.
class StreamFirstPredicate : public ConstUnaryStreamFunctor {
public:
    bool operator()(const Stream&) const override { return false; }
};

class StreamTypePredicate : public ConstUnaryStreamFunctor {
public:
    explicit StreamTypePredicate(AudioStreamType type) : m_type(type) {}
    bool operator()(const Stream& stream) const override { return stream.type == m_type; }

private:
    AudioStreamType m_type;
};

// An AC-3 stream (not E-AC-3) with a valid component type of that many channels.
class StreamChannelCountPredicate : public ConstUnaryStreamFunctor {
public:
    explicit StreamChannelCountPredicate(unsigned count) : m_count(count) {}
    bool operator()(const Stream& stream) const override {
        return stream.type == AudioStreamTypes::AC3 && stream.ac3Type.isValid() && stream.ac3Type.numberOfChannels() == m_count;
    }

private:
    unsigned m_count;
};

// An AC-3 stream (not E-AC-3) with a valid component type of that service type.
class StreamServiceTypePredicate : public ConstUnaryStreamFunctor {
public:
    explicit StreamServiceTypePredicate(unsigned serviceType) : m_serviceType(serviceType) {}
    bool operator()(const Stream& stream) const override {
        return stream.type == AudioStreamTypes::AC3 && stream.ac3Type.isValid() && stream.ac3Type.serviceType() == m_serviceType;
    }

private:
    unsigned m_serviceType;
};

// An HE-AAC stream (types 4 to 9) whose AAC type has that channel class.
class AACStreamChannelCountPredicate : public ConstUnaryStreamFunctor {
public:
    explicit AACStreamChannelCountPredicate(unsigned channelClass) : m_class(channelClass) {}
    bool operator()(const Stream& stream) const override {
        return stream.type >= AudioStreamTypes::HE_AAC_LATM && stream.type <= AudioStreamTypes::HE_AAC_ADTS &&
               stream.aacType.numberOfChannels() == m_class;
    }

private:
    unsigned m_class;
};

// The shared tests: audio types 0 to 3, stream types 0 to 8, AC-3 channel counts 0 to 4, AC-3
// service types 0 to 7 and 15, HE-AAC channel classes 1 and 2. Out-of-range parameters give the
// stream-first test, which never holds.
const Iso639::ConstUnaryLanguageFunctor& languageTypePredicate(unsigned audioType);
const ConstUnaryStreamFunctor& streamFirstPredicate();
const ConstUnaryStreamFunctor& streamTypePredicate(unsigned type);
const ConstUnaryStreamFunctor& streamChannelCountPredicate(unsigned count);
const ConstUnaryStreamFunctor& streamServiceTypePredicate(unsigned serviceType);
const ConstUnaryStreamFunctor& aacStreamChannelCountPredicate(unsigned channelClass);

}  // namespace Audio

#endif
