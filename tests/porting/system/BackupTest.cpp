// Flash file backups: the archive round trip through tar, restores that must not lose the current
// settings, the UBI backup volume and the language-profile folder.
#include "porting/system/zaz_fs_backup.h"

#include "PortingTestSupport.h"

#include <algorithm>

namespace {

const char kFlash[] = "/root/rootfs_frequent_rw/flash_files";
const char kHome[] = "/root/rootfs_frequent_rw/browser/daved_home";
const char kMark[] = "/root/rootfs_rarely_rw/daved_home_backup_check";
const char kArchive[] = "/root/rootfs_rarely_rw/backup.tar";

class BackupTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        writeFile(std::string(kFlash) + "/settings.bin", "settings v1");
        writeFile(std::string(kFlash) + "/services.bin", "services v1");
        writeFile(std::string(kHome) + "/bookmarks", "home v1");
        writeFile(std::string(kHome) + "/download/big.bin", "download");
        writeFile(std::string(kHome) + "/widgets/w.js", "widget");
        makeFolder("/root/rootfs_rarely_rw");
    }

    // The members of an archive, sorted.
    std::vector<std::string> members(const std::string& archive) {
        std::string listing = path("/members");
        std::string command = "tar -tf '" + archive + "' > '" + listing + "' 2>/dev/null";
        EXPECT_EQ(0, system(command.c_str()));
        std::vector<std::string> names;
        std::istringstream lines(readFile("/members"));
        for (std::string line; std::getline(lines, line);) names.push_back(line);
        std::sort(names.begin(), names.end());
        return names;
    }

    // The settings folder as a text: every file's name and contents.
    std::string settings() {
        std::string listing = path("/listing");
        std::string command = "cd '" + path(kFlash) + "' 2>/dev/null && for f in $(ls); do echo \"$f: $(cat $f)\"; done > '" +
                              listing + "'";
        EXPECT_EQ(0, system(command.c_str()));
        return readFile("/listing");
    }

    void changeSettings() {
        writeFile(std::string(kFlash) + "/settings.bin", "settings v2");
        unlink(path(std::string(kFlash) + "/services.bin").c_str());
        writeFile(std::string(kFlash) + "/new.bin", "new");
    }
};

TEST_F(BackupTest, BackupThenRestoreRoundTripsThroughTar) {
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    EXPECT_EQ(0, ZAZ_FsBackUpFileExists());
    ASSERT_EQ(1, ZAZ_FsBackupFlashFiles(0, 0));
    EXPECT_EQ(1, ZAZ_FsBackUpFileExists());
    EXPECT_TRUE(toolCalls().empty());  // no backup partition: no UBI command
    EXPECT_TRUE(exists(kMark));
    EXPECT_FALSE(exists("/root/rootfs_frequent_rw/backup_daved"));
    EXPECT_EQ((std::vector<std::string>{
                  "root/rootfs_frequent_rw/backup_daved/daved_home/",
                  "root/rootfs_frequent_rw/backup_daved/daved_home/bookmarks",
                  "root/rootfs_frequent_rw/backup_daved/daved_home/download/",
                  "root/rootfs_frequent_rw/backup_daved/daved_home/widgets/",
                  "root/rootfs_frequent_rw/flash_files/",
                  "root/rootfs_frequent_rw/flash_files/services.bin",
                  "root/rootfs_frequent_rw/flash_files/settings.bin",
              }),
              members(path(kArchive)));
    std::string saved = settings();

    changeSettings();
    writeFile(std::string(kHome) + "/bookmarks", "home v2");
    ASSERT_EQ(1, ZAZ_FsLoadFromBackup(0, 0));
    EXPECT_EQ(saved, settings());
    EXPECT_EQ("services.bin: services v1\n", saved.substr(0, 26));
    EXPECT_EQ("home v1", readFile(std::string(kHome) + "/bookmarks"));
    EXPECT_FALSE(exists(std::string(kHome) + "/download/big.bin"));  // not kept in the backup
    EXPECT_FALSE(exists("/root/rootfs_frequent_rw/backup_daved"));
}

TEST_F(BackupTest, AMissingOrDamagedArchiveLeavesTheSettingsInPlace) {
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    std::string before = settings();
    EXPECT_EQ(0, ZAZ_FsLoadFromBackup(0, 0));  // no archive
    EXPECT_EQ(before, settings());

    ASSERT_EQ(1, ZAZ_FsBackupFlashFiles(0, 0));
    std::string whole = readFile(kArchive);
    changeSettings();
    std::string current = settings();
    // Garbage, archives cut short inside a member and at a member's end, and an empty file.
    const std::string damaged[] = {std::string(4096, '\x5a'), whole.substr(0, whole.size() / 3), whole.substr(0, 1536),
                                   whole.substr(0, 2048), ""};
    for (const std::string& archive : damaged) {
        writeFile(kArchive, archive);
        EXPECT_EQ(0, ZAZ_FsLoadFromBackup(0, 0)) << archive.size();
        EXPECT_EQ(current, settings());
        EXPECT_EQ("home v1", readFile(std::string(kHome) + "/bookmarks"));
    }
}

TEST_F(BackupTest, ABackupWithoutBrowserHomeLeavesNoMark) {
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    writeFile(kMark, "");  // from an earlier backup
    std::string command = "rm -rf '" + path(kHome) + "'";
    ASSERT_EQ(0, system(command.c_str()));
    ASSERT_EQ(1, ZAZ_FsBackupFlashFiles(0, 0));
    EXPECT_FALSE(exists(kMark));
    EXPECT_EQ(3u, members(path(kArchive)).size());  // the folder and its two files

    // A restore without the mark leaves the browser home as it is.
    writeFile(std::string(kHome) + "/bookmarks", "home v3");
    EXPECT_EQ(1, ZAZ_FsLoadFromBackup(0, 0));
    EXPECT_EQ("home v3", readFile(std::string(kHome) + "/bookmarks"));

    // Clearing without a backup partition removes the mark and keeps the archive.
    writeFile(kMark, "");
    EXPECT_EQ(1, ZAZ_FsClearBackedkupFlashFiles());
    EXPECT_FALSE(exists(kMark));
    EXPECT_TRUE(exists(kArchive));
    EXPECT_EQ(1, ZAZ_FsClearBackedkupFlashFiles());
}

TEST_F(BackupTest, TheBackupVolumeIsMadeOnceAndNeverErasedByACheckOrRestore) {
    ASSERT_TRUE(plat_add_flash_partition(5, "backup", 0x800000));
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    EXPECT_EQ(5, zaz_fs_backup_partition());
    EXPECT_EQ(path("/tmp/backup/backup.tar"), zaz_fs_backup_archive());

    // A fresh partition holds no volume: the first backup makes it.
    ASSERT_EQ(1, ZAZ_FsBackupFlashFiles(0, 0));
    EXPECT_EQ((std::vector<std::string>{
                  "ubiattach -p <root>/dev/mtd5 -d 5",
                  "ubidetach -p <root>/dev/mtd5",
                  "flash_erase <root>/dev/mtd5 0 0",
                  "ubiformat <root>/dev/mtd5",
                  "ubiattach -p <root>/dev/mtd5 -d 5",
                  "ubimkvol <root>/dev/ubi5 -n 0 -N volume_backup -m",
                  "ubidetach -p <root>/dev/mtd5",
                  "ubiattach -p <root>/dev/mtd5 -d 5",
                  "ubidetach -p <root>/dev/mtd5",
              }),
              toolCalls());
    const std::string volumeArchive = "/sys/quolt/mtd/5/volume_backup/backup.tar";
    EXPECT_TRUE(exists(volumeArchive));
    EXPECT_FALSE(exists("/tmp/backup"));  // mounted only while an operation runs
    EXPECT_FALSE(plat_is_mounted(path("/tmp/backup").c_str()));

    clearToolCalls();
    EXPECT_EQ(1, ZAZ_FsBackUpFileExists());
    EXPECT_EQ((std::vector<std::string>{"ubiattach -p <root>/dev/mtd5 -d 5", "ubidetach -p <root>/dev/mtd5"}), toolCalls());
    std::string saved = settings();
    changeSettings();
    ASSERT_EQ(1, ZAZ_FsLoadFromBackup(0, 0));
    EXPECT_EQ(saved, settings());

    // A volume that cannot be mounted: checking and restoring give up and leave it as it is.
    writeFile("/sys/quolt/mtd/5/damaged", "");
    changeSettings();
    std::string current = settings();
    clearToolCalls();
    EXPECT_EQ(0, ZAZ_FsBackUpFileExists());
    EXPECT_EQ(0, ZAZ_FsLoadFromBackup(0, 0));
    EXPECT_EQ(current, settings());
    EXPECT_TRUE(exists(volumeArchive));
    for (const std::string& call : toolCalls()) {
        EXPECT_EQ(std::string::npos, call.find("flash_erase")) << call;
        EXPECT_EQ(std::string::npos, call.find("ubiformat")) << call;
    }

    // A backup re-creates it and writes the new archive.
    ASSERT_EQ(1, ZAZ_FsBackupFlashFiles(0, 0));
    EXPECT_EQ(1, ZAZ_FsBackUpFileExists());

    // Clearing empties the volume.
    EXPECT_EQ(1, ZAZ_FsClearBackedkupFlashFiles());
    EXPECT_FALSE(exists(volumeArchive));
    EXPECT_EQ(0, ZAZ_FsBackUpFileExists());
}

TEST_F(BackupTest, TheLanguageProfileFolderIsFilledAndRemoved) {
    writeFile("/root/lang_profile/langprofile.bin", "lang");
    writeFile("/root/lang_profile/sub/more.bin", "more");
    EXPECT_EQ(1, ZAZ_RemoveProfileFolderFromMntPoint());  // missing: the status query's code
    EXPECT_EQ(0, ZAZ_CopyLangProfileToMntPoint());
    EXPECT_EQ("lang", readFile("/root/rootfs_frequent_rw/profile/langprofile.bin"));
    EXPECT_EQ("more", readFile("/root/rootfs_frequent_rw/profile/sub/more.bin"));
    EXPECT_EQ(0, ZAZ_CopyLangProfileToMntPoint());  // there already

    chmod(path("/root/rootfs_frequent_rw").c_str(), 0755);
    chmod(path("/root/rootfs_frequent_rw/profile/sub").c_str(), 0555);
    EXPECT_EQ(0, ZAZ_RemoveProfileFolderFromMntPoint());
    EXPECT_FALSE(exists("/root/rootfs_frequent_rw/profile"));
    struct stat info;
    ASSERT_EQ(0, stat(path("/root/rootfs_frequent_rw").c_str(), &info));
    EXPECT_EQ(0755u, info.st_mode & 0777);  // the settings folder keeps its permissions
    ASSERT_EQ(0, stat(path(std::string(kFlash) + "/settings.bin").c_str(), &info));
    EXPECT_NE(0777u, info.st_mode & 0777);
}

}  // namespace
