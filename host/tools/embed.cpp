/*
 * Turns a front-end build folder into C++ source for a compiled-in asset table. embed_folder
 * checks the folder, searches for a hash seed that gives each key its own slot, and puts each
 * compressed file at the slot its key hashes to. generate_table_source prints the files in that
 * order together with the seed. The order, the seed and the number of files belong together:
 * changing one without the others puts keys in the wrong slots.
 */
#include "embed.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <brotli/encode.h>
#include <glib.h>

namespace qel::embed {

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()));
    std::size_t size = out.size();
    // An empty buffer means the size bound did not fit in size_t. The size variable goes in as the
    // capacity and comes back as the stream's length, hence the resize below.
    if (out.empty() || !BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE,
                                              bytes.size(), bytes.data(), &size, out.data()))
        throw std::runtime_error("Brotli compression failed");
    out.resize(size);
    return out;
}

// Only these names may be used as keys: they go into generated source and
// into URLs, so nothing that needs quoting is let through.
bool is_plain_name(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    // Explicit ASCII ranges keep the result independent of the locale and refuse the bytes of
    // non-ASCII UTF-8 names.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

// Only quotes and backslashes are escaped, so the text must not contain line breaks; names
// accepted by is_plain_name never do.
void append_string_literal(std::ostringstream& out, std::string_view text) {
    out << '"';
    for (char c : text) {
        if (c == '"' || c == '\\') out << '\\';
        out << c;
    }
    out << '"';
}

}  // namespace

std::string script_hash_source(const std::vector<std::uint8_t>& bytes) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, bytes.data(), static_cast<gssize>(bytes.size()));
    guint8 digest[32];
    gsize length = sizeof digest;
    // Reading the digest closes the checksum, so no update may follow. A 32-byte digest becomes 44
    // Base64 characters, and the whole source string has 53.
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    gchar* base64 = g_base64_encode(digest, length);
    std::string source = "'sha256-" + std::string(base64) + "'";
    g_free(base64);
    return source;
}

// Seeds are tried in order, so the same keys give the same result. If slots were spread evenly,
// four keys would fit under 24 of 256 seeds, or about one in eleven. An empty list returns 0 at
// once; a repeated key collides under every seed and ends in the exception.
std::uint64_t find_hash_seed(const std::vector<std::string>& keys) {
    for (std::uint64_t seed = 0; seed < 1'000'000; ++seed) {
        std::vector<bool> taken(keys.size(), false);
        bool distinct = true;
        for (const auto& key : keys) {
            std::size_t slot = asset_hash_index(key, seed, keys.size());
            if (taken[slot]) {
                distinct = false;
                break;
            }
            taken[slot] = true;
        }
        if (distinct) return seed;
    }
    throw std::runtime_error("no hash seed puts every key in a slot of its own");
}

EmbeddedDist embed_folder(const fs::path& dist) {
    if (!fs::is_directory(dist)) throw std::runtime_error("front-end build folder not found: " + dist.string());

    std::vector<fs::path> scripts, styles, images, unexpected;
    bool has_index = false;
    for (const auto& item : fs::recursive_directory_iterator(dist)) {
        fs::path relative = fs::relative(item.path(), dist);
        if (item.is_directory()) {
            // Only assets itself is accepted. A folder such as assets/img is reported, and so are
            // the files in it.
            if (relative != "assets") unexpected.push_back(relative);
            continue;
        }
        if (!item.is_regular_file()) {
            unexpected.push_back(relative);
            continue;
        }
        if (relative == "index.html") {
            has_index = true;
            continue;
        }
        std::string name = relative.filename().string();
        if (relative.parent_path() != "assets" || !is_plain_name(name)) {
            unexpected.push_back(relative);
            continue;
        }
        std::string ext = relative.extension().string();
        if (ext == ".js")
            scripts.push_back(relative);
        else if (ext == ".css")
            styles.push_back(relative);
        else if (ext == ".png")
            images.push_back(relative);
        else
            unexpected.push_back(relative);
    }

    // Problems are collected first so that one run reports them all.
    std::ostringstream problems;
    if (!has_index) problems << " no index.html;";
    if (scripts.size() != 1) problems << " " << scripts.size() << " scripts under assets/ (one expected);";
    if (styles.size() != 1) problems << " " << styles.size() << " style sheets under assets/ (one expected);";
    if (images.size() != 1) problems << " " << images.size() << " images under assets/ (one expected);";
    for (const auto& p : unexpected) problems << " unexpected " << p.string() << ";";
    if (!problems.str().empty())
        throw std::runtime_error("front-end build folder " + dist.string() + " is not as expected:" + problems.str());

    // The counts checked above make each [0] valid.
    std::vector<fs::path> relatives = {"index.html", scripts[0], styles[0], images[0]};
    std::vector<std::string> keys;
    // generic_string gives forward slashes on every platform, as the URL keys need.
    for (const auto& r : relatives) keys.push_back("/" + r.generic_string());

    EmbeddedDist out;
    out.hash_seed = find_hash_seed(keys);
    out.files.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::vector<std::uint8_t> bytes = read_file(dist / relatives[i]);
        // Browsers hash the decoded script, so this takes the bytes before compression.
        if (relatives[i] == scripts[0]) out.global_script_hashes.push_back(script_hash_source(bytes));
        // The seed makes the slots distinct, so each element is filled exactly once. If
        // /index.html hashes to slot 2, it goes to files[2] although it comes first in the key
        // list.
        EmbeddedFile& file = out.files[asset_hash_index(keys[i], out.hash_seed, keys.size())];
        file.key = keys[i];
        file.stored = compress(bytes);
        file.served_size = bytes.size();

        // Reads the stream back through the lookup code, using a table with one entry, so a bad
        // stream stops the build.
        AssetTable one{{AssetEntry{file.key, file.stored}}, 0, {}, {}, {}};
        if (asset_lookup(one, file.key) != bytes)
            throw std::runtime_error("stored stream of " + file.key + " does not decode to its file");
    }
    out.page_hashes.push_back(PageHashes{"/index.html", {}, {}});
    return out;
}

AssetTable table_view(const EmbeddedDist& dist) {
    AssetTable table;
    // The file order is kept because it is the slot order.
    for (const auto& file : dist.files) table.entries.push_back(AssetEntry{file.key, file.stored});
    table.hash_seed = dist.hash_seed;
    table.global_script_hashes = dist.global_script_hashes;
    table.page_hashes = dist.page_hashes;
    return table;
}

std::string generate_table_source(const EmbeddedDist& dist) {
    std::ostringstream out;
    out << "// Generated from the front-end build when the program is built.\n"
           "#include \"assets/asset_table.hpp\"\n\n"
           "namespace qel {\n\nnamespace {\n\n";
    static const char* hex = "0123456789abcdef";
    for (std::size_t i = 0; i < dist.files.size(); ++i) {
        const auto& file = dist.files[i];
        out << "// " << file.key << ": " << file.stored.size() << " stored, " << file.served_size << " served\n";
        out << "constexpr unsigned char kStored" << i << "[] =";
        for (std::size_t b = 0; b < file.stored.size(); ++b) {
            // Each output line holds 32 bytes as its own literal, and the compiler joins them. For
            // 40 bytes, quotes open at bytes 0 and 32 and close after 31 and 39.
            if (b % 32 == 0) out << "\n    \"";
            unsigned char c = file.stored[b];
            // A hex escape runs on through any hex digits after it. Since every byte is written as
            // an escape, a backslash or the closing quote always ends it.
            out << "\\x" << hex[c >> 4] << hex[c & 15];
            if (b % 32 == 31 || b + 1 == file.stored.size()) out << '"';
        }
        if (file.stored.empty()) out << " \"\"";
        out << ";\n\n";
    }
    // The initializer goes by position, so the values printed from here on must follow the order
    // of AssetTable's members.
    out << "}  // namespace\n\n"
           "const AssetTable& embedded_assets() {\n"
           "    static const AssetTable table{\n"
           "        {\n";
    for (std::size_t i = 0; i < dist.files.size(); ++i) {
        out << "            AssetEntry{";
        append_string_literal(out, dist.files[i].key);
        // The literal's closing NUL is not part of the stream.
        out << ", std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(kStored" << i << "), "
            << dist.files[i].stored.size() << ")},\n";
    }
    out << "        },\n        " << dist.hash_seed << "ULL,\n        {";
    for (const auto& h : dist.global_script_hashes) {
        append_string_literal(out, h);
        // C++ allows a trailing comma in a braced list, so the last item needs no special case.
        out << ", ";
    }
    out << "},\n        {},\n        {\n";
    for (const auto& page : dist.page_hashes) {
        out << "            PageHashes{";
        append_string_literal(out, page.path);
        out << ", {";
        for (const auto& h : page.script_hashes) {
            append_string_literal(out, h);
            out << ", ";
        }
        out << "}, {";
        for (const auto& h : page.style_hashes) {
            append_string_literal(out, h);
            out << ", ";
        }
        out << "}},\n";
    }
    out << "        },\n    };\n    return table;\n}\n\n}  // namespace qel\n";
    return out.str();
}

}  // namespace qel::embed
