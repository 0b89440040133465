// The CP932 conversion of the list files and the daily report: the program's (glibc's iconv,
// kept in a table for reading) against the windows-31j converter of the system Qt (ICU), on
// the same text. Compare the times of one run: the machine is shared, so only the ratios
// mean something.
#include "platform/files/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <benchmark/benchmark.h>

namespace {

// A day's worth of names and report lines: Japanese, digits and ASCII.
const QString &sampleText()
{
    static const QString text = [] {
        QString t;
        for (int i = 0; i < 20000; ++i)
            t += QStringLiteral("%1 お客様・山田太郎%2 ﾋﾞｰﾙ 4,440円 ～ 2026/12/12 18時00分00秒\r\n").arg(i).arg(i % 97);
        return t;
    }();
    return text;
}

const QByteArray &sampleBytes()
{
    static const QByteArray bytes = platform::cp932::encode(sampleText());
    return bytes;
}

void Decode(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::cp932::decode(sampleBytes()));
    state.SetBytesProcessed(state.iterations() * sampleBytes().size());
}

void DecodeQtIcu(benchmark::State &state)
{
    for (auto _ : state) {
        QStringDecoder decoder("windows-31j");
        benchmark::DoNotOptimize(decoder.decode(sampleBytes()).operator QString());
    }
    state.SetBytesProcessed(state.iterations() * sampleBytes().size());
}

// As the files are read: cut into lines, each decoded on its own.
void DecodeLines(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::cp932::decodeLines(sampleBytes()));
    state.SetBytesProcessed(state.iterations() * sampleBytes().size());
}

void EncodeIconv(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::cp932::encode(sampleText()));
    state.SetBytesProcessed(state.iterations() * sampleBytes().size());
}

void EncodeQtIcu(benchmark::State &state)
{
    for (auto _ : state) {
        QStringEncoder encoder("windows-31j");
        benchmark::DoNotOptimize(encoder.encode(sampleText()).operator QByteArray());
    }
    state.SetBytesProcessed(state.iterations() * sampleBytes().size());
}

BENCHMARK(Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeQtIcu)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeLines)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeIconv)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeQtIcu)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
