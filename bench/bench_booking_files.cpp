// The booking files: bookings of 3 contents and 5 instances each created, saved (main file and
// backup, each through a temporary name) and read back by fresh collections on the simulated fixed
// disk, beside stdio writing and reading the same bytes to the same number of files; the formats
// alone (1,000 bookings encoded and decoded in memory); the locator parser and asURL beside
// sscanf and snprintf of the same texts. The drive's root lies in /dev/shm where there is one, so
// the figures are the system's work, not the host disk's syncs.
#include "bench/DvrBenchDrive.h"
#include "booking_system/Booking.h"
#include "booking_system/BookingCollection.h"
#include "booking_system/BookingStorage.h"
#include "booking_system/Content.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/ContentStorage.h"
#include "booking_system/TvaDvbLocator.h"
#include "booking_system/TxInstanceCollection.h"
#include "booking_system/TxInstanceStorage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Paths in the drive's own form. The collections take them as IVRAFilePath, while the shell and
// stdio need the host paths that benchPlatform makes of them. Both folders lie under
// 0,a:/DVR/STORAGE, which benchDrive creates first.
const char BENCH_BOOKINGS[] = "0,a:/DVR/STORAGE/BOOKINGS";
const char BENCH_BACKUP[] = "0,a:/DVR/STORAGE/BOOKBKUP";
// 40 bookings, 40 x 3 = 120 contents and 120 x 5 = 600 instances make the 760 objects; one main
// and one backup file for each gives 1,520.
const int BENCH_FILE_BOOKINGS = 40;  // 760 objects, 1,520 files

// The drive, made once; its root in /dev/shm when the host has it.
DvrBenchDrive& benchDrive() {
    // Held by a pointer that is not deleted, so the drive lasts until the process ends. The lambda
    // runs on the first call only, and callers test ready() before using the drive.
    static DvrBenchDrive* drive = [] {
        struct stat info;
        // The folder must exist and be writable by this process; otherwise the root goes to /tmp
        // and the timings include that file system's work.
        bool shm = stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && access("/dev/shm", W_OK) == 0;
        DvrBenchDrive* d = new DvrBenchDrive(shm ? "/dev/shm" : "/tmp");
        // The order matters: the parent folder comes before the two folders inside it.
        for (const char* folder : {"0,a:/DVR/STORAGE", BENCH_BOOKINGS, BENCH_BACKUP}) ZAZ_FsCreateDirectory(folder);
        return d;
    }();
    return *drive;
}

std::string benchPlatform(const char* driveForm) {
    char path[ZAZ_FS_PATH_SIZE] = {0};
    ZAZ_FsFilespecToPlatformPath(driveForm, path);
    return path;
}

void clearBenchFolders() {
    // The asterisks stand outside the single quotes so that the shell expands them. The files go
    // and the folders stay, ready for the next save; -f keeps rm quiet when a folder is already
    // empty.
    std::string command = "rm -f '" + benchPlatform(BENCH_BOOKINGS) + "'/* '" + benchPlatform(BENCH_BACKUP) + "'/*";
    if (system(command.c_str()) != 0) return;
}

std::string benchLocator(int service, int eventId, int hour) {
    char text[128];
    std::snprintf(text, sizeof text, "dvb://233a.1004.%x;%x@2014-03-%02dT%02d:00:00Z--PT00H30M00S", service, eventId, 5 + hour / 24, hour % 24);
    return text;
}

// Bookings of 3 contents of 5 instances each, created (and so saved) in the collections.
void makeBookings(int count, BookingCollection& bookings, ContentCollection& contents, TxInstanceCollection& instances) {
    for (int i = 0; i < count; ++i) {
        std::string crid = "crid://bench.example/series/" + std::to_string(i);
        Booking* b = bookings.createBooking(crid.c_str(), true, "A series of films", "Every week, the best films", Guidance(), 2, false,
                                            Booking::SHOWN_REPEATING, true, 120, 0, nullptr);
        for (int j = 0; j < 3; ++j) {
            Content* c = contents.createContent((crid + "/" + std::to_string(j)).c_str(), Content::SINGLE_INSTANCE, b);
            for (int k = 0; k < 5; ++k) {
                // Numbers every instance of the run differently, from 1 up. For i = 1, j = 2, k =
                // 3 it is (3 + 2) * 5 + 3 + 1 = 29, and 29 / 7 puts the start at 04:00; the
                // remainder by 48 keeps all starts within two days.
                int event = (i * 3 + j) * 5 + k + 1;
                instances.createTxInstance(UString(benchLocator(0x1000 + k, event, (event / 7) % 48).c_str()), DateTime(1394000000), "Film",
                                           "A film", c);
            }
        }
        // Saved only once its three contents and their instances exist; the contents follow in one
        // save after the last booking.
        b->save();
    }
    contents.save();
}

void BM_BookingFilesSaveAndRead(benchmark::State& state) {
    if (!benchDrive().ready()) {
        state.SkipWithError("no drive");
        return;
    }
    IVRAFilePath main(BENCH_BOOKINGS), backup(BENCH_BACKUP);
    for (auto _ : state) {
        // Removing old files is kept out of the figure, and it ensures that the reads below find
        // only what this pass has saved.
        state.PauseTiming();
        clearBenchFolders();
        state.ResumeTiming();
        int lastId = 0;
        // One counter serves all three collections, so no id is given twice across bookings,
        // contents and instances. It is captured by reference and must outlive the collections
        // that call it.
        auto next = [&] { return ++lastId; };
        {
            // The inner scope destroys these collections before the reading starts, so the objects
            // counted at the end come from the files and not from memory. Their destruction is
            // timed too.
            BookingCollection bookings(main, backup, next);
            ContentCollection contents(main, backup, next);
            TxInstanceCollection instances(main, backup, next);
            makeBookings(static_cast<int>(state.range(0)), bookings, contents, instances);
        }
        BookingCollection bookings(main, backup, next);
        ContentCollection contents(main, backup, next);
        TxInstanceCollection instances(main, backup, next);
        int highest = 0;
        bookings.read(highest);
        contents.read(highest);
        instances.read(highest);
        // Links are made only after all three reads, when both ends of each link can be present:
        // instances to contents first, then contents to bookings.
        contents.crossReferenceTxInstances(instances);
        bookings.crossReferenceBookings(contents);
        benchmark::DoNotOptimize(highest);
        // A check on the round trip: with 40 bookings it shows 760 when every object came back.
        state.counters["objects"] = bookings.getNumberOfBookings() + contents.getNumberOfContent() + instances.getNumberOfInstances();
    }
}
BENCHMARK(BM_BookingFilesSaveAndRead)->Arg(BENCH_FILE_BOOKINGS)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same bytes to as many files through stdio: written to a temporary name and renamed, twice
// (main and backup), then each main file read whole.
void BM_StdioSameBytes(benchmark::State& state) {
    if (!benchDrive().ready()) {
        state.SkipWithError("no drive");
        return;
    }
    clearBenchFolders();
    std::vector<std::vector<unsigned char>> files;
    {
        int lastId = 0;
        auto next = [&] { return ++lastId; };
        IVRAFilePath main(BENCH_BOOKINGS), backup(BENCH_BACKUP);
        // Real collections are filled only to obtain objects to encode. Creating them also writes
        // files into the benchmark's folders.
        BookingCollection bookings(main, backup, next);
        ContentCollection contents(main, backup, next);
        TxInstanceCollection instances(main, backup, next);
        makeBookings(static_cast<int>(state.range(0)), bookings, contents, instances);
        std::vector<unsigned char> bytes;
        // Keeps a copy of each object's encoded bytes; an object that fails to encode is left out,
        // so the count reported later is of the files really written.
        for (int i = 0; i < bookings.getNumberOfBookings(); ++i)
            if (BookingStorage::encode(*bookings.getBookingByIndex(i), bytes)) files.push_back(bytes);
        for (int i = 0; i < contents.getNumberOfContent(); ++i)
            if (ContentStorage::encode(*contents.getContentByIndex(i), bytes)) files.push_back(bytes);
        for (int i = 0; i < instances.getNumberOfInstances(); ++i)
            if (TxInstanceStorage::encode(*instances.getTxInstanceByIndex(i), bytes)) files.push_back(bytes);
    }
    // Removes what the collections have just saved, so stdio starts with empty folders as the
    // other benchmark does.
    clearBenchFolders();
    std::string folders[2] = {benchPlatform(BENCH_BOOKINGS), benchPlatform(BENCH_BACKUP)};
    for (auto _ : state) {
        for (size_t i = 0; i < files.size(); ++i) {
            for (const std::string& folder : folders) {
                std::string path = folder + "/" + std::to_string(i) + ".f";
                FILE* f = std::fopen((path + ".new").c_str(), "wb");
                if (f == nullptr) continue;
                std::fwrite(files[i].data(), 1, files[i].size(), f);
                std::fclose(f);
                // The final name appears only after the file is written and closed; rename
                // replaces a file left there by an earlier pass.
                std::rename((path + ".new").c_str(), path.c_str());
            }
        }
        // One buffer serves all the files, and each is read by a single fread, so at most 16,384
        // bytes of a file are taken.
        std::vector<unsigned char> buffer(16384);
        size_t total = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            FILE* f = std::fopen((folders[0] + "/" + std::to_string(i) + ".f").c_str(), "rb");
            if (f == nullptr) continue;
            total += std::fread(buffer.data(), 1, buffer.size(), f);
            std::fclose(f);
        }
        benchmark::DoNotOptimize(total);
        state.counters["objects"] = static_cast<double>(files.size());
    }
    clearBenchFolders();
}
BENCHMARK(BM_StdioSameBytes)->Arg(BENCH_FILE_BOOKINGS)->Iterations(1)->Unit(benchmark::kMillisecond);

// The formats alone: 1,000 bookings of 3 contents and 5 instances encoded and decoded in memory.
void BM_BookingFormatsInMemory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Content>> contents;
    // The vectors own the objects, and the associations below take plain pointers to them. Growth
    // of a vector moves the unique_ptrs but not the objects, so those pointers stay valid.
    std::vector<std::unique_ptr<TxInstance>> instances;
    std::vector<std::unique_ptr<Booking>> bookings;
    for (int i = 0; i < count; ++i) {
        // The id ranges do not meet for 1,000 bookings: 1 to 1,000 here, 100,000 to 102,999 for
        // contents and 200,000 to 214,999 for instances.
        bookings.emplace_back(new Booking(i + 1, nullptr));
        std::string crid = "crid://bench.example/series/" + std::to_string(i);
        bookings.back()->initialise(crid.c_str(), true, "A series of films", "Every week", Guidance(), 120, nullptr, 2, false,
                                    Booking::SHOWN_REPEATING, true, 0);
        for (int j = 0; j < 3; ++j) {
            contents.emplace_back(new Content(100000 + i * 3 + j, nullptr));
            contents.back()->initialise((crid + "/" + std::to_string(j)).c_str(), Content::SINGLE_INSTANCE);
            bookings.back()->associateContent(contents.back().get(), false);
            for (int k = 0; k < 5; ++k) {
                instances.emplace_back(new TxInstance(200000 + (i * 3 + j) * 5 + k, nullptr));
                CarouselDvbLocator* l = new CarouselDvbLocator();
                l->initialise(benchLocator(0x1000 + k, (i * 3 + j) * 5 + k + 1, k).c_str());
                instances.back()->takeDvbLocator(l);
                instances.back()->setNameAndDescription("Film", "A film");
                contents.back()->associateTxInstance(instances.back().get());
            }
        }
    }
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        size_t total = 0;
        // One target of each type takes every decode in turn, so the loop does not include
        // constructing an object per record.
        Booking b(0, nullptr);
        Content c(0, nullptr);
        TxInstance t(0, nullptr);
        // Decoding runs only if encoding succeeded, and the size counts only if both did, so
        // failures lower the byte rate.
        for (const auto& x : bookings) total += BookingStorage::encode(*x, bytes) && BookingStorage::decode(bytes, b) ? bytes.size() : 0;
        for (const auto& x : contents) total += ContentStorage::encode(*x, bytes) && ContentStorage::decode(bytes, c) ? bytes.size() : 0;
        for (const auto& x : instances) total += TxInstanceStorage::encode(*x, bytes) && TxInstanceStorage::decode(bytes, t) ? bytes.size() : 0;
        benchmark::DoNotOptimize(total);
        // SetBytesProcessed replaces the value, so each pass adds its total to what is already
        // there.
        state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(total));
    }
}
BENCHMARK(BM_BookingFormatsInMemory)->Arg(1000)->MinTime(0.5)->Unit(benchmark::kMillisecond);

// The three forms differ: a full locator, one with no transport stream, event id or seconds, and
// one lasting more than a day.
const char* const BENCH_LOCATOR_TEXTS[] = {
    "dvb://233a.1004.1044;d3f@2014-03-05T20:00:00Z--PT01H30M00S",
    "dvb://233a..1044@2014-03-05T21:45Z--PT00H45M",
    "dvb://233a.1004.10bf;2a@2014-12-31T23:59:59Z--PT25H00M00S",
};

void BM_LocatorParse(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* text : BENCH_LOCATOR_TEXTS) {
            TvaDvbLocator l;
            benchmark::DoNotOptimize(l.initialise(text));
            benchmark::DoNotOptimize(l.duration());
        }
    }
}
BENCHMARK(BM_LocatorParse)->MinTime(0.2);

// The same texts through sscanf: the triple, the event id and the time fields.
void BM_LocatorSscanf(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* text : BENCH_LOCATOR_TEXTS) {
            unsigned onid = 0, tsid = 0, sid = 0, event = 0;
            int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, dh = 0, dm = 0, ds = 0;
            // Gives 13 for the first and third texts. The second stops after one field, as %x
            // finds no digits between the two dots, so its later fields stay 0.
            int n = std::sscanf(text, "dvb://%x.%x.%x;%x@%d-%d-%dT%d:%d:%dZ--PT%dH%dM%dS", &onid, &tsid, &sid, &event, &year, &month, &day, &hour,
                                &minute, &second, &dh, &dm, &ds);
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(dh);
        }
    }
}
BENCHMARK(BM_LocatorSscanf)->MinTime(0.2);

void BM_LocatorAsURL(benchmark::State& state) {
    std::vector<TvaDvbLocator> locators(3);
    // Parsing is done before the loop, so only the building of the URL is timed.
    for (size_t i = 0; i < locators.size(); ++i) locators[i].initialise(BENCH_LOCATOR_TEXTS[i]);
    for (auto _ : state) {
        for (const TvaDvbLocator& l : locators) {
            UString url = l.asURL();
            benchmark::DoNotOptimize(url.byteLength());
        }
    }
}
BENCHMARK(BM_LocatorAsURL)->MinTime(0.2);

void BM_LocatorSnprintf(benchmark::State& state) {
    char text[160];
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            // Writes the values of the first sample text, the service rising from 0x1044 to 0x1046
            // over the three rounds.
            int n = std::snprintf(text, sizeof text, "dvb://%04X.%04X.%04X;%04X@%i-%02i-%02iT%02i:%02i:%02iZ--PT%02iH%02iM%02iS", 0x233A, 0x1004,
                                  0x1044 + i, 0xD3F, 2014, 3, 5, 20, 0, 0, 1, 30, 0);
            // asURL returns a UString, so one is built here too and both sides pay for it.
            UString url(text);
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(url.byteLength());
        }
    }
}
BENCHMARK(BM_LocatorSnprintf)->MinTime(0.2);

}  // namespace
