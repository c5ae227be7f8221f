/*
 * Puts on disk the encrypted host list that a URL opener under test reads. The constructor creates
 * the folder and the key file but no list, so WriteList must run before ListPath names a file.
 * Both sides share m_key: the key file holds it in hex, while WriteList gives the raw bytes to the
 * cipher. The destructor removes the folder with all that is in it.
 */
#pragma once
// An allow-list file and its key file in a folder of their own, written with a
// key the test makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "controls/HostAllowList.h"
#include "transport/AesCipher.h"
#include "transport/Platform.h"
#include "transport/Utilities.h"

namespace urlnavtest {

class AllowListFiles {
public:
    AllowListFiles()
    {
        std::random_device device;
        m_folder = std::filesystem::temp_directory_path() /
                   ("urlnav-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(m_folder);
        m_key.resize(kAllowListKeyBytes);
        if (!FillRandomBytes(m_key.data(), m_key.size()))
            for (auto& b : m_key) b = static_cast<uint8_t>(device());
        std::string hex;
        BytesToHex(m_key.data(), m_key.size(), hex);
        Write(KeyPath(), std::vector<uint8_t>(hex.begin(), hex.end()));
    }
    ~AllowListFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // The destructor of a copy would delete the folder while the other object still uses it.
    AllowListFiles(const AllowListFiles&) = delete;
    AllowListFiles& operator=(const AllowListFiles&) = delete;

    std::string ListPath() const { return (m_folder / "advert.dat").string(); }
    std::string KeyPath() const { return (m_folder / "allowlist.key").string(); }

    void WriteList(const std::vector<std::string>& hosts) const
    {
        CAesCipher aes;
        ASSERT_TRUE(aes.SetKey(m_key.data(), kAllowListKeyBits));
        std::vector<uint8_t> file;
        for (const auto& host : hosts) {
            uint8_t plain[kAllowListRecordBytes] = {};
            // At most one character less than the record is copied, so a longer host is cut and a
            // zero byte still ends it.
            std::copy_n(host.begin(), std::min(host.size(), sizeof plain - 1), plain);
            uint8_t out[CAesCipher::EcbOutputLength(kAllowListRecordBytes)];
            ASSERT_TRUE(aes.EncryptEcb(plain, sizeof plain, out));
            // The cipher's output may be longer than the record; keeping just the record's length
            // puts record n at n * kAllowListRecordBytes.
            file.insert(file.end(), out, out + kAllowListRecordBytes);
        }
        Write(ListPath(), file);
    }

private:
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path m_folder;
    std::vector<uint8_t> m_key;
};

} // namespace urlnavtest
