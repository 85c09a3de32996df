// Save and load of the level record with 1 to 10,000 play entries through the field tables:
// serialise + scramble and unscramble + parse + read on their own, apart from the file system
// (budget: at most 2 us per entry to encode or decode at 10,000 entries: the "per_entry"
// counter; an entry is one level of the record's map, with five check points and three pickup
// ids, about 570 bytes of text, and the record stores that map twice, under
// "DictLevelPlayInfoData" and "_dictLevelPlayInfoData": per entry is the whole time over the
// number of levels, both copies in it), then the store's whole save (atomic replace: temporary file, flush, rename, folder
// flush, after the check that the text reads back) and load. Beside them the same
// bytes written with one plain write of a file (no flush), read back plainly, and the flush to
// disk (fsync) of such a file alone. Files go to a fresh folder under $TMPDIR (default /tmp).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/LevelRecords.h"
#include "core/data/FileDataHandler.h"
#include "core/data/GameLevelData.h"
#include "engine/core/ProcessState.h"
#include "engine/io/DataPath.h"
#include "engine/core/Log.h"

using namespace Vankit::Core;

namespace {

const std::string& Folder() {
    static const std::string* folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        auto* pattern = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-save-store-XXXXXX");
        if (!::mkdtemp(pattern->data())) std::abort();
        return pattern;
    }();
    static const bool cleanup = [] {
        return std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*folder, ec);
        }) == 0;
    }();
    (void)cleanup;
    return *folder;
}

FileDataHandler& Store() {
    static FileDataHandler* store = [] {
        Engine::Log::SetEnabled(false);
        Engine::DataPath::SetPersistentDataPath(Folder());
        auto* s = &FileDataHandler::Instance();
        s->Setup("main", Folder(), false, DataSaveType::File);
        return s;
    }();
    return *store;
}

std::shared_ptr<GameLevelData> Record(int entries) { return BenchSupport::LevelRecord(entries); }

std::string StoredBytes(GameLevelData& record) {
    std::string bytes = SerializeFieldContractResolver::Serialize(record);
    (void)FileDataHandler::StaticSimpleEncrypt(bytes);
    return bytes;
}

void Sized(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// Time per level of the map (stored twice; the budget is 2 us at 10,000 entries).
void PerEntry(benchmark::State& state) {
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Serialise + scramble, no I/O.
void BM_Encode(benchmark::State& state) {
    Store();
    auto record = Record(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes = StoredBytes(*record);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    Sized(state, size);
    PerEntry(state);
}

// Unscramble + parse + read into a new record, no I/O.
void BM_Decode(benchmark::State& state) {
    Store();
    auto record = Record(static_cast<int>(state.range(0)));
    const std::string bytes = StoredBytes(*record);
    for (auto _ : state) {
        auto read = SerializeFieldContractResolver::Deserialize<GameLevelData>(
            FileDataHandler::StaticSimpleDecrypt(bytes));
        if (!read || !*read) state.SkipWithError("the record did not read back");
        benchmark::DoNotOptimize(read.ok() ? read->get() : nullptr);
    }
    Sized(state, bytes.size());
    PerEntry(state);
}

// The store's save: serialise + scramble + atomic replace (flushed).
void BM_StoreSave(benchmark::State& state) {
    auto& store = Store();
    auto record = Record(static_cast<int>(state.range(0)));
    for (auto _ : state) store.Save(record.get(), "main");
    Sized(state, StoredBytes(*record).size());
}

// The store's load: read the file + unscramble + parse + read.
void BM_StoreLoad(benchmark::State& state) {
    auto& store = Store();
    auto record = Record(static_cast<int>(state.range(0)));
    store.Save(record.get(), "main");
    for (auto _ : state) {
        auto loaded = store.Load<GameLevelData>("GameLevelData", "main");
        benchmark::DoNotOptimize(loaded.get());
    }
    Sized(state, StoredBytes(*record).size());
}

int OpenForWrite(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); }

bool WriteAll(int fd, const std::string& bytes) {
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// Baseline: the same bytes, one plain write of the file, no flush.
void BM_PlainWrite(benchmark::State& state) {
    auto record = Record(static_cast<int>(state.range(0)));
    const std::string bytes = StoredBytes(*record);
    const std::string path = Folder() + "/plain.bin";
    for (auto _ : state) {
        const int fd = OpenForWrite(path);
        if (fd < 0 || !WriteAll(fd, bytes)) state.SkipWithError("write failed");
        ::close(fd);
    }
    Sized(state, bytes.size());
}

// Baseline: the same bytes read back with plain reads.
void BM_PlainRead(benchmark::State& state) {
    auto record = Record(static_cast<int>(state.range(0)));
    const std::string bytes = StoredBytes(*record);
    const std::string path = Folder() + "/plain-read.bin";
    {
        const int fd = OpenForWrite(path);
        WriteAll(fd, bytes);
        ::close(fd);
    }
    std::string buffer(bytes.size() + 1, '\0');
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
    }
    Sized(state, bytes.size());
}

// The flush to disk alone: fsync of a file just written with a plain write.
void BM_FsyncOnly(benchmark::State& state) {
    auto record = Record(static_cast<int>(state.range(0)));
    const std::string bytes = StoredBytes(*record);
    const std::string path = Folder() + "/fsync.bin";
    for (auto _ : state) {
        state.PauseTiming();
        const int fd = OpenForWrite(path);
        if (fd < 0 || !WriteAll(fd, bytes)) state.SkipWithError("write failed");
        state.ResumeTiming();
        ::fsync(fd);
        state.PauseTiming();
        ::close(fd);
        state.ResumeTiming();
    }
    Sized(state, bytes.size());
}

}  // namespace

BENCHMARK(BM_Encode)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Decode)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_StoreSave)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();
BENCHMARK(BM_StoreLoad)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();
BENCHMARK(BM_PlainWrite)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();
BENCHMARK(BM_PlainRead)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();
BENCHMARK(BM_FsyncOnly)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();
