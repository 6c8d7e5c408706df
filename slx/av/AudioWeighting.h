// The weights of audio preferences. A Weighting holds a weight (0 at construction). A
// LanguageWeighting or StreamWeighting adds the test it weighs. A LanguagePreference or
// StreamPreference also keeps itself in its preference set's list of active weightings of its
// kind exactly while its weight is not 0, so that scoring only ever walks weights that count.
//
// Weightings point at their set's own tests and lists: they are never copied (a preference set
// copies weights, see AnyPreferences).
#ifndef SLX_AV_AUDIOWEIGHTING_H
#define SLX_AV_AUDIOWEIGHTING_H

#include "slx/av/AudioPredicates.h"
#include "utilities/TypedArray.h"

namespace Audio {

class Weighting {
public:
    Weighting() : m_weight(0) {}
    Weighting(const Weighting&) = delete;
    Weighting& operator=(const Weighting&) = delete;
    virtual ~Weighting() {}
    virtual Weighting& operator=(unsigned weight) {
        m_weight = weight;
        return *this;
    }
    operator unsigned() const { return m_weight; }

protected:
    unsigned m_weight;
};

class LanguageWeighting : public Weighting {
public:
    using Weighting::operator=;
    LanguageWeighting() : m_predicate(nullptr) {}
    void setPredicate(const Iso639::ConstUnaryLanguageFunctor& predicate) { m_predicate = &predicate; }
    bool accepts(const Iso639::Language& language) const { return m_predicate != nullptr && (*m_predicate)(language); }

private:
    const Iso639::ConstUnaryLanguageFunctor* m_predicate;
};

class StreamWeighting : public Weighting {
public:
    using Weighting::operator=;
    StreamWeighting() : m_predicate(nullptr) {}
    void setPredicate(const ConstUnaryStreamFunctor& predicate) { m_predicate = &predicate; }
    bool accepts(const Stream& stream) const { return m_predicate != nullptr && (*m_predicate)(stream); }

private:
    const ConstUnaryStreamFunctor* m_predicate;
};

QUOLT_DECLARE_ARRAY(VectorOfLanguageWeightingPtr, LanguageWeighting*);
QUOLT_DECLARE_ARRAY(VectorOfStreamWeightingPtr, StreamWeighting*);

// Removes every pointer to weighting from the list (the kept ones move forward).
template <class List, class W>
void removeWeighting(List& list, const W* weighting) {
    auto kept = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it != weighting) *kept++ = *it;
    }
    list.erase(kept, list.end());
}

// A weighting of Kind (LanguageWeighting or StreamWeighting) kept in List, its preference set's
// list of active weightings of that kind, exactly while its weight is not 0.
template <class Kind, class List>
class ActiveWeighting : public Kind {
public:
    ActiveWeighting() : m_active(nullptr) {}
    void setActiveList(List& active) { m_active = &active; }
    ActiveWeighting& operator=(unsigned weight) override {
        if (this->m_weight != 0 && m_active != nullptr) removeWeighting(*m_active, static_cast<Kind*>(this));
        this->m_weight = weight;
        if (this->m_weight != 0 && m_active != nullptr) m_active->push_back(this);
        return *this;
    }

private:
    List* m_active;
};

class LanguagePreference : public ActiveWeighting<LanguageWeighting, VectorOfLanguageWeightingPtr> {
public:
    using ActiveWeighting::operator=;
};

class StreamPreference : public ActiveWeighting<StreamWeighting, VectorOfStreamWeightingPtr> {
public:
    using ActiveWeighting::operator=;
};

}  // namespace Audio

#endif
