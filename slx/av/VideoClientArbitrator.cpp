/*
 * Keeps one hide flag for each known client; hiddenFlag maps a client to its flag, and its null
 * result makes the requests of an unknown client fail.
 */
#include "slx/av/VideoClientArbitrator.h"

VideoClientArbitrator::VideoClientArbitrator() : m_hiddenByMheg(false), m_hiddenByMiddleware(false), m_hiddenByUi(false), m_frozenByUi(false) {}

bool* VideoClientArbitrator::hiddenFlag(ClientID client) {
    switch (client) {
    case UI_APPLICATION: return &m_hiddenByUi;
    case MHEG: return &m_hiddenByMheg;
    case MIDDLEWARE: return &m_hiddenByMiddleware;
    }
    return nullptr;
}

bool VideoClientArbitrator::requestShowVideo(ClientID client) {
    bool* hidden = hiddenFlag(client);
    if (hidden == nullptr) return false;
    *hidden = false;
    // While MHEG still hides, a show from the UI clears only the UI's flag and returns false.
    return !m_hiddenByUi && !m_hiddenByMheg && !m_hiddenByMiddleware;
}

bool VideoClientArbitrator::requestHideVideo(ClientID client) {
    bool* hidden = hiddenFlag(client);
    if (hidden == nullptr) return false;
    *hidden = true;
    // One raised flag is enough to hide the picture, so the other flags are not consulted.
    return true;
}

bool VideoClientArbitrator::requestFreezeVideo(ClientID client, bool freeze) {
    if (client == UI_APPLICATION) {
        m_frozenByUi = freeze;
        return true;
    }
    if (hiddenFlag(client) == nullptr || m_frozenByUi) return false;
    m_frozenByUi = false;
    return true;
}
