// TunerCollection: the receiver's tuners by index, at most four, in the order they were added.
// It does not own them.
#ifndef SLX_TUNERCOLLECTION_H
#define SLX_TUNERCOLLECTION_H

class AnyTuner;

class TunerCollection {
public:
    enum : unsigned { CAPACITY = 4 };

    // Ignores a null tuner and a fifth one.
    void addTuner(AnyTuner* tuner) {
        if (tuner != nullptr && m_count < CAPACITY) m_tuners[m_count++] = tuner;
    }
    // The tuner of the index; null beyond the count.
    AnyTuner* tuner(int index) const {
        unsigned i = static_cast<unsigned>(index);
        return index >= 0 && i < m_count && i < CAPACITY ? m_tuners[i] : nullptr;
    }
    unsigned size() const { return m_count; }
    // Forgets the tuners without deleting them.
    void clear() { m_count = 0; }

private:
    AnyTuner* m_tuners[CAPACITY] = {};
    unsigned m_count = 0;
};

#endif
