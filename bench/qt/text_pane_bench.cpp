// What one typed character costs in the text pane of a 1 MB article with
// mixed line ends: the edit is handed back with every line's own end (a diff
// of its lines against the text as read). The floor is the encoding of the
// whole text in one style, which each keystroke did before.
#include <string>

#include <benchmark/benchmark.h>
#include <QString>

#include "qt/qt_text_codec.h"

namespace {

using vantrel::qt::DecodeArticle;
using vantrel::qt::DecodedText;

struct Article {
    Article() {
        std::string bytes;
        for (int i = 0; bytes.size() < (1u << 20); ++i)
            bytes += "<p>line " + std::to_string(i) + " of the article, some words of physics</p>" +
                     (i % 5 == 0 ? "\n" : i % 7 == 0 ? "\r" : "\r\n");
        decoded = DecodeArticle(bytes);
        edited = decoded.text;
        edited.insert(edited.size() / 2, QLatin1Char('x'));
    }
    DecodedText decoded;
    QString edited;
};

const Article& Shared() {
    static const Article article;
    return article;
}

void BM_TypeOneCharacterInto1MBMixed(benchmark::State& state) {
    const Article& a = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(vantrel::qt::EncodeEdit(a.edited, a.decoded.encoding, a.decoded));
}

void BM_TypeOneCharacterInto1MBMixed_floor(benchmark::State& state) {
    const Article& a = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(vantrel::qt::EncodeArticle(a.edited, a.decoded.encoding, true));
}

BENCHMARK(BM_TypeOneCharacterInto1MBMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeOneCharacterInto1MBMixed_floor)->Unit(benchmark::kMillisecond);

}  // namespace
