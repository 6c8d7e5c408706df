// MhegFileAuthenticator: whether a file fetched over the interaction channel is authentic, from
// the signed hash file "auth.hash" of its directory. Hash and signature files are read from the
// file system that served the file (the HTTP file system), certificates from the trusted one (the
// carousel). Each auto-boot and new data service forces every cached security file to be checked
// again at its next use.
//
// authenticate answers: 0 not authentic; 1 not decided (try again with a fresh hash file and
// file); 2 the file needs no digest (listed without one, or the hash file names the directory);
// 3 its digest matched. Digest type 2 is the SHA-1 of the file, type 3 the SHA-1 of the 32-bit
// big-endian values 1 and the file's length followed by the file.
//
// Used on one thread at a time (the authenticated file system's).
#ifndef MHEG_HOST_MHEGFILEAUTHENTICATOR_H
#define MHEG_HOST_MHEGFILEAUTHENTICATOR_H

#include "mheg/host/MhegAuthHash.h"
#include "mheg/host/MhegAuthSig.h"
#include "mheg/host/MhegAutoBootPublisher.h"

class FileReference;

class MhegFileAuthenticator : public AnyMhegAutoBootListener {
public:
    enum Result { Rejected = 0, Undecided = 1, NoDigestNeeded = 2, DigestMatched = 3 };
    enum { kCacheCapacity = 10 };

    MhegFileAuthenticator(MhegAutoBootPublisher* publisher, AnyMhegFilesystem& files, AnyMhegFilesystem& trusted,
                          unsigned readWaitMs = MhegSynchronousFileOpener::kWaitMs);
    ~MhegFileAuthenticator() override;

    bool initialise();
    void onAutoBoot() override { forceValidation(); }
    void onGotDataService() override { forceValidation(); }
    void forceValidation();
    void clear();

    int authenticate(const FileReference& reference, const AnyDataBuffer& data, bool recheck);
    static bool match(const AnyDataBuffer& data, const MhegAuthDigest& digest);
    static bool calculateSHA1(const AnyDataBuffer& data, MhegAuthDigest& digest);
    static bool calculateSHA1WithPrefix(const AnyDataBuffer& data, MhegAuthDigest& digest);

    // Security files read so far from each file system.
    unsigned filesRead() const { return m_filesReader.reads(); }
    unsigned trustedFilesRead() const { return m_trustedReader.reads(); }

private:
    MhegFileAuthenticator(const MhegFileAuthenticator&) = delete;
    MhegFileAuthenticator& operator=(const MhegFileAuthenticator&) = delete;

    MhegAutoBootPublisher* m_publisher;
    bool m_registered = false;
    MhegAuthObjectReader m_filesReader;
    MhegAuthObjectReader m_trustedReader;
    MhegAuthCertParser m_certParser;
    MhegAuthObjectProvider m_certificates;
    MhegAuthSigParser m_sigParser;
    MhegAuthObjectProvider m_signatures;
    MhegAuthSignatureChecker m_checker;
    MhegAuthSignedDataProvider m_signedData;
    MhegAuthHashParser m_hashParser;
    MhegAuthObjectProvider m_hashes;
};

#endif
