// The browser's TLS client certificates: the PKCS #12 files (".p12") of the folder
// DAVED_DIR/certificates, imported into the engine at its start, and the answers to a server's
// request for a client certificate: the certificate bound to the requesting host, or none.
//
// Passwords and host bindings are no part of the program: they come from the file "keys" of the
// same folder, which only the receiver may read (mode 0600, owned by the receiver's user; any
// other file is refused, and then every certificate is offered with an empty password and bound
// to no host). Each line: a file name, its password ("-" for none) and the hosts it is bound to,
// separated by white space; "#" starts a comment.
//
// The receiver's own servers (and the tests' ones), whose certificates no authority the system
// knows signed, are trusted from the file "servers" of that folder: each line a certificate (a
// PEM file of the folder, a plain name) and the hosts it is accepted for. Since it decides whom the
// receiver trusts, it is read only when the folder, the file and each certificate it names belong
// to the receiver's user and no group or other user may write them; a link is not followed.
#ifndef DAVED_DAVEDCERTIFICATEKEEPER_H
#define DAVED_DAVEDCERTIFICATEKEEPER_H

#include "platform/browser/engine/DavedEngine.h"
#include "utilities/QuoltString.h"

#include <string>
#include <vector>

class DavedCertificateKeeper {
public:
    struct DavedCertificateEntry {
        quolt::String fileName;
        quolt::String password;
        std::vector<std::string> hosts;
        int id = 0;
    };
    typedef void (*AnswerCallback)(void* userDatum, int button, int count, int id);

    static DavedCertificateKeeper& getInstance();
    // Stores the engine and empties the list; reads the keys file again.
    void initialise(GOGI_Daved* engine);
    // Trusts the servers file's certificates and imports every ".p12" file of the folder (at
    // engine start, before the engine's thread runs its first slice).
    void importCertificates();
    bool getPasswordForCertificate(const quolt::String& fileName, quolt::String& password) const;
    void addCertificateToList(int id, const quolt::String& fileName, const quolt::String& password);
    // Answers (userDatum, 1, 1, id): the first entry bound to host exactly, or 0.
    bool selectCertificate(AnswerCallback callback, void* userDatum, const quolt::String& host);
    bool browseCertificate(AnswerCallback callback, void* userDatum, const quolt::String& host);
    const std::vector<DavedCertificateEntry>& entries() const { return m_entries; }
    // Whether the keys file was read (false when it was missing or refused).
    bool keysRead() const { return m_keysRead; }
    // The (certificate, host) pairs of the servers file the engine took at the last import.
    int trustedServers() const { return m_trustedServers; }

private:
    DavedCertificateKeeper() {}
    void readKeys();
    void trustServers();

    struct Key {
        std::string fileName;
        std::string password;
        std::vector<std::string> hosts;
    };
    GOGI_Daved* m_engine = nullptr;
    std::vector<DavedCertificateEntry> m_entries;
    std::vector<Key> m_keys;
    bool m_keysRead = false;
    int m_trustedServers = 0;
};

#endif
