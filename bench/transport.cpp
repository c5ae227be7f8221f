// Transport costs: CRC-32 against zlib's, AES-128 ECB, and one 4000-byte message staged,
// framed, scanned and decomposed, against the same buffer moves done by memcpy alone
// and against its AES work alone. The aims are reported after the runs, each from the
// median of five.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <random>
#include <vector>

#include <zlib.h>

#include "bench/BenchSupport.h"
#include "transport/AesCipher.h"
#include "transport/Crc32.h"
#include "transport/FrameReceiver.h"
#include "transport/Frames.h"
#include "transport/Message.h"

namespace {

using bench::BenchKey;
using bench::Stages;
using Bytes = std::vector<uint8_t>;

Bytes Pattern(size_t n)
{
    std::mt19937 random(42);
    Bytes b(n);
    for (auto& x : b)
        x = uint8_t(random());
    return b;
}

constexpr size_t kCrcBytes = 4096;
constexpr size_t kMessageData = 4000;

void Crc32Ours(benchmark::State& state)
{
    const Bytes data = Pattern(kCrcBytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeCrc32(data.data(), data.size()));
    state.SetBytesProcessed(int64_t(state.iterations() * kCrcBytes));
}
BENCHMARK(Crc32Ours)->Repetitions(5)->DisplayAggregatesOnly(true);

void Crc32Zlib(benchmark::State& state)
{
    const Bytes data = Pattern(kCrcBytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, data.data(), uInt(data.size())));
    state.SetBytesProcessed(int64_t(state.iterations() * kCrcBytes));
}
BENCHMARK(Crc32Zlib)->Repetitions(5)->DisplayAggregatesOnly(true);

void Aes128EcbEncrypt(benchmark::State& state)
{
    const Bytes data = Pattern(kCrcBytes);
    Bytes out(CAesCipher::EcbOutputLength(data.size()));
    CAesCipher aes;
    aes.SetKey(BenchKey(), 128);
    for (auto _ : state) {
        aes.EncryptEcb(data.data(), data.size(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kCrcBytes));
}
BENCHMARK(Aes128EcbEncrypt);

void Aes128EcbDecrypt(benchmark::State& state)
{
    const Bytes data = Pattern(kCrcBytes);
    Bytes out(CAesCipher::EcbOutputLength(data.size()));
    CAesCipher aes;
    aes.SetKey(BenchKey(), 128);
    for (auto _ : state) {
        aes.DecryptEcb(data.data(), data.size(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kCrcBytes));
}
BENCHMARK(Aes128EcbDecrypt);

class CountingSink : public IFrameReceiverSink
{
public:
    void OnNotification(MessageContextPtr, MessageRecordPtr record) override { last = record->dataLength; }
    void OnReply(int32_t, MessageContextPtr, MessageRecordPtr) override {}
    int32_t last = 0;
};

// The whole path of one message: body, both stages, pieces, frames with CRC, the scanner,
// reassembly, joining, both stages undone, the record.
void MessagePath(benchmark::State& state)
{
    Bytes data = Pattern(kMessageData);
    MessageRecord record;
    record.code = 221080;
    record.dataLength = int32_t(data.size());
    record.data = data.data();
    const StageSettings stages = Stages();
    CountingSink sink;
    CFrameReceiver receiver(sink);
    FeedContext context;
    context.stages = stages;
    std::atomic<int32_t> serials{0};
    int32_t sequence = 0;
    CByteBuffer staged, pieces, wire;
    for (auto _ : state) {
        BuildStagedBody(record, stages, staged);
        SplitBodyIntoPieces(staged, pieces, kPieceSize);
        MessageFrameOptions options;
        options.sequence = ++sequence;
        wire.Clear();
        WriteMessageFrames(pieces, options, serials, [&](const CByteBuffer& frame) {
            return wire.Append(frame.GetAt(0), frame.GetSize());
        });
        receiver.Feed(wire.GetAt(0), wire.GetSize(), context);
        benchmark::DoNotOptimize(sink.last);
    }
    if (sink.last != int32_t(kMessageData))
        state.SkipWithError("the message did not come through");
}
BENCHMARK(MessagePath)->Repetitions(5)->DisplayAggregatesOnly(true);

// The AES work of that message alone: its body enciphered and deciphered once.
void MessageAesOnly(benchmark::State& state)
{
    const size_t body = kStagePrefixSize + kBodyPrefixSize + kMessageData;
    const Bytes data = Pattern(body);
    Bytes sealed(CAesCipher::EcbOutputLength(body));
    Bytes opened(sealed.size());
    for (auto _ : state) {
        CAesCipher enc;
        enc.SetKey(BenchKey(), 128);
        enc.EncryptEcb(data.data(), data.size(), sealed.data());
        CAesCipher dec;
        dec.SetKey(BenchKey(), 128);
        dec.DecryptEcb(sealed.data(), sealed.size(), opened.data());
        benchmark::DoNotOptimize(opened.data());
    }
}
BENCHMARK(MessageAesOnly)->Repetitions(5)->DisplayAggregatesOnly(true);

// The same buffer moves as the path, each a plain memcpy: body, two stages, pieces,
// frames, the receive stream, the assembly, the join, two stages undone, the record.
void MessageMemcpyOnly(benchmark::State& state)
{
    constexpr int kMoves = 11;
    const size_t size = kStagePrefixSize * 2 + kBodyPrefixSize + kMessageData + 16;
    std::vector<Bytes> buffers(kMoves + 1, Pattern(size));
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i)
            std::memcpy(buffers[size_t(i + 1)].data(), buffers[size_t(i)].data(), size);
        benchmark::DoNotOptimize(buffers.back().data());
    }
}
BENCHMARK(MessageMemcpyOnly);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        // CRC speed is the inverse of its time: zlib's time over ours.
        bench::ReportRatioAim(reporter, "CRC-32 speed, ours / zlib's", "Crc32Zlib", "Crc32Ours", ">=", 0.8);
        bench::ReportRatioAim(reporter, "4000-byte message path / its AES work alone", "MessagePath", "MessageAesOnly",
                              "<=", 3);
        bench::PrintRatio(reporter, "message path / its buffer moves by memcpy", "MessagePath", "MessageMemcpyOnly");
    });
}
