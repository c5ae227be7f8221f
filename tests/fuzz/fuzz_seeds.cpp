// Writes a starting corpus for a fuzz target: well-formed frames and messages, so that
// the fuzzer begins past the checks it could not guess (CRCs, AES blocks, deflate).
//
// Usage: fuzz_seeds <target> <directory>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "controls/HostAllowList.h"
#include "transport/AesCipher.h"
#include "transport/Frames.h"
#include "transport/Message.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool WriteFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

Bytes ToBytes(const CByteBuffer& b)
{
    return b.GetSize() ? Bytes(b.GetAt(0), b.GetAt(0) + b.GetSize()) : Bytes();
}

MessageRecord Record(int32_t code, Bytes& data)
{
    MessageRecord r;
    r.code = code;
    r.dataLength = int32_t(data.size());
    r.data = data.empty() ? nullptr : data.data();
    return r;
}

Bytes Frames(int32_t kind, int32_t sequence, size_t dataSize, const StageSettings& stages, int32_t pieceSize,
             std::atomic<int32_t>& serials, bool withCrc)
{
    Bytes data(dataSize);
    for (size_t i = 0; i < dataSize; ++i)
        data[i] = uint8_t(i * 7 + sequence);
    const MessageRecord record = Record(201000 + kind, data);
    CByteBuffer staged, pieces;
    if (!BuildStagedBody(record, stages, staged) || SplitBodyIntoPieces(staged, pieces, pieceSize) < 0)
        return {};
    MessageFrameOptions options;
    options.kind = kind;
    options.sequence = sequence;
    options.withCrc = withCrc;
    Bytes out;
    WriteMessageFrames(pieces, options, serials, [&](const CByteBuffer& frame) {
        const Bytes f = ToBytes(frame);
        out.insert(out.end(), f.begin(), f.end());
        return true;
    });
    return out;
}

Bytes Reassembled(size_t dataSize, const StageSettings& stages, int32_t pieceSize)
{
    Bytes data(dataSize, 0x5A);
    const MessageRecord record = Record(10, data);
    CByteBuffer staged, pieces;
    BuildStagedBody(record, stages, staged);
    SplitBodyIntoPieces(staged, pieces, pieceSize);
    Bytes out(kMessageContextSize);
    MessageContext context;
    context.sequence = 1;
    WriteMessageContext(out.data(), context);
    const Bytes p = ToBytes(pieces);
    out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <target> <directory>\n");
        return 2;
    }
    QuietLog();
    const std::string target = argv[1];
    const std::string dir = std::string(argv[2]) + "/";
    std::vector<std::pair<std::string, Bytes>> seeds;

    if (target == "fuzz_frame_receiver") {
        for (int zlib = 0; zlib < 2; ++zlib)
            for (int small = 0; small < 2; ++small) {
                const uint8_t options = uint8_t(1 | (small ? 8 : 0) | (zlib ? 16 : 0));
                const int32_t pieceSize = small ? 100 : kPieceSize;
                const StageSettings stages = FuzzStages(zlib ? kStageZlib : 0);
                std::atomic<int32_t> serials{0};
                Bytes stream = {options, uint8_t(7 + zlib + small)};
                for (const Bytes& part : {Frames(1, 1, 300, stages, pieceSize, serials, true),
                                          Frames(2, 1, 5000, stages, pieceSize, serials, true),
                                          Frames(1, 2, 20, stages, pieceSize, serials, false)})
                    stream.insert(stream.end(), part.begin(), part.end());
                seeds.push_back({"stream" + std::to_string(zlib) + std::to_string(small), stream});
            }
    } else if (target == "fuzz_decompose") {
        for (int zlib = 0; zlib < 2; ++zlib) {
            const StageSettings stages = FuzzStages(zlib ? kStageZlib : 0);
            Bytes m = Reassembled(zlib ? 9000 : 100, stages, kPieceSize);
            m.insert(m.begin(), uint8_t(zlib));
            seeds.push_back({"message" + std::to_string(zlib), m});
            Bytes small = Reassembled(400, stages, 100);
            small.insert(small.begin(), uint8_t(zlib | 2));
            seeds.push_back({"pieces" + std::to_string(zlib), small});
            Bytes data(64, 1);
            CByteBuffer staged;
            BuildStagedBody(Record(5, data), stages, staged);
            Bytes body = ToBytes(staged);
            body.insert(body.begin(), uint8_t(zlib | 4));
            seeds.push_back({"staged" + std::to_string(zlib), body});
        }
    } else if (target == "fuzz_text") {
        const std::string texts[] = {"1|2|3|4|5|6|7|8|9|10", "name|80|0|score|40|1|", "C:\\Games\\client.exe",
                                     "00112233445566778899aabbccddeeff\r\n"};
        int i = 0;
        for (const auto& t : texts)
            seeds.push_back({"text" + std::to_string(i++), Bytes(t.begin(), t.end())});
    } else if (target == "fuzz_markup") {
        // Code page 936 bytes spelled out: clang writes literals in UTF-8.
        const std::string texts[] = {
            "\x01<c=255>\xA1\xBE\xCF\xB5\xCD\xB3\xA1\xBF<>name\r\n",
            "\x8A<s=180,c=16711680,e=b>x\r\n<> \xB5\xDA" "3\xD7\xC0\r\n",
            "\xC8<e=lp,l=http://a.cn/?s=1,s=200>link<z=12345>a<f=\xBA\xDA\xCC\xE5,e=biu>b",
            "\x10" "a>b<c=1 <z=qv\xCF\xB5>\x81s=<e=\x81" "b>",
        };
        int i = 0;
        for (const auto& t : texts)
            seeds.push_back({"markup" + std::to_string(i++), Bytes(t.begin(), t.end())});
    } else if (target == "fuzz_allow_list") {
        // Plain records (flag 1: the target enciphers them) and enciphered ones.
        const std::string url = "http://w.q.r/a?b";
        Bytes records(2 * kAllowListRecordBytes, 0);
        std::memcpy(records.data(), "mail.q.r", 8);
        std::memcpy(records.data() + kAllowListRecordBytes, "Q.R", 3);
        Bytes plain = {1, uint8_t(url.size())};
        plain.insert(plain.end(), url.begin(), url.end());
        plain.insert(plain.end(), records.begin(), records.end());
        seeds.push_back({"plain", plain});
        CAesCipher aes;
        aes.SetKey(FuzzKey(), kAllowListKeyBits);
        Bytes out(CAesCipher::EcbOutputLength(records.size()));
        aes.EncryptEcb(records.data(), records.size(), out.data());
        Bytes sealed = {0, uint8_t(url.size())};
        sealed.insert(sealed.end(), url.begin(), url.end());
        sealed.insert(sealed.end(), out.begin(), out.begin() + std::ptrdiff_t(records.size()));
        seeds.push_back({"sealed", sealed});
    } else {
        std::fprintf(stderr, "unknown target %s\n", target.c_str());
        return 2;
    }
    for (const auto& [name, bytes] : seeds)
        if (!WriteFile(dir + "seed-" + name, bytes)) {
            std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), name.c_str());
            return 1;
        }
    return 0;
}
