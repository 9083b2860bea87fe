// Lookup over tables built from small fixture folders.
#include <gtest/gtest.h>

#include <string>

#include "assets/asset_table.hpp"
#include "embed.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace qel::test;

// Four source files kept in memory and written to a folder of their own, so that a test can
// compare what is served with the original bytes. dir is declared first, so the folder exists
// before the constructor writes into it.
struct Fixture {
    TempDir dir;
    std::vector<std::uint8_t> html =
        text_bytes("<!doctype html><script type=module src=\"./assets/app-1.js\"></script>");
    // Larger than the 4,096-byte buffers on both sides: a long, compressible
    // script and an incompressible image.
    std::vector<std::uint8_t> script;
    std::vector<std::uint8_t> style = text_bytes("body{margin:0}");
    // The fixed seed gives the same image on each run.
    std::vector<std::uint8_t> image = random_bytes(20000, 7);

    Fixture() {
        std::string js;
        // The 5,000 lines come to 93,890 bytes: 15 fixed characters a line plus 18,890 digits.
        for (int i = 0; i < 5000; ++i) js += "console.log(" + std::to_string(i) + ");\n";
        script = text_bytes(js);
        write_bytes(dir.path() / "index.html", html);
        write_bytes(dir.path() / "assets/app-1.js", script);
        write_bytes(dir.path() / "assets/app-1.css", style);
        write_bytes(dir.path() / "assets/logo-1.png", image);
    }
};

TEST(FixtureTable, ServesEveryFileAcrossManyBuffers) {
    Fixture f;
    auto dist = qel::embed::embed_folder(f.dir.path());
    // The table is a view of the bytes that dist owns, so dist has to outlive it.
    auto table = qel::embed::table_view(dist);
    // Checks the fixture itself: a script that fits in a few buffers would not exercise the loop
    // over many of them.
    ASSERT_GT(f.script.size(), 4096u * 4);
    const std::pair<const char*, const std::vector<std::uint8_t>*> files[] = {
        {"/index.html", &f.html},
        {"/assets/app-1.js", &f.script},
        {"/assets/app-1.css", &f.style},
        {"/assets/logo-1.png", &f.image},
    };
    for (const auto& [key, bytes] : files) {
        SCOPED_TRACE(key);
        auto served = qel::asset_lookup(table, key);
        ASSERT_TRUE(served.has_value());
        EXPECT_TRUE(*served == *bytes);
    }
    const qel::AssetEntry* image = qel::find_asset(table, "/assets/logo-1.png");
    ASSERT_NE(image, nullptr);
    // Here it is the compressed side that must span more than four buffers (16,384 bytes), which
    // the 20,000 random bytes do because they hardly shrink.
    EXPECT_GT(image->stored.size(), 4096u * 4);
    // The expected hash is taken from the original script, not from its stored stream.
    EXPECT_EQ(table.global_script_hashes, std::vector<std::string>{"'sha256-" + sha256_base64(f.script) + "'"});
}

// The index that asset_hash_index gives for a key, with the table's own seed and size, must be the
// position of that key's entry. A change to the hash, the seed or the order of the entries has to
// keep the three in step.
TEST(FixtureTable, EntriesSitInTheirHashSlots) {
    Fixture f;
    auto dist = qel::embed::embed_folder(f.dir.path());
    auto table = qel::embed::table_view(dist);
    ASSERT_EQ(table.entries.size(), 4u);
    for (std::size_t i = 0; i < table.entries.size(); ++i)
        EXPECT_EQ(qel::asset_hash_index(table.entries[i].key, table.hash_seed, table.entries.size()), i);
}

TEST(FixtureTable, BrokenStreamsGiveNothing) {
    Fixture f;
    auto good = qel::embed::embed_folder(f.dir.path());
    const std::string key = "/assets/app-1.js";
    // Returns a reference into the given dist, so a breakage changes that copy's stream. Without
    // the explicit return type the lambda would return a copy of the bytes. It throws on an
    // unknown key, having nothing to refer to.
    auto slot = [&](qel::embed::EmbeddedDist& d) -> std::vector<std::uint8_t>& {
        for (auto& file : d.files)
            if (file.key == key) return file.stored;
        throw std::logic_error("no such key");
    };

    struct Breakage {
        const char* name;
        void (*apply)(std::vector<std::uint8_t>&);
    };
    // The streams are cut short, extended or corrupted. The two extended ones begin with a
    // complete, valid stream, so a decoder that stops at its end would serve the right file; the
    // lookup must refuse the leftover bytes as well.
    const Breakage breakages[] = {
        {"truncated by one byte", [](std::vector<std::uint8_t>& s) { s.pop_back(); }},
        {"cut in half", [](std::vector<std::uint8_t>& s) { s.resize(s.size() / 2); }},
        {"a byte after the stream's end", [](std::vector<std::uint8_t>& s) { s.push_back(0); }},
        {"a second stream appended", [](std::vector<std::uint8_t>& s) { s.insert(s.end(), s.begin(), s.end()); }},
        {"not Brotli at all", [](std::vector<std::uint8_t>& s) { s = random_bytes(s.size(), 99); }},
        {"header damaged",
         [](std::vector<std::uint8_t>& s) {
             s[0] = 0xff;
             s[1] = 0xff;
         }},
        {"empty", [](std::vector<std::uint8_t>& s) { s.clear(); }},
    };
    for (const auto& b : breakages) {
        SCOPED_TRACE(b.name);
        // A fresh copy for each breakage, so that damage does not add up.
        auto broken = good;
        b.apply(slot(broken));
        // The view is taken after the damage, because shrinking, growing or replacing the vector
        // can change its length or move its bytes.
        auto table = qel::embed::table_view(broken);
        EXPECT_FALSE(qel::asset_lookup(table, key).has_value());
        // The other entries still serve.
        EXPECT_TRUE(qel::asset_lookup(table, "/index.html").has_value());
    }
}

TEST(FixtureTable, EveryCallDecodesAfresh) {
    Fixture f;
    auto dist = qel::embed::embed_folder(f.dir.path());
    auto table = qel::embed::table_view(dist);
    ASSERT_TRUE(qel::asset_lookup(table, "/assets/app-1.css").has_value());
    // Damage the stored stream after a first lookup: a cached answer would hide it.
    for (auto& file : dist.files) {
        if (file.key != "/assets/app-1.css") continue;
        // Noise of the same length keeps the size unchanged, so only decoding the stream again can
        // reveal the damage.
        auto noise = random_bytes(file.stored.size(), 99);
        std::copy(noise.begin(), noise.end(), file.stored.begin());  // in place: the table's view stays valid
    }
    EXPECT_FALSE(qel::asset_lookup(table, "/assets/app-1.css").has_value());
}

TEST(EmptyTable, FindsNothing) {
    qel::AssetTable empty;
    for (const char* path : {"", "/", "/index.html"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(qel::asset_lookup(empty, path).has_value());
        EXPECT_FALSE(qel::served_policy(empty, path).has_value());
    }
    // With no slots the hash cannot be reduced modulo the size; the result is defined as 0. That
    // is no valid position in an empty table, so a caller must check for emptiness before
    // indexing.
    EXPECT_EQ(qel::asset_hash_index("/index.html", 3, 0), 0u);
}

TEST(MediaType, ByExtension) {
    // Only the end of the last segment counts. "/index.html.bak" and "/assets/x.jsx" merely
    // contain a known extension, "/html" lacks the dot, and in "/assets.css/file" the extension
    // belongs to a folder. Anything unknown, JSON included, is plain binary.
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "text/html"},
        {"/assets/style-SuuEx4cT.css", "text/css"},
        {"/assets/index-DobSq2t1.js", "text/javascript"},
        {"/assets/icon-D2pAihve.png", "image/png"},
        {"/assets/font.woff2", "application/octet-stream"},
        {"/assets/data.json", "application/octet-stream"},
        {"/index.html.bak", "application/octet-stream"},
        {"/assets/x.jsx", "application/octet-stream"},
        {"/html", "application/octet-stream"},
        {"/assets.css/file", "application/octet-stream"},
        {"", "application/octet-stream"},
        {"/", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(qel::media_type(path), type);
    }
}

}  // namespace
