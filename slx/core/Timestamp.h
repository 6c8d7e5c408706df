// Timestamp: when a stored section last arrived, as one reading of the monotonic millisecond
// clock; 0 means unset. Freshness rules compare the age d = now - stamp (a wrapping 32-bit
// difference) with a maximum age; an age of 12.5 hours or more is taken for a clock jump and
// ignored, and an age between 11.5 hours (and 1 ms) and 12.5 hours clears the stamp.
#ifndef SLX_TIMESTAMP_H
#define SLX_TIMESTAMP_H

class Timestamp {
public:
    enum : unsigned {
        CLEAR_FROM = 41400001u,  // 11.5 hours and 1 ms
        IGNORED_FROM = 45000000u  // 12.5 hours
    };

    Timestamp() : m_time(0) {}
    explicit Timestamp(unsigned time) : m_time(time) {}

    // Stores the clock reading, or 1 when the clock reads 0, so the stamp is set.
    void setToNow();
    // The same with the clock as of the system's last tick (ZIDAD_TimeRecent): for stamps set
    // very often, such as a section's arrival.
    void setToRecentNow();
    // A timestamp set to now.
    static Timestamp now();

    bool isSet() const { return m_time != 0; }
    unsigned value() const { return m_time; }
    void clear() { m_time = 0; }

    // Ageing: false for an unset stamp; clears the stamp and answers false when it is older
    // than maxAge (but younger than 12.5 hours); true otherwise.
    bool maintain(unsigned maxAge, unsigned now);
    // Whether the stamp is older than maxAge: an unset stamp is; one of 11.5 to 12.5 hours is
    // cleared and is; one of 12.5 hours or more is not.
    bool isOlderThan(unsigned maxAge, unsigned now);

private:
    unsigned m_time;
};

#endif
