// InjectedFailure: a failure a test asks an object of the simulated chip to give at its next call
// of one kind (a start, a settings change). Guarded by the owning object's lock.
#ifndef PLATFORM_CHIP_INJECTEDFAILURE_H
#define PLATFORM_CHIP_INJECTEDFAILURE_H

class InjectedFailure {
public:
    // The code the next call fails with (0 none).
    void set(int code) { m_code = code; }
    // The code to fail with now (0 none); a failure is given once.
    int take() {
        int code = m_code;
        m_code = 0;
        return code;
    }

private:
    int m_code = 0;
};

#endif
