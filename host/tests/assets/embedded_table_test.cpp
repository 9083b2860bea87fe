// The table compiled into the program against the front-end build it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>

#include "assets/asset_table.hpp"
#include "security/policies.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using qel::test::read_bytes;

// The build has to define this macro. If the folder does not exist, the directory iterator in
// dist_files throws and the tests that call it fail.
const fs::path kDist = QEL_WEB_DIST;

// Every file of the build, keyed as the host serves it.
std::vector<std::pair<std::string, fs::path>> dist_files() {
    // Directory iteration has no defined order, so the list is sorted by key to come out the same
    // on each call. generic_string gives forward slashes, which the keys need.
    std::vector<std::pair<std::string, fs::path>> out;
    for (const auto& item : fs::recursive_directory_iterator(kDist))
        if (item.is_regular_file())
            out.emplace_back("/" + fs::relative(item.path(), kDist).generic_string(), item.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The first script in key order, or an empty string if the build has none. The empty key finds no
// asset, so the caller's has_value check then reports it.
std::string bundle_key() {
    for (const auto& [key, path] : dist_files())
        if (key.ends_with(".js")) return key;
    return {};
}

TEST(EmbeddedTable, HoldsExactlyTheBuildsFourFiles) {
    const auto& table = qel::embedded_assets();
    std::set<std::string> keys;
    for (const auto& e : table.entries) keys.insert(std::string(e.key));
    std::set<std::string> expected;
    for (const auto& [key, path] : dist_files()) expected.insert(key);
    EXPECT_EQ(keys, expected);
    // The set above would fold two entries with the same key into one; counting the entries
    // themselves rules that out.
    EXPECT_EQ(table.entries.size(), 4u);
    EXPECT_TRUE(keys.contains("/index.html"));
}

TEST(EmbeddedTable, ServedBytesEqualTheSourceFiles) {
    for (const auto& [key, path] : dist_files()) {
        SCOPED_TRACE(key);
        auto source = read_bytes(path);
        auto served = qel::asset_lookup(qel::embedded_assets(), key);
        ASSERT_TRUE(served.has_value());
        EXPECT_EQ(served->size(), source.size());
        // Digests come first because they give a short, readable message when the bytes differ.
        // The full comparison below sits in EXPECT_TRUE so that the file contents stay out of the
        // output.
        EXPECT_EQ(qel::test::sha256_base64(*served), qel::test::sha256_base64(source));
        EXPECT_TRUE(*served == source);
    }
}

TEST(EmbeddedTable, TextFilesAreStoredCompressed) {
    for (const auto& e : qel::embedded_assets().entries) {
        // Other kinds, such as PNG images, are skipped: they are compressed already, and a second
        // pass need not make them smaller.
        if (!e.key.ends_with(".js") && !e.key.ends_with(".css") && !e.key.ends_with(".html")) continue;
        SCOPED_TRACE(std::string(e.key));
        auto served = qel::asset_lookup(qel::embedded_assets(), e.key);
        ASSERT_TRUE(served.has_value());
        EXPECT_LT(e.stored.size(), served->size());
    }
}

TEST(EmbeddedTable, GlobalScriptHashIsTheBundles) {
    const auto& table = qel::embedded_assets();
    ASSERT_EQ(table.global_script_hashes.size(), 1u);
    const std::string& hash = table.global_script_hashes[0];
    // A SHA-256 digest has 32 bytes, which take 44 characters in Base64. With "sha256-" (7) and
    // the two quotes (2) that makes 53.
    EXPECT_EQ(hash.size(), 53u);
    // The hash must cover the bytes as served, not the compressed ones in the table, since a
    // browser hashes the script it receives.
    auto bundle = qel::asset_lookup(table, bundle_key());
    ASSERT_TRUE(bundle.has_value());
    EXPECT_EQ(hash, "'sha256-" + qel::test::sha256_base64(*bundle) + "'");
    EXPECT_TRUE(table.global_style_hashes.empty());
}

// The bundle's hash is kept in the table's global list, so the page's own lists stay empty, yet
// the page must still be listed, exactly once.
TEST(EmbeddedTable, EntryPageHasAnEmptyHashList) {
    const auto& pages = qel::embedded_assets().page_hashes;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].path, "/index.html");
    EXPECT_TRUE(pages[0].script_hashes.empty());
    EXPECT_TRUE(pages[0].style_hashes.empty());
}

TEST(EmbeddedTable, EntryPageServedWithTheBundleHashInScriptSrcOnly) {
    const auto& table = qel::embedded_assets();
    auto policy = qel::served_policy(table, "/index.html");
    ASSERT_TRUE(policy.has_value());
    // Compared as one string, so the order of the directives and the spacing count too. The
    // bundle's hash follows 'self' in script-src and appears nowhere else.
    EXPECT_EQ(*policy, "default-src 'self'; script-src 'self' " + table.global_script_hashes[0] +
                           "; style-src 'self'; img-src 'self' blob: data:; connect-src ipc: http://ipc.localhost; "
                           "object-src 'none'; base-uri 'none'; form-action 'none'");
    for (const auto& [key, path] : dist_files()) {
        if (key == "/index.html") continue;
        SCOPED_TRACE(key);
        EXPECT_FALSE(qel::served_policy(table, key).has_value());
    }
    // A page the table does not know gets no policy, and neither does the known page with a slash
    // added: the path has to match exactly.
    EXPECT_FALSE(qel::served_policy(table, "/other.html").has_value());
    EXPECT_FALSE(qel::served_policy(table, "/index.html/").has_value());
}

TEST(EmbeddedTable, EntryPageRefersToTheOtherKeysByRelativePaths) {
    auto page = qel::asset_lookup(qel::embedded_assets(), "/index.html");
    ASSERT_TRUE(page.has_value());
    std::string html(page->begin(), page->end());
    for (const auto& [key, path] : dist_files()) {
        if (key == "/index.html") continue;
        SCOPED_TRACE(key);
        // For the key "/assets/index-a1.js" this searches for "./assets/index-a1.js" with its
        // double quotes. The quotes make sure that the whole attribute value matches, and the dot
        // that the path is relative.
        EXPECT_NE(html.find("\"." + key + "\""), std::string::npos);
    }
}

TEST(EmbeddedTable, NearMissesAndOtherPathsFindNothing) {
    // These are paths that a lenient lookup might normalise into a real key: a doubled slash, a
    // dot segment, a query, a fragment, another case. The last one passes its length, 12, to keep
    // the NUL after the 11 characters of "/index.html"; without it the string would end there and
    // equal the key.
    std::vector<std::string> misses = {
        "",
        "/",
        "/index.html/",
        "index.html",
        "//index.html",
        "/./index.html",
        "/assets/",
        "/assets",
        "/index.htm",
        "/index.html?x",
        "/index.html#x",
        "/INDEX.HTML",
        "/favicon.ico",
        std::string("/index.html\0", 12),
    };
    for (const auto& [key, path] : dist_files()) {
        // A key of n characters gives n deletions and n insertions. For "/index.html", i = 0
        // yields "index.html" and "x/index.html"; the insertion at the very end is added after the
        // loop.
        for (std::size_t i = 0; i < key.size(); ++i) {
            misses.push_back(key.substr(0, i) + key.substr(i + 1));    // a character missing
            misses.push_back(key.substr(0, i) + "x" + key.substr(i));  // one added
        }
        misses.push_back(key + "x");
        std::string upper = key;
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values other than EOF, and char may be signed.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        misses.push_back(upper);
        // Unlike the upper-case variant, this also changes letters that are capitals already:
        // "/assets/index-DobSq2t1.js" becomes "/ASSETS/INDEX-dOBsQ2T1.JS".
        std::string swapped = key;  // the hashed part of the name in the other case
        for (char& c : swapped) {
            if (std::islower(static_cast<unsigned char>(c)))
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            else if (std::isupper(static_cast<unsigned char>(c)))
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        misses.push_back(swapped);
    }
    std::set<std::string> keys;
    for (const auto& [key, path] : dist_files()) keys.insert(key);
    for (const auto& path : misses) {
        if (keys.contains(path)) continue;  // a deletion that happens to give another key
        SCOPED_TRACE(path);
        EXPECT_FALSE(qel::asset_lookup(qel::embedded_assets(), path).has_value());
        // A null entry shows that the path itself was not found; asset_lookup alone would also
        // give nothing for a stream that fails to decode.
        EXPECT_EQ(qel::find_asset(qel::embedded_assets(), path), nullptr);
    }
}

TEST(EmbeddedTable, ConcurrentLookupsAgree) {
    const auto files = dist_files();
    // sources[i] holds the bytes of files[i]. Both are filled before the threads start and only
    // read afterwards, so they need no lock.
    std::vector<std::vector<std::uint8_t>> sources;
    for (const auto& [key, path] : files) sources.push_back(read_bytes(path));
    // One counter per thread: each thread writes only its own element, and the assertions run on
    // the main thread after the joins.
    std::vector<int> failures(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                // The offset makes threads ask for different files and for the same one at once:
                // with four files, threads 0 and 4 both start at file 0 while 1, 2 and 3 start at
                // the others.
                std::size_t i = static_cast<std::size_t>(t + round) % files.size();
                auto served = qel::asset_lookup(qel::embedded_assets(), files[i].first);
                if (!served || *served != sources[i]) ++failures[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
