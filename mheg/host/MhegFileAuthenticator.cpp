/*
 * Decides whether a file's bytes agree with the digest listed in the signed hash file of its
 * directory. authenticate gets the parsed hash file from m_hashes, whose parser rests on the
 * signature cache and, through it, on the certificate cache, and match then hashes the data for
 * comparison. initialise has to succeed first, and an object taken from a cache is released after
 * its last use.
 */
#include "mheg/host/MhegFileAuthenticator.h"

#include "slx/dsmcc/FileReference.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("mheg_auth", false);

// Members receive references to earlier ones, and C++ constructs them in the order of their
// declaration, so the order in the class must be kept.
MhegFileAuthenticator::MhegFileAuthenticator(MhegAutoBootPublisher* publisher, AnyMhegFilesystem& files, AnyMhegFilesystem& trusted,
                                             unsigned readWaitMs)
    : m_publisher(publisher), m_filesReader(&files, readWaitMs), m_trustedReader(&trusted, readWaitMs), m_certParser(m_trustedReader),
      m_certificates(m_certParser, kCacheCapacity), m_sigParser(m_filesReader, m_certificates), m_signatures(m_sigParser, kCacheCapacity),
      m_checker(m_signatures, m_certificates), m_signedData(m_filesReader, m_checker), m_hashParser(m_signedData, m_signatures),
      m_hashes(m_hashParser, kCacheCapacity) {}

MhegFileAuthenticator::~MhegFileAuthenticator() {
    // Removed first, so that no auto-boot event reaches the caches while they are emptied.
    if (m_registered && m_publisher != nullptr) m_publisher->removeListener(this);
    // The hash objects' validators use the signature provider, and the signatures' the
    // certificates': emptied in that order.
    m_hashes.clear();
    m_signatures.clear();
    m_certificates.clear();
}

bool MhegFileAuthenticator::initialise() {
    if (m_registered) return true;
    bool ok = m_filesReader.initialise() && m_trustedReader.initialise() && m_certificates.initialise() && m_signatures.initialise() &&
              m_hashes.initialise();
    if (!ok) return false;
    // Registered only once all readers and caches are ready, since an event forces validation in
    // all three caches. m_registered keeps a repeated call from adding the listener twice.
    if (m_publisher != nullptr) m_publisher->addListener(this);
    m_registered = true;
    return true;
}

void MhegFileAuthenticator::forceValidation() {
    m_hashes.forceValidation();
    m_certificates.forceValidation();
    m_signatures.forceValidation();
}

void MhegFileAuthenticator::clear() {
    m_hashes.clear();
    m_signatures.clear();
    m_certificates.clear();
}

bool MhegFileAuthenticator::calculateSHA1(const AnyDataBuffer& data, MhegAuthDigest& digest) {
    digest.setType(MhegAuthDigest::SHA1);
    return MhegAuthHasherSHA1::digest(data, digest.value());
}

bool MhegFileAuthenticator::calculateSHA1WithPrefix(const AnyDataBuffer& data, MhegAuthDigest& digest) {
    digest.setType(MhegAuthDigest::SHA1WithPrefix);
    // For a 5-byte file the hash runs over 00 00 00 01 00 00 00 05 and then the 5 bytes.
    uint32_t prefix[2] = {quoltHtonl(1), quoltHtonl(data.size())};
    MhegAuthHasherSHA1 hasher;
    return hasher.init() && hasher.update(prefix, sizeof prefix) && hasher.update(data) && hasher.done(digest.value());
}

bool MhegFileAuthenticator::match(const AnyDataBuffer& data, const MhegAuthDigest& digest) {
    MhegAuthDigest computed;
    switch (digest.type()) {
    case MhegAuthDigest::NoDigest:
        return true;
    case MhegAuthDigest::SHA1:
        return calculateSHA1(data, computed) && computed == digest;
    case MhegAuthDigest::SHA1WithPrefix:
        return calculateSHA1WithPrefix(data, computed) && computed == digest;
    default:
        return false;
    }
}

int MhegFileAuthenticator::authenticate(const FileReference& reference, const AnyDataBuffer& data, bool recheck) {
    // Only a valid, absolute reference to a file has a directory whose hash file can be looked up;
    // others are rejected before anything is read.
    if (!reference.isValid() || reference.isRelative() || !reference.isFile()) return Rejected;
    FileReference hashFile = MhegAuthHash::makePath(reference);
    if (!hashFile.isValid()) return Rejected;
    if (recheck) m_hashes.forceValidation(hashFile.asString());
    MhegAuthObjectProvider::Status status = MhegAuthObjectProvider::OtherFailure;
    AnyMhegAuthObject* object = m_hashes.get(hashFile.asString(), &status);
    // The cast gives null both for a failed lookup and for an object of another kind, so both end
    // here.
    const MhegAuthHash* hash = dynamic_cast<const MhegAuthHash*>(object);
    if (hash == nullptr) {
        m_hashes.release(object);
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s: no signed hash file (%d)\n", reference.charArray(), status));
        return recheck ? Rejected : Undecided;
    }
    // The answer if the file is not listed or its digest differs. A first pass gives Undecided, so
    // the caller can retry; a recheck gives Undecided only if the hash file was newly built, and
    // otherwise Rejected.
    int result = !recheck || status == MhegAuthObjectProvider::Built ? Undecided : Rejected;
    if (hash->itemCount() == 0) {
        result = NoDigestNeeded;
    } else if (const MhegAuthHashItem* item = hash->find(reference.filename())) {
        if (item->digest().type() == MhegAuthDigest::NoDigest) {
            result = NoDigestNeeded;
        } else if (match(data, item->digest())) {
            result = DigestMatched;
        }
    }
    // The item was obtained from the hash object, so the release waits until the item is no longer
    // used.
    m_hashes.release(object);
    trace_output(&s_tracer, 4, 1, 0, trace_string("%s: %d\n", reference.charArray(), result));
    return result;
}
