// SolvaneSystemMonitor: the hidden test-render trigger. It watches every key after the key-press
// manager has handled it, and every service a scan finds; an 11-key sequence on the remote
// control, or a service whose name begins with a 10-character prefix, makes the OSD plane it
// was built with draw its test picture. Keys arrive on the remote control's thread only, scan
// results on the service finder's thread only, so neither needs a lock.
#ifndef IVRA_SOLVANESYSTEMMONITOR_H
#define IVRA_SOLVANESYSTEMMONITOR_H

#include "ivra/AnyZAZKeypressHandler.h"

class AnyTestRenderer;

class SolvaneSystemMonitor : public AnyZAZKeypressHandler {
public:
    enum { SEQUENCE_LENGTH = 11, PREFIX_LENGTH = 10 };

    // renderer: the first OSD plane whose colour model is CLUT8 (not owned).
    explicit SolvaneSystemMonitor(AnyTestRenderer& renderer) : m_renderer(renderer), m_filled(0) {}

    // Adds the key to the sequence typed so far; a key that breaks the sequence empties it (and
    // does not start a new one); the complete sequence draws the test picture and keeps the first
    // ten keys, so one more press of the last key draws it again. True when it drew.
    bool handleKeypress(ZAZ_keypressId key) override;
    // The raw names of the services a scan found, in list order: the first whose first ten bytes
    // are the prefix draws the test picture, once for the whole list.
    void servicesFound(const char* const* rawNames, const unsigned* lengths, unsigned count);
    // Draws the test picture at once.
    void execute();

    // The key ids of the sequence and the prefix, in clear (tests).
    static ZAZ_keypressId sequenceKey(unsigned index);
    static void prefix(char (&text)[PREFIX_LENGTH + 1]);

private:
    AnyTestRenderer& m_renderer;
    unsigned char m_keys[SEQUENCE_LENGTH];
    int m_filled;
};

#endif
