/*
 * Runs zlib's deflate and inflate over a memory buffer, feeding input block by block and draining
 * the output through a size-limited writer. In both functions the outer loop supplies input and
 * the inner one repeats while the output block comes back full, as more may be pending. Each call
 * sets up its own zlib stream and ends it on every path after a successful init.
 */
#include "transport/Compression.h"

#include <zlib.h>

#include "transport/ByteArrayWriteStream.h"
#include "transport/MemoryReadStream.h"

bool CompressBuffer(const uint8_t* input, size_t length, CByteBuffer& output)
{
    output.Clear();
    if (!input || length == 0)
        return false;
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    CMemoryReadStream reader(input, length);
    CByteArrayWriteStream writer(output, size_t(-1) >> 1);
    uint8_t out[kDeflateOutputBlock];
    bool ok = true;
    const uint8_t* block = nullptr;
    while (ok) {
        const size_t n = reader.Next(kDeflateInputBlock, block);
        if (n == 0)
            break;
        // zlib's field is not const by default, but deflate does not write to its input.
        z.next_in = const_cast<Bytef*>(block);
        z.avail_in = uInt(n);
        do {
            z.next_out = out;
            z.avail_out = sizeof(out);
            // Flushing with every input block brings out all of its data, so no finishing call is
            // needed after the last one.
            const int rc = deflate(&z, Z_SYNC_FLUSH);
            // Z_BUF_ERROR is no failure: it comes when the previous pass filled the output block
            // exactly and nothing was left to do.
            if (rc != Z_OK && rc != Z_BUF_ERROR) {
                ok = false;
                break;
            }
            if (!writer.Write(out, sizeof(out) - z.avail_out)) {
                ok = false;
                break;
            }
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return ok && output.GetSize() > 0;
}

InflateResult DecompressBuffer(const uint8_t* input, size_t length, CByteBuffer& output, size_t limit)
{
    output.Clear();
    if (!input || length == 0)
        return InflateResult::Failed;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return InflateResult::Failed;
    CMemoryReadStream reader(input, length);
    CByteArrayWriteStream writer(output, limit);
    // The output block lives on the heap: 32 KiB is too much for a worker's stack.
    CByteBuffer scratch;
    // Also makes GetAt(0) non-null: the scratch buffer stays at size 0 and only its reserved room
    // is used.
    if (!scratch.Reserve(kInflateOutputBlock)) {
        inflateEnd(&z);
        return InflateResult::Failed;
    }
    uint8_t* out = scratch.GetAt(0);
    InflateResult result = InflateResult::Ok;
    bool ended = false;
    const uint8_t* block = nullptr;
    while (result == InflateResult::Ok && !ended) {
        const size_t n = reader.Next(kInflateInputBlock, block);
        // Running out of input without an end marker still counts as Ok, which streams from
        // CompressBuffer rely on.
        if (n == 0)
            break;
        z.next_in = const_cast<Bytef*>(block);
        z.avail_in = uInt(n);
        do {
            z.next_out = out;
            z.avail_out = uInt(kInflateOutputBlock);
            const int rc = inflate(&z, Z_SYNC_FLUSH);
            // The bytes of this last pass are still written below; input after the end marker is
            // ignored.
            if (rc == Z_STREAM_END) {
                ended = true;
            } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
                // Corrupt data is a failure even when some bytes came out before it.
                result = InflateResult::Failed;
                break;
            }
            if (!writer.Write(out, kInflateOutputBlock - z.avail_out)) {
                // A refused write has two causes, and only the writer knows whether it was the
                // limit or memory.
                result = writer.LimitReached() ? InflateResult::TooLarge : InflateResult::Failed;
                break;
            }
        } while (z.avail_out == 0 && !ended);
    }
    inflateEnd(&z);
    if (result == InflateResult::Ok && output.GetSize() == 0)
        result = InflateResult::Failed;
    // The caller never sees partial output: any result but Ok leaves it empty.
    if (result != InflateResult::Ok)
        output.Clear();
    return result;
}
