/*
 * Finds embedded files by path, decompresses them and works out the policy an HTML page is served
 * with. Lookup and policy both go through find_asset, which probes a single slot and has no
 * fallback for collisions. The table must therefore have been laid out with this very hash, seed
 * and entry count; changing the hash alone makes existing keys unfindable. Nothing is cached
 * between calls, and the table is only read.
 */
#include "assets/asset_table.hpp"

#include <algorithm>
#include <array>

#include <brotli/decode.h>

#include "security/policies.hpp"

namespace qel {

namespace {

// Size of each working buffer, not a limit on files: a stored stream of 10000 bytes is fed as
// 4096, 4096 and 1808.
constexpr std::size_t kBufferSize = 4096;

// splitmix64's finaliser: spreads every input bit over the result.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// The size test comes first because the subtraction would wrap for a name shorter than the suffix.
bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::size_t asset_hash_index(std::string_view key, std::uint64_t seed, std::size_t slot_count) {
    if (slot_count == 0) return 0;
    // FNV-1a over the path's bytes, with the mixed seed folded into the starting value.
    std::uint64_t h = 0xcbf29ce484222325ULL ^ mix(seed);
    // Bytes are read as unsigned so that those above 0x7f are not sign-extended, which would
    // change the slot on platforms where char is signed.
    for (unsigned char c : key) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return static_cast<std::size_t>(mix(h ^ key.size()) % slot_count);
}

const AssetEntry* find_asset(const AssetTable& table, std::string_view path) {
    if (table.entries.empty()) return nullptr;
    const AssetEntry& entry = table.entries[asset_hash_index(path, table.hash_seed, table.entries.size())];
    // An unknown path also lands in some slot, so the key itself has to be compared. The pointer
    // stays valid only while the table's entries are left unchanged.
    return entry.key == path ? &entry : nullptr;
}

std::optional<std::vector<std::uint8_t>> asset_lookup(const AssetTable& table, std::string_view path) {
    const AssetEntry* entry = find_asset(table, path);
    if (!entry) return std::nullopt;

    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state) return std::nullopt;

    std::array<std::uint8_t, kBufferSize> input;
    std::array<std::uint8_t, kBufferSize> output;
    std::vector<std::uint8_t> served;
    std::size_t consumed = 0;  // bytes of the stored stream moved into `input`
    std::size_t avail_in = 0;
    const std::uint8_t* next_in = input.data();
    // Starting in this state makes the first pass fill the input buffer. An empty stored stream
    // leaves the loop at once and yields nothing.
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT;

    for (;;) {
        // When the decoder stopped for lack of output room instead, the unread input is kept and
        // the next pass continues from next_in.
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
            if (consumed == entry->stored.size()) break;  // stream ends early
            std::size_t n = std::min(kBufferSize, entry->stored.size() - consumed);
            std::copy_n(entry->stored.data() + consumed, n, input.data());
            consumed += n;
            next_in = input.data();
            avail_in = n;
        }
        std::size_t avail_out = output.size();
        std::uint8_t* next_out = output.data();
        result = BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out, nullptr);
        // next_out now points just past the last byte written, so a partly filled buffer adds only
        // its decoded part.
        served.insert(served.end(), output.data(), next_out);
        if (result == BROTLI_DECODER_RESULT_ERROR || result == BROTLI_DECODER_RESULT_SUCCESS) break;
    }
    BrotliDecoderDestroyInstance(state);

    // Bytes after the end of the stream mean the entry is not one stream.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || avail_in != 0 || consumed != entry->stored.size())
        return std::nullopt;
    return served;
}

std::string_view media_type(std::string_view path) {
    std::size_t slash = path.rfind('/');
    // Only the last path segment counts: "/a.js/readme" is judged as "readme" and gets the default
    // type. The comparison is case-sensitive.
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (ends_with(name, ".html")) return "text/html";
    if (ends_with(name, ".css")) return "text/css";
    if (ends_with(name, ".js")) return "text/javascript";
    if (ends_with(name, ".png")) return "image/png";
    return "application/octet-stream";
}

std::optional<std::string> served_policy(const AssetTable& table, std::string_view path) {
    if (media_type(path) != "text/html" || !find_asset(table, path)) return std::nullopt;
    // Copies, so that adding a page's hashes leaves the table's global lists alone.
    std::vector<std::string> scripts = table.global_script_hashes;
    std::vector<std::string> styles = table.global_style_hashes;
    // The loop does not stop at a match: several entries for one path add up, and a page without
    // an entry gets the global hashes alone.
    for (const auto& page : table.page_hashes) {
        if (page.path != path) continue;
        scripts.insert(scripts.end(), page.script_hashes.begin(), page.script_hashes.end());
        styles.insert(styles.end(), page.style_hashes.begin(), page.style_hashes.end());
    }
    return complete_policy(production_policy(), scripts, styles);
}

}  // namespace qel
