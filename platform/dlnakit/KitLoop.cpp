/*
 * Runs a GLib main context inside an event loop that offers only socket and timer callbacks. Each
 * host entry has a Token on the heap, owned by m_tokens until disarm() deletes it. m_fds keeps the
 * result of the last query, which the next check must be given again. enter() and leave() nest by
 * a depth count, and m_inPump keeps leave() from arming while fired() is at work.
 */
#include "platform/dlnakit/KitLoop.h"

#include "platform/dlnakit/dlnakit.h"

namespace dlnakit {

namespace {

KitLoop* s_loop = nullptr;

}  // namespace

// Each successful call needs one release(). A different progress handle is refused while the loop
// exists.
KitLoop* KitLoop::acquire(void* progress) {
    if (s_loop != nullptr && s_loop->m_progress != progress) return nullptr;
    if (s_loop == nullptr) s_loop = new KitLoop(progress);
    ++s_loop->m_users;
    return s_loop;
}

void KitLoop::release(KitLoop* loop) {
    if (loop == nullptr || --loop->m_users > 0) return;
    if (s_loop == loop) s_loop = nullptr;
    delete loop;
}

KitLoop::KitLoop(void* progress)
    : m_progress(progress), m_context(g_main_context_new()), m_priority(G_PRIORITY_DEFAULT), m_depth(0), m_users(0),
      m_inPump(false) {}

KitLoop::~KitLoop() {
    disarm();
    g_main_context_unref(m_context);
}

void KitLoop::enter() {
    if (m_depth++ == 0) {
        g_main_context_acquire(m_context);
        g_main_context_push_thread_default(m_context);
    }
}

void KitLoop::leave() {
    if (--m_depth > 0) return;
    g_main_context_pop_thread_default(m_context);
    g_main_context_release(m_context);
    // A call from outside may have added sources, so the entries are asked for anew. Inside
    // fired() this is left to its own arm() at the end.
    if (!m_inPump) {
        disarm();
        arm();
    }
}

void KitLoop::disarm() {
    for (Token* token : m_tokens) {
        if (token->entry != nullptr) dlnaProgressEntryCancelPeer(m_progress, token->entry);
        delete token;
    }
    m_tokens.clear();
}

void KitLoop::addToken(Token* token, void* entry) {
    // The host gave no entry, so no callback will bring this token back and it is freed here.
    if (entry == nullptr) {
        delete token;
        return;
    }
    token->entry = entry;
    m_tokens.push_back(token);
}

void KitLoop::arm() {
    g_main_context_acquire(m_context);
    gint timeout = -1;
    if (g_main_context_prepare(m_context, &m_priority)) timeout = 0;
    m_fds.resize(8);
    gint timeoutQuery = -1;
    for (;;) {
        // The query returns how many descriptors it needs, which may exceed the array; it is then
        // enlarged and the query repeated.
        gint needed = g_main_context_query(m_context, m_priority, &timeoutQuery, m_fds.data(),
                                           static_cast<gint>(m_fds.size()));
        if (needed <= static_cast<gint>(m_fds.size())) {
            m_fds.resize(static_cast<size_t>(needed));
            break;
        }
        m_fds.resize(static_cast<size_t>(needed));
    }
    g_main_context_release(m_context);
    if (timeout != 0) timeout = timeoutQuery;
    if (m_awaiting > 0 && (timeout < 0 || timeout > AWAIT_MS)) timeout = AWAIT_MS;
    for (const GPollFD& fd : m_fds) {
        if ((fd.events & (G_IO_IN | G_IO_HUP | G_IO_ERR | G_IO_PRI)) != 0) {
            Token* token = new Token{this, nullptr};
            addToken(token, dlnaProgressReadAddPeer(m_progress, &KitLoop::onSocket, token, fd.fd));
        }
        if ((fd.events & G_IO_OUT) != 0) {
            Token* token = new Token{this, nullptr};
            addToken(token, dlnaProgressWriteAddPeer(m_progress, &KitLoop::onSocket, token, fd.fd));
        }
    }
    if (timeout >= 0) {
        // 1500 ms becomes 1 s and 500000 µs.
        dlna_timeval_ delay{timeout / 1000, (timeout % 1000) * 1000};
        Token* token = new Token{this, nullptr};
        addToken(token, dlnaProgressTimerAddPeer(m_progress, &KitLoop::onTimer, token, &delay));
    }
}

int KitLoop::onSocket(int, void* data) {
    Token* token = static_cast<Token*>(data);
    token->loop->fired(token);
    return 0;
}

int KitLoop::onTimer(void* data) {
    Token* token = static_cast<Token*>(data);
    token->loop->fired(token);
    return 0;
}

void KitLoop::fired(Token* token) {
    // The entry that fired is retired by the host when this returns: only the others are
    // cancelled.
    token->entry = nullptr;
    // Deletes the fired token too, so it must not be used below.
    disarm();
    m_inPump = true;
    enter();
    for (GPollFD& fd : m_fds) fd.revents = 0;
    // The host reports one ready descriptor at a time; this poll, without waiting, collects the
    // state of all of them for the check.
    if (!m_fds.empty()) g_poll(m_fds.data(), static_cast<guint>(m_fds.size()), 0);
    if (g_main_context_check(m_context, m_priority, m_fds.data(), static_cast<gint>(m_fds.size())))
        g_main_context_dispatch(m_context);
    leave();
    m_inPump = false;
    arm();
}

}  // namespace dlnakit
