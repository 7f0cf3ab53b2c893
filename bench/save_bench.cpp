// Saving an article the way the program does, beside its floor: the checked
// write (the file still holds what was read, no link leads out, a temporary
// renamed over it) against the plainest durable atomic save of the same
// bytes (a temporary written and synced, renamed, the folder synced). And the bounded read of an
// article against a plain read of the file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/file_system.h"

namespace {

namespace files = vantrel::files;

// An article of about 40 KB, as the shipped ones are.
std::string Article(char fill) {
    std::string a = "<html><body><!computer:>\r\nModel ID = BEATS;\r\n<!.>\r\n";
    while (a.size() < 40000) a += "<p>" + std::string(96, fill) + "</p>\r\n";
    return a + "</body></html>\r\n";
}

std::string Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/vantrel-save-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        return std::string(made);
    }();
    return folder;
}

void BM_SaveArticleChecked(benchmark::State& state) {
    const std::string path = Folder() + "/checked.htm";
    std::string read = Article('a');
    files::WriteFileAtomic(path, read);
    const std::string next = Article('b');
    const std::string library = Folder();
    for (auto _ : state) {
        files::WriteGuards guards;
        guards.linksInto = {library, library};
        guards.asRead = &read;
        const std::string& bytes = state.iterations() % 2 ? read : next;
        files::WriteFileAtomic(path, next.size(), [&](files::ByteSink& sink) { sink.Write(bytes); }, guards);
        read = bytes;
    }
}
BENCHMARK(BM_SaveArticleChecked)->Unit(benchmark::kMicrosecond);

void BM_SaveArticleChecked_floor(benchmark::State& state) {
    const std::string path = Folder() + "/floor.htm";
    const std::string temp = Folder() + "/.floor-temp";
    const std::string next = Article('b');
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, next.data(), next.size()) != static_cast<ssize_t>(next.size()) || ::fsync(fd) != 0)
            std::abort();
        ::close(fd);
        if (std::rename(temp.c_str(), path.c_str()) != 0) std::abort();
        // The rename is on the disk only once the folder is.
        const int dir = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::fsync(dir) != 0) std::abort();
        ::close(dir);
    }
}
BENCHMARK(BM_SaveArticleChecked_floor)->Unit(benchmark::kMicrosecond);

void BM_ReadArticle(benchmark::State& state) {
    const std::string path = Folder() + "/read.htm";
    files::WriteFileAtomic(path, Article('c'));
    for (auto _ : state) benchmark::DoNotOptimize(files::ReadAllBytes(path, files::kArticleLimit));
}
BENCHMARK(BM_ReadArticle)->Unit(benchmark::kMicrosecond);

void BM_ReadArticle_floor(benchmark::State& state) {
    const std::string path = Folder() + "/read.htm";
    std::string bytes;
    char buffer[65536];
    for (auto _ : state) {
        bytes.clear();
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadArticle_floor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::string cleanup = "rm -rf '" + Folder() + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
