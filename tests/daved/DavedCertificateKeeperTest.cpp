// The certificate keeper over the recording engine: the ".p12" files of the certificate folder by
// their ending in any case, the passwords and hosts of the keys file only when only the receiver
// may read it, identifiers counting successful imports, and hosts matched exactly; the server
// certificates of the servers file trusted only from files no one but the receiver may change.
#include "daved/DavedCertificateKeeper.h"
#include "tests/daved/RecordingEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_answered = -1;
void* g_datum = nullptr;
void answer(void* datum, int button, int count, int id) {
    EXPECT_EQ(1, button);
    EXPECT_EQ(1, count);
    g_datum = datum;
    g_answered = id;
}

class CertificateKeeper : public ::testing::Test {
protected:
    void SetUp() override {
        recording::reset();
        std::string root = getenv("QUOLT_ROOT");
        dir = root + "/daved_dir";
        folder = dir + "/certificates";
        mkdir(dir.c_str(), 0755);
        mkdir(folder.c_str(), 0755);
        for (const char* name : {"brand.p12", "TEST.P12", "refused.p12", "plain.p12", "notes.txt"})
            std::ofstream(folder + "/" + name) << "x";
        setenv("DAVED_DIR", dir.c_str(), 1);
    }
    void TearDown() override { unsetenv("DAVED_DIR"); }
    void writeKeys(mode_t mode) {
        std::string path = folder + "/keys";
        std::ofstream(path) << "# file password hosts\nbrand.p12 s3cret tv.example.org catchup.example.org\n"
                               "test.p12 quib test.example.org\nplain.p12 - other.example.org\n";
        chmod(path.c_str(), mode);
    }
    std::set<std::string> imports() {
        std::set<std::string> seen;
        for (const recording::Call& c : recording::callsOf("op_import_certificate_noninteractive")) seen.insert(c.text);
        return seen;
    }
    std::string dir, folder;
};

TEST_F(CertificateKeeper, importsTheFolderWithThePasswordsOfAKeysFileOnlyTheReceiverReads) {
    writeKeys(0600);
    DavedCertificateKeeper& keeper = DavedCertificateKeeper::getInstance();
    keeper.initialise(recording::engine());
    EXPECT_TRUE(keeper.keysRead());
    keeper.importCertificates();
    // The upper-case file is imported, with an empty password (known names match exactly).
    EXPECT_EQ((std::set<std::string>{"brand.p12:s3cret", "TEST.P12:", "refused.p12:", "plain.p12:"}), imports());
    EXPECT_EQ(1u, recording::count("op_close_certificate_manager"));
    // Identifiers count the successful imports only.
    std::vector<int> ids;
    for (const auto& entry : keeper.entries()) {
        ids.push_back(entry.id);
        EXPECT_STRNE("refused.p12", entry.fileName.charArray());
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ids);
    int brand = 0;
    for (const auto& entry : keeper.entries())
        if (entry.fileName.compare("brand.p12") == 0) brand = entry.id;
    ASSERT_NE(0, brand);
    int datum = 0;
    keeper.selectCertificate(answer, &datum, "catchup.example.org");
    EXPECT_EQ(brand, g_answered);
    EXPECT_EQ(&datum, g_datum);
    keeper.selectCertificate(answer, &datum, "CATCHUP.example.org");
    EXPECT_EQ(0, g_answered);
    keeper.selectCertificate(answer, &datum, "test.example.org");  // bound to "test.p12", which is not there
    EXPECT_EQ(0, g_answered);
    keeper.browseCertificate(answer, &datum, "tv.example.org");
    EXPECT_EQ(0, g_answered);
}

TEST_F(CertificateKeeper, aKeysFileOthersMayReadIsRefused) {
    writeKeys(0644);
    DavedCertificateKeeper& keeper = DavedCertificateKeeper::getInstance();
    keeper.initialise(recording::engine());
    EXPECT_FALSE(keeper.keysRead());
    keeper.importCertificates();
    EXPECT_EQ((std::set<std::string>{"brand.p12:", "TEST.P12:", "refused.p12:", "plain.p12:"}), imports());
    int datum = 0;
    keeper.selectCertificate(answer, &datum, "tv.example.org");
    EXPECT_EQ(0, g_answered);
}

TEST_F(CertificateKeeper, nothingIsImportedWithoutAnEngine) {
    writeKeys(0600);
    DavedCertificateKeeper& keeper = DavedCertificateKeeper::getInstance();
    keeper.initialise(nullptr);
    keeper.importCertificates();
    EXPECT_EQ(0u, recording::count("op_create_certificate_manager"));
}

// The servers file: each named certificate for each of its hosts; a line naming a path, a link, a
// file others may change, a missing file or no host is left out, with the other lines still read.
class CertificateKeeperServersFile : public CertificateKeeper {
protected:
    void SetUp() override {
        CertificateKeeper::SetUp();
        // Modes set whatever the umask.
        chmod(folder.c_str(), 0755);
        for (const char* name : {"server.pem", "other.pem", "writable.pem"}) {
            std::ofstream(folder + "/" + name) << "x";
            chmod((folder + "/" + name).c_str(), 0644);
        }
        chmod((folder + "/writable.pem").c_str(), 0666);
        mkdir((folder + "/sub").c_str(), 0755);
        std::ofstream(folder + "/sub/inner.pem") << "x";
        symlink("server.pem", (folder + "/link.pem").c_str());
        symlink("/etc/ssl/certs/ca-certificates.crt", (folder + "/system.pem").c_str());
    }
    void writeServers(const std::string& text, mode_t mode = 0644) {
        std::string path = folder + "/servers";
        std::ofstream(path) << text;
        chmod(path.c_str(), mode);
    }
    std::vector<std::string> trusted() {
        DavedCertificateKeeper& keeper = DavedCertificateKeeper::getInstance();
        keeper.initialise(recording::engine());
        keeper.importCertificates();
        std::vector<std::string> seen;
        for (const recording::Call& c : recording::callsOf("op_trust_server_certificate")) seen.push_back(c.text);
        EXPECT_EQ(int(seen.size()), keeper.trustedServers());
        return seen;
    }
    const std::string kLines = "# certificate hosts\n"
                               "server.pem 127.0.0.1 localhost  # the test servers\n"
                               "../daved_dir/certificates/other.pem tv.example.org\n"
                               "sub/inner.pem tv.example.org\n"
                               "/etc/ssl/certs/ca-certificates.crt tv.example.org\n"
                               "link.pem tv.example.org\n"
                               "system.pem tv.example.org\n"
                               "writable.pem tv.example.org\n"
                               "missing.pem tv.example.org\n"
                               "other.pem\n"
                               "other.pem tv/example.org\n"
                               "\n"
                               "other.pem tv.example.org\n";
};

TEST_F(CertificateKeeperServersFile, trustsThePlainFilesOfTheFolderForTheirHosts) {
    writeServers(kLines);
    EXPECT_EQ((std::vector<std::string>{"server.pem:127.0.0.1", "server.pem:localhost", "other.pem:tv.example.org"}), trusted());
}

TEST_F(CertificateKeeperServersFile, isRefusedUnlessOnlyTheReceiverMayChangeIt) {
    // Readable by others is fine (it holds no secret); writable by them is not.
    for (mode_t mode : {mode_t(0664), mode_t(0646), mode_t(0666)}) {
        recording::reset();
        writeServers(kLines, mode);
        EXPECT_TRUE(trusted().empty()) << std::oct << mode;
    }
    // Nor through a link, nor from a folder others may write.
    unlink((folder + "/servers").c_str());
    std::ofstream(folder + "/elsewhere") << kLines;
    chmod((folder + "/elsewhere").c_str(), 0644);
    symlink("elsewhere", (folder + "/servers").c_str());
    recording::reset();
    EXPECT_TRUE(trusted().empty());
    unlink((folder + "/servers").c_str());
    writeServers(kLines);
    chmod(folder.c_str(), 0775);
    recording::reset();
    EXPECT_TRUE(trusted().empty());
    chmod(folder.c_str(), 0755);
    recording::reset();
    EXPECT_EQ(3u, trusted().size());
}

TEST_F(CertificateKeeperServersFile, noFileTrustsNothing) {
    EXPECT_TRUE(trusted().empty());
    // A pipe in its place is refused without waiting for a writer.
    ASSERT_EQ(0, mkfifo((folder + "/servers").c_str(), 0644));
    EXPECT_TRUE(trusted().empty());
}

}  // namespace
