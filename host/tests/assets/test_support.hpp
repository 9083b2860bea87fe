/*
 * Gives the asset tests their input files and an independent check on the results. A test makes a
 * TempDir, fills it through write_bytes with text or repeatable noise, and hands its path to the
 * code under test. The folder lasts only as long as the TempDir object, so that object must stay
 * alive while the files are needed.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <glib.h>

namespace qel::test {

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> text_bytes(const std::string& s) { return {s.begin(), s.end()}; }

// std::mt19937's sequence is fixed by the C++ standard, so a seed gives the same bytes everywhere.
inline std::vector<std::uint8_t> random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(gen());
    return out;
}

// Base64 of the SHA-256 digest, worked out here rather than by the code under test.
inline std::string sha256_base64(const std::vector<std::uint8_t>& bytes) {
    GChecksum* c = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(c, bytes.data(), static_cast<gssize>(bytes.size()));
    guint8 digest[32];
    gsize len = sizeof digest;
    // len goes in as the buffer's capacity and comes back as the digest's length.
    g_checksum_get_digest(c, digest, &len);
    g_checksum_free(c);
    gchar* b64 = g_base64_encode(digest, len);
    std::string out(b64);
    g_free(b64);
    return out;
}

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir() {
        // g_mkdtemp replaces the X's in place, so it needs a writable string.
        std::string templ = (std::filesystem::temp_directory_path() / "qel-assets-XXXXXX").string();
        path_ = g_mkdtemp(templ.data()) ? std::filesystem::path(templ) : std::filesystem::path();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace qel::test
