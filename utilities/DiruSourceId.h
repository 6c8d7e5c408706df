// DiruSourceId: the identifier of a broadcast source as the MHEG host interface passes it; a
// value that may be absent. Two absent ids are equal whatever value they hold.
#ifndef UTILITIES_DIRUSOURCEID_H
#define UTILITIES_DIRUSOURCEID_H

class DiruSourceId {
public:
    DiruSourceId() : m_value(0), m_valid(false) {}
    explicit DiruSourceId(int value) : m_value(value), m_valid(true) {}

    int value() const { return m_value; }
    bool isValid() const { return m_valid; }

    bool operator==(const DiruSourceId& other) const {
        return m_valid == other.m_valid && (!m_valid || m_value == other.m_value);
    }
    bool operator!=(const DiruSourceId& other) const { return !(*this == other); }

private:
    int m_value;
    bool m_valid;
};

#endif
