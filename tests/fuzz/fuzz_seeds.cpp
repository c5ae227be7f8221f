// Writes a starting corpus for a fuzz target: well-formed frames and messages, so that
// the fuzzer begins past the checks it could not guess (CRCs, AES blocks, deflate).
//
// Usage: fuzz_seeds <target> <directory>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "controls/HostAllowList.h"
#include "rules/HandRecords.h"
#include "transport/AesCipher.h"
#include "transport/Frames.h"
#include "transport/GameRequestRecords.h"
#include "transport/Message.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Succeeds only if the file opens, takes each byte and closes without error. An existing file of
// the same name is replaced.
bool WriteFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the expression, so the file is closed even after a short write. Its
    // result counts because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

Bytes ToBytes(const CByteBuffer& b)
{
    // An empty buffer becomes an empty vector without asking for the address of byte 0.
    return b.GetSize() ? Bytes(b.GetAt(0), b.GetAt(0) + b.GetSize()) : Bytes();
}

// The record borrows the vector's storage, so the vector must outlive it and must not grow
// meanwhile. The non-const reference keeps a temporary from being passed. Empty data gives a null
// pointer with length 0.
MessageRecord Record(int32_t code, Bytes& data)
{
    MessageRecord r;
    r.code = code;
    r.dataLength = int32_t(data.size());
    r.data = data.empty() ? nullptr : data.data();
    return r;
}

// Builds one whole message as it would travel: the record is staged, split into pieces, and
// written as frames that are joined in the order they are produced. If staging or splitting fails,
// the result is empty. The caller owns the serial counter, so that several messages of one stream
// can draw on it.
Bytes Frames(int32_t kind, int32_t sequence, size_t dataSize, const StageSettings& stages, int32_t pieceSize,
             std::atomic<int32_t>& serials, bool withCrc)
{
    Bytes data(dataSize);
    // The bytes depend on the sequence, so messages of different sequences differ in content:
    // sequence 1 gives 1, 8, 15 and so on, modulo 256.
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

// Builds what is left once the frames are gone: a message context followed directly by the pieces
// of the staged body. No frame is written here, unlike in Frames.
Bytes Reassembled(size_t dataSize, const StageSettings& stages, int32_t pieceSize)
{
    Bytes data(dataSize, 0x5A);
    const MessageRecord record = Record(10, data);
    CByteBuffer staged, pieces;
    BuildStagedBody(record, stages, staged);
    SplitBodyIntoPieces(staged, pieces, pieceSize);
    // The vector gets its full context size first because WriteMessageContext writes through a raw
    // pointer. The pieces are then appended behind it.
    Bytes out(kMessageContextSize);
    MessageContext context;
    context.sequence = 1;
    WriteMessageContext(out.data(), context);
    const Bytes p = ToBytes(pieces);
    out.insert(out.end(), p.begin(), p.end());
    return out;
}

void Append(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Writes the low byte first whatever the machine's byte order: 500 becomes F4 01 00 00. The shift
// is done on the unsigned value, so -1 gives four FF bytes.
void AppendInt32(Bytes& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

// A game server's answer as fuzz_game_replies reads it: kind 2 (answered), code,
// length and data.
void AppendReply(Bytes& out, int32_t code, const Bytes& data)
{
    out.push_back(2);
    AppendInt32(out, code);
    // The length takes two bytes, low byte first, so data must stay below 65536 bytes. A 136-byte
    // answer is announced as 88 00.
    out.push_back(uint8_t(data.size()));
    out.push_back(uint8_t(data.size() >> 8));
    out.insert(out.end(), data.begin(), data.end());
}

// Packs the words as consecutive four-byte values, so seven words make 28 bytes of answer data.
Bytes Int32Data(std::initializer_list<int32_t> words)
{
    Bytes out;
    for (int32_t w : words)
        AppendInt32(out, w);
    return out;
}

// A profile reader input: buffer size, section and key, then the file.
Bytes ProfileSeed(uint8_t bufferSize, const std::string& section, const std::string& key, const std::string& file)
{
    // Each length has one byte, so the section and the key must be shorter than 256 bytes. For a
    // buffer of 32, PROXY and Host the input begins 32, 5, 4. The file needs no length, as it runs
    // to the end.
    Bytes out = {bufferSize, uint8_t(section.size()), uint8_t(key.size())};
    Append(out, section);
    Append(out, key);
    Append(out, file);
    return out;
}

}  // namespace

// Collects the seeds of the named target in memory and writes them only after the whole set is
// built. Returns 2 for a wrong argument count or an unknown target and 1 when a file cannot be
// written. The directory must already exist, since opening a file does not create it.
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
                // Bit 0 is set in all four streams, 8 marks small pieces and 16 marks zlib, which
                // gives 1, 9, 17 and 25. The byte has to agree with the stages and piece size used
                // below.
                const uint8_t options = uint8_t(1 | (small ? 8 : 0) | (zlib ? 16 : 0));
                const int32_t pieceSize = small ? 100 : kPieceSize;
                const StageSettings stages = FuzzStages(zlib ? kStageZlib : 0);
                // One counter serves the three messages of a stream, and each stream starts again
                // from zero.
                std::atomic<int32_t> serials{0};
                Bytes stream = {options, uint8_t(7 + zlib + small)};
                // A braced list is evaluated from left to right, so the serials are drawn in
                // stream order. Kinds 1 and 2 both use sequence 1, then kind 1 goes on with
                // sequence 2 and no CRC. With pieces of 100, the 5000-byte message is split many
                // times.
                for (const Bytes& part : {Frames(1, 1, 300, stages, pieceSize, serials, true),
                                          Frames(2, 1, 5000, stages, pieceSize, serials, true),
                                          Frames(1, 2, 20, stages, pieceSize, serials, false)})
                    stream.insert(stream.end(), part.begin(), part.end());
                // The first digit of the name tells zlib and the second small pieces, from
                // stream00 to stream11.
                seeds.push_back({"stream" + std::to_string(zlib) + std::to_string(small), stream});
            }
    } else if (target == "fuzz_decompose") {
        for (int zlib = 0; zlib < 2; ++zlib) {
            const StageSettings stages = FuzzStages(zlib ? kStageZlib : 0);
            Bytes m = Reassembled(zlib ? 9000 : 100, stages, kPieceSize);
            // The first byte tells how the rest was built: bit 0 for zlib, 2 for pieces of 100, 4
            // for a staged body alone. The six seeds therefore start with 0 to 5, each value once.
            m.insert(m.begin(), uint8_t(zlib));
            seeds.push_back({"message" + std::to_string(zlib), m});
            Bytes small = Reassembled(400, stages, 100);
            small.insert(small.begin(), uint8_t(zlib | 2));
            seeds.push_back({"pieces" + std::to_string(zlib), small});
            // Parentheses make this 64 bytes of value 1; braces would make a vector of the two
            // bytes 64 and 1. It is a named variable because Record keeps a pointer into it.
            Bytes data(64, 1);
            CByteBuffer staged;
            BuildStagedBody(Record(5, data), stages, staged);
            // This body has neither a message context nor a split into pieces, so it starts at the
            // stage data itself.
            Bytes body = ToBytes(staged);
            body.insert(body.begin(), uint8_t(zlib | 4));
            seeds.push_back({"staged" + std::to_string(zlib), body});
        }
    } else if (target == "fuzz_text") {
        const std::string texts[] = {"1|2|3|4|5|6|7|8|9|10", "name|80|0|score|40|1|", "C:\\Games\\client.exe",
                                     "00112233445566778899aabbccddeeff\r\n"};
        int i = 0;
        // The bytes are stored without a terminating zero, as the input's size marks its end.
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
        // Some literals above are broken in two because a hex escape takes every hex digit that
        // follows: without the break, the a after \x10 or the 3 after \xDA would become part of
        // the byte.
        int i = 0;
        for (const auto& t : texts)
            seeds.push_back({"markup" + std::to_string(i++), Bytes(t.begin(), t.end())});
    } else if (target == "fuzz_allow_list") {
        // Plain records (flag 1: the target enciphers them) and enciphered ones.
        const std::string url = "http://w.q.r/a?b";
        // Both records start as zeros, so the bytes behind each name stay zero. The copies take 8
        // and 3 characters, without the literals' own terminators.
        Bytes records(2 * kAllowListRecordBytes, 0);
        std::memcpy(records.data(), "mail.q.r", 8);
        std::memcpy(records.data() + kAllowListRecordBytes, "Q.R", 3);
        // The URL is preceded by its length in one byte, here 16, and the records take up the
        // rest.
        Bytes plain = {1, uint8_t(url.size())};
        plain.insert(plain.end(), url.begin(), url.end());
        plain.insert(plain.end(), records.begin(), records.end());
        seeds.push_back({"plain", plain});
        CAesCipher aes;
        aes.SetKey(FuzzKey(), kAllowListKeyBits);
        // The output gets the length that EcbOutputLength asks for, which need not equal the
        // input's.
        Bytes out(CAesCipher::EcbOutputLength(records.size()));
        aes.EncryptEcb(records.data(), records.size(), out.data());
        Bytes sealed = {0, uint8_t(url.size())};
        sealed.insert(sealed.end(), url.begin(), url.end());
        // Just as many enciphered bytes as there were plain ones are kept, so both seeds carry the
        // same record length.
        sealed.insert(sealed.end(), out.begin(), out.begin() + std::ptrdiff_t(records.size()));
        seeds.push_back({"sealed", sealed});
    } else if (target == "fuzz_proxy_replies") {
        // [type][flags][cut seed] and the proxy's bytes; each answer is followed by
        // the first bytes of the game server's stream.
        Bytes socks4 = {0, 0, 5, 0, 90, 0x10, 0xE1, 127, 0, 0, 2};
        Append(socks4, "game");
        seeds.push_back({"socks4", socks4});
        // Code 91 is a SOCKS4 refusal, so no server bytes follow it.
        Bytes socks4a = {1, 2, 9, 0, 91, 0, 0, 0, 0, 0, 0};
        seeds.push_back({"socks4a-refused", socks4a});
        // Two SOCKS5 answers in a row: 5 0 picks the method without authentication, then 5 0 0 1
        // reports success with a four-byte IPv4 address and a port.
        Bytes socks5 = {2, 0, 3, 5, 0, 5, 0, 0, 1, 127, 0, 0, 2, 0x10, 0xE1};
        Append(socks5, "game");
        seeds.push_back({"socks5", socks5});
        // Here 5 2 asks for a user name and password, 1 0 accepts them, and address type 3 brings
        // a name with its length. The 12 must match the length of game.example.
        Bytes named = {2, 3, 7, 5, 2, 1, 0, 5, 0, 0, 3, 12};
        Append(named, "game.example");
        named.insert(named.end(), {0x10, 0xE1});
        Append(named, "game");
        seeds.push_back({"socks5-auth-name", named});
        // Address type 4 is IPv6, so the 18 bytes added below are 16 of address and two of port.
        // The seed ends with the reply.
        Bytes six = {2, 1, 1, 5, 0, 5, 0, 0, 4};
        for (int i = 0; i < 18; ++i)
            six.push_back(uint8_t(i));
        seeds.push_back({"socks5-ipv6", six});
        Bytes http = {3, 1, 11};
        Append(http, "HTTP/1.1 200 Connection established\r\nProxy-agent: test\r\n\r\ngame");
        seeds.push_back({"http", http});
        // A 407 answer with complete headers and nothing behind the blank line.
        Bytes refused = {3, 2, 4};
        Append(refused, "HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\n\r\n");
        seeds.push_back({"http-refused", refused});
    } else if (target == "fuzz_profile_reader") {
        const std::string proxy = "[PROXY]\r\nNeed=1\r\nPort=0x1F90\r\nSock=4\r\nHost = proxy.local \r\n"
                                  "User=\"me\"\r\npwd='p w'\r\n[proxy]\r\nHost=second\r\n";
        // The file has a PROXY and a proxy section, each with a Host, so this lookup depends on
        // how case and repeated sections are treated. The first Host also has blanks around its
        // name and value.
        seeds.push_back({"proxy", ProfileSeed(32, "PROXY", "Host", proxy)});
        // The section is asked for in lower case with blanks around it, and the value is
        // hexadecimal: 0x1F90 is 8080.
        seeds.push_back({"port", ProfileSeed(8, " proxy ", "port", proxy)});
        // Lines end in a bare line feed here, and key 301 occurs in two sections with different
        // values.
        seeds.push_back({"rooms", ProfileSeed(200, "FirstThrowTime", "301",
                                              "; rooms\n[FirstThrowTime]\n301=-25\n302=0b101\n[OtherThrowTime]\n"
                                              "301=0o17\n")});
        // Code page 936 names and values spelled as bytes.
        seeds.push_back({"ansi", ProfileSeed(5, "\xD3\xCE\xCF\xB7", "\xC3\xFB",
                                             "[\xD3\xCE\xCF\xB7]\r\n\xC3\xFB=\xD5\xC5\xC8\xFD\xCD\xE6\r\n")});
        // The file opens with the UTF-8 byte order mark, directly before the first bracket.
        seeds.push_back({"utf8", ProfileSeed(16, "Card", "Made", "\xEF\xBB\xBF[Card]\nMade=1\nName=\xE5\xBC\xA0\n")});
        // FF FE is the byte order mark of little-endian UTF-16, so each ASCII character is
        // followed by a zero byte. The zero is appended as a character, since an empty C string
        // would add nothing.
        std::string utf16 = "\xFF\xFE";
        for (char c : std::string("[Card]\r\nMade=7\r\n")) {
            utf16 += c;
            utf16 += '\0';
        }
        seeds.push_back({"utf16", ProfileSeed(64, "Card", "Made", utf16)});
    } else if (target == "fuzz_game_replies") {
        // [name count][looker][room type][enter buffer size], then requests and answers.
        Bytes steps = {9, 0, uint8_t(kRoomTypeBit1 | kRoomTypeBit7 | kRoomTypeBit6), 40};
        steps.push_back(0);  // the version check
        AppendReply(steps, kReplyAccepted, Int32Data({12, 3, 0, 0, 0, 0, 0}));
        steps.push_back(1);  // the activity list
        // Twelve words take 48 bytes and the entry text starts right behind them. The resize then
        // fills the rest of the record with zeros.
        Bytes list = Int32Data({1, 3, 0, 2, 5, 0, 0, 0, 0, 0, 0, 0});
        const std::string entries = "3x4!first|10x20!second|7!third";
        Append(list, entries);
        list.resize(sizeof(ActivityListRecord), 0);
        AppendReply(steps, kReplyAccepted, list);
        steps.push_back(2);  // enter: seated, then with the players
        AppendReply(steps, kReplyEnterSeated, Bytes(60, 0x33));
        // The same request is made a second time, to meet the other form of the answer.
        steps.push_back(2);
        AppendReply(steps, kReplyEnterWithPlayers, Bytes(136, 0x44));
        // Some requests carry arguments between the step byte and the answer: step 3 one word,
        // step 4 two words, step 9 a word and a byte. Leaving one out would shift everything read
        // after it.
        steps.push_back(3);
        AppendInt32(steps, 500);
        AppendReply(steps, kReplySilverAboveRoomLimit, Int32Data({100000}));
        steps.push_back(4);
        AppendInt32(steps, 1234567);
        AppendInt32(steps, 2);
        AppendReply(steps, kReplyLeaveWaitSeconds, Int32Data({45}));
        steps.push_back(5);
        AppendReply(steps, kReplySilverBelowMinimum, Int32Data({0, 0, 10, 2000}));
        steps.push_back(7);
        AppendReply(steps, kReplySilverAboveMaximum, Int32Data({0, 0, 900000, 500000}));
        steps.push_back(8);
        AppendInt32(steps, 3);
        // The answer is 10 bytes longer than the configuration, so it has a tail beyond the
        // expected size.
        AppendReply(steps, kReplyAccepted, Bytes(kAllowanceConfigSize + 10, 0x21));
        steps.push_back(9);
        AppendInt32(steps, 1);
        steps.push_back(1);
        AppendReply(steps, kReplyAccepted, Int32Data({3000}));
        steps.push_back(11);
        AppendReply(steps, kReplyGameRunning, Int32Data({0x40}));
        // Step 13 carries a text with its length in one byte, 5 for hello, and then a single byte
        // in place of an answer with code and data.
        steps.push_back(13);
        steps.push_back(5);
        Append(steps, "hello");
        steps.push_back(2);  // posted
        seeds.push_back({"senders", steps});

        // The first four bytes are the header, with an enter buffer size of 0, and the 6 is
        // already the first request.
        Bytes text = {5, 0, 0, 0, 6};
        Bytes serverText;
        Append(serverText, "\xB7\xFE\xCE\xF1\xC6\xF7");  // no terminating zero
        AppendReply(text, kReplyServerText, serverText);
        text.push_back(16);
        Bytes direct = Int32Data({1, 12, 1, 1, 1, 9, -1, 3, 4, 2, 1, 0});
        // The text mixes empty fields with numbers outside the 32-bit range: -2147483649 is one
        // below the smallest int32_t.
        Append(direct, "x|1x!|-2147483649x99999999999!a|||");
        text.push_back(uint8_t(direct.size()));
        text.push_back(uint8_t(direct.size() >> 8));
        text.insert(text.end(), direct.begin(), direct.end());
        text.push_back(17);
        // The length covers a space, a tab and the 11 characters of the number.
        text.push_back(13);
        Append(text, " \t-2147483649");
        seeds.push_back({"texts", text});
    } else if (target == "fuzz_rules_requests") {
        // [deal seed][level][banker and round], then steps: the end of calling,
        // the automatic bury, an exchange and the passes of the exchange round,
        // and automatic plays to the end of the hand, with a few plays and checks
        // of the fuzzer's own on the way.
        for (int variant = 0; variant < 4; ++variant) {
            // The variants differ in their opening bytes: variant 0 starts with 17, 0, 1, 0 and
            // variant 3 with 110, 3, 13, 3.
            Bytes steps = {uint8_t(17 + variant * 31), uint8_t(variant), uint8_t(variant * 4 + 1), uint8_t(variant)};
            steps.insert(steps.end(), {1, 0, 3, 1});  // a call of some card held
            steps.insert(steps.end(), {2, 0, uint8_t(variant)});
            steps.insert(steps.end(), {4, 0, uint8_t(variant == 1 ? 200 : 0), 0, 1, 2, 3, 4, 5, 6, 7});
            steps.insert(steps.end(), {6, 0, 1, 24, uint8_t(variant)});  // a card for a bottom card
            // One exchange and three passes make four turns, one for each chair.
            for (int pass = 0; pass < 3; ++pass)
                steps.insert(steps.end(), {6, 0, 0});
            for (int play = 0; play < 110; ++play) {
                // Plays 4, 13, 22 and so on up to 103 are spelled out, 12 in all, and the other 98
                // steps are automatic.
                if (play % 9 == 4)
                    steps.insert(steps.end(), {8, 0, 2, uint8_t(play), uint8_t(play + 1)});
                else
                    steps.push_back(9);
            }
            steps.insert(steps.end(), {10, uint8_t(variant), 5, 8, 0, 13, 26, 104, 105, 7, 20, 33, 46, 59});
            seeds.push_back({"hand" + std::to_string(variant), steps});
        }
    } else if (target == "fuzz_test_deal") {
        std::string deck;
        // 41 and 108 have no common factor, so the products run through all codes from 0 to 107
        // once: 0, 41, 82, 15 and so on. A separator follows the last code too.
        for (int i = 0; i < 108; ++i)
            deck += std::to_string((i * 41) % 108) + "|";
        // The leading 0 selects the deal mode. The target lowers the chair byte by one, so 1 here
        // means chair 0.
        const auto deal = [](uint8_t room, uint8_t firstChair, const std::string& file) {
            Bytes out = {0, room, firstChair};
            Append(out, file);
            return out;
        };
        seeds.push_back({"deal", deal(108, 1, "[Card]\r\nMade=1\r\nTotal=" + deck + "\r\n")});
        // A room of 100 is too small for the 108 codes. The names are in lower case, the flag is
        // hexadecimal and the final separator is cut off.
        seeds.push_back({"deal-short-room", deal(100, 3, "[card]\nmade=0x1\ntotal = " + deck.substr(0, deck.size() - 1) + "\n")});
        // The first Card section says the deck is not made and a second one says it is, with the
        // whole deck in the first.
        seeds.push_back({"deal-off", deal(120, 2, "[Card]\nMade=0\nTotal=" + deck + "\n[Card]\nMade=1\n")});
        // Dropping four characters removes 0|41, so the list begins 0|0||82: code 0 comes twice, a
        // field is empty and 41 is missing.
        seeds.push_back({"deal-twice", deal(108, 4, "[Card]\nMade=1\nTotal=0|0|" + deck.substr(4) + "\n")});
        // The leading 1 selects the record mode. The offset and the record number follow, then a
        // byte pattern of the given size.
        const auto record = [](uint8_t offset, uint8_t which, size_t size) {
            Bytes out = {1, offset, which};
            for (size_t i = 0; i < size; ++i)
                out.push_back(uint8_t(i * 13));
            return out;
        };
        seeds.push_back({"start-info", record(0, 0, sizeof(StartInfoRecord))});
        // Offset 3 gives an odd address, where a record type that needs alignment can be copied
        // but not viewed in place. Five bytes follow the record.
        seeds.push_back({"table-info", record(3, 1, sizeof(TableInfoRecord) + 5)});
        seeds.push_back({"result", record(4, 5, sizeof(RoundResultRecord))});
        // One byte short of the record, so both reading and viewing have to refuse it.
        seeds.push_back({"result-short", record(0, 5, sizeof(RoundResultRecord) - 1)});
    } else {
        std::fprintf(stderr, "unknown target %s\n", target.c_str());
        return 2;
    }
    // Writing stops at the first failure, and files written before it stay.
    for (const auto& [name, bytes] : seeds)
        if (!WriteFile(dir + "seed-" + name, bytes)) {
            std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), name.c_str());
            return 1;
        }
    return 0;
}
