/*
 * Encodes a text with libqrencode into one byte per module, 1 for dark, and can expand that into
 * 24-bit pixels. Encode copies what it needs and frees the library's symbol, so the object owns
 * all its data.
 */
#include "game/QrCodeMatrix.h"

#include <qrencode.h>

void QrCodeMatrix::Clear()
{
    m_size = m_version = 0;
    m_dark.clear();
}

bool QrCodeMatrix::Encode(const std::string& text)
{
    Clear();
    // The encoder takes a C string and would stop at a NUL, giving a code for only part of the
    // text.
    if (text.empty() || text.size() > kMaxTextBytes || text.find('\0') != std::string::npos) return false;
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!code) return false;
    // A symbol is 21..177 modules on a side; anything else is not used.
    if (code->width < 21 || code->width > 177 || !code->data) {
        QRcode_free(code);
        return false;
    }
    m_size = code->width;
    m_version = code->version;
    m_dark.resize(static_cast<size_t>(m_size) * static_cast<size_t>(m_size));
    // Bit 0 of each module's byte is its colour; the other bits describe the module's role.
    for (size_t i = 0; i < m_dark.size(); ++i) m_dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return true;
}

bool QrCodeMatrix::IsDark(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_size || y >= m_size) return false;
    return m_dark[static_cast<size_t>(y) * static_cast<size_t>(m_size) + static_cast<size_t>(x)] != 0;
}

size_t QrCodeMatrix::RowBytes24(int widthPixels)
{
    // Rounds up to a multiple of 4: 21 pixels are 63 bytes and take 64.
    return (static_cast<size_t>(widthPixels) * 3 + 3) & ~static_cast<size_t>(3);
}

std::vector<uint8_t> QrCodeMatrix::ToPixels24(int modulePixels) const
{
    // The limit of 64 keeps the side at 177 x 64 = 11328 pixels at most.
    if (IsEmpty() || modulePixels < 1 || modulePixels > 64) return {};
    const int side = m_size * modulePixels;
    const size_t row = RowBytes24(side);
    // Everything starts white, padding included, so only dark modules are written.
    std::vector<uint8_t> pixels(row * static_cast<size_t>(side), 0xFF);
    for (int y = 0; y < side; ++y) {
        uint8_t* line = pixels.data() + row * static_cast<size_t>(y);
        for (int x = 0; x < side; ++x)
            if (IsDark(x / modulePixels, y / modulePixels)) {
                line[x * 3] = line[x * 3 + 1] = line[x * 3 + 2] = 0;
            }
    }
    return pixels;
}
