// The build step's checks on the front-end build folder.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "embed.hpp"
#include "test_support.hpp"

namespace {

using namespace qel::test;

// The layout that embed_folder accepts: one page at the top and, under assets, one script, one
// style sheet and one image. RefusesAnyOtherLayout departs from it.
const std::vector<std::string> kGoodLayout = {"index.html", "assets/index-a1.js", "assets/style-b2.css",
                                              "assets/icon-c3.png"};

// Each file's content comes from its own name, so no two files hold the same bytes. write_bytes
// creates the folders in between, which lets a case list "assets/sub/x.png" without further setup.
// An empty list leaves the folder empty.
void lay_out(const std::filesystem::path& root, const std::vector<std::string>& files) {
    for (const auto& f : files) write_bytes(root / f, text_bytes("content of " + f));
}

TEST(EmbedFolder, AcceptsTheExpectedLayout) {
    TempDir dir;
    lay_out(dir.path(), kGoodLayout);
    auto dist = qel::embed::embed_folder(dir.path());
    // Compared as a set, so the order of dist.files does not matter here. A key is the path
    // relative to the folder with a slash in front: "index.html" becomes "/index.html".
    std::set<std::string> keys;
    for (const auto& f : dist.files) keys.insert(f.key);
    EXPECT_EQ(keys, (std::set<std::string>{"/index.html", "/assets/index-a1.js", "/assets/style-b2.css",
                                           "/assets/icon-c3.png"}));
    // ASSERT rather than EXPECT, because the next line indexes the first element.
    ASSERT_EQ(dist.page_hashes.size(), 1u);
    EXPECT_EQ(dist.page_hashes[0].path, "/index.html");
}

TEST(EmbedFolder, RefusesAnyOtherLayout) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
    };
    // Apart from the last case, each one differs from kGoodLayout by a single file missing, added,
    // moved or renamed, so a refusal can be put down to that one difference.
    const Case cases[] = {
        {"no index.html", {"assets/index-a1.js", "assets/style-b2.css", "assets/icon-c3.png"}},
        {"no script", {"index.html", "assets/style-b2.css", "assets/icon-c3.png"}},
        {"no style sheet", {"index.html", "assets/index-a1.js", "assets/icon-c3.png"}},
        {"no image", {"index.html", "assets/index-a1.js", "assets/style-b2.css"}},
        {"two scripts",
         {"index.html", "assets/index-a1.js", "assets/lazy-d4.js", "assets/style-b2.css", "assets/icon-c3.png"}},
        {"two style sheets",
         {"index.html", "assets/index-a1.js", "assets/style-b2.css", "assets/more-e5.css", "assets/icon-c3.png"}},
        {"a file at the top",
         {"index.html", "favicon.ico", "assets/index-a1.js", "assets/style-b2.css", "assets/icon-c3.png"}},
        {"a second page",
         {"index.html", "other.html", "assets/index-a1.js", "assets/style-b2.css", "assets/icon-c3.png"}},
        {"a script at the top", {"index.html", "index-a1.js", "assets/style-b2.css", "assets/icon-c3.png"}},
        {"a nested folder",
         {"index.html", "assets/index-a1.js", "assets/style-b2.css", "assets/icon-c3.png", "assets/sub/x.png"}},
        {"another kind of file",
         {"index.html", "assets/index-a1.js", "assets/style-b2.css", "assets/icon-c3.png", "assets/font.woff2"}},
        {"a name that needs quoting", {"index.html", "assets/in\"dex.js", "assets/style-b2.css", "assets/icon-c3.png"}},
        {"a hidden file", {"index.html", "assets/.index.js", "assets/style-b2.css", "assets/icon-c3.png"}},
        {"empty folder", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case: files left from the case before would change the layout
        // being tested.
        TempDir dir;
        lay_out(dir.path(), c.files);
        EXPECT_THROW(qel::embed::embed_folder(dir.path()), std::runtime_error);
    }
}

TEST(EmbedFolder, RefusesAMissingFolder) {
    TempDir dir;
    // std::filesystem::filesystem_error derives from std::runtime_error, so an error from walking
    // the folder satisfies this as well as one that embed_folder raises itself.
    EXPECT_THROW(qel::embed::embed_folder(dir.path() / "absent"), std::runtime_error);
}

// The seed has to make the hash perfect and minimal: n keys fill the slots 0 to n-1 with no
// collision. For the six keys "/a" to "/f" that means each of 0 to 5 once, and "/only" must land
// in slot 0.
TEST(HashSeed, PutsEachKeyInASlotOfItsOwn) {
    const std::vector<std::vector<std::string>> key_sets = {
        {"/index.html", "/assets/index-DobSq2t1.js", "/assets/style-SuuEx4cT.css", "/assets/icon-D2pAihve.png"},
        {"/index.html", "/assets/index-a1.js", "/assets/style-b2.css", "/assets/icon-c3.png"},
        {"/a", "/b", "/c", "/d", "/e", "/f"},
        {"/only"},
    };
    for (const auto& keys : key_sets) {
        SCOPED_TRACE(keys.front() + " ...");
        std::uint64_t seed = qel::embed::find_hash_seed(keys);
        std::set<std::size_t> slots;
        for (const auto& k : keys) slots.insert(qel::asset_hash_index(k, seed, keys.size()));
        // Two keys in one slot would make the set smaller than the key list.
        EXPECT_EQ(slots.size(), keys.size());
        // The set is sorted, so its last element is the highest slot; no key set is empty, so
        // there is one.
        EXPECT_LT(*slots.rbegin(), keys.size());
    }
}

// The result carries its own single quotes and the algorithm prefix, the form a
// Content-Security-Policy source needs, so it can be placed in script-src as it is.
TEST(ScriptHash, IsAHashSourceOfTheBytes) {
    // SHA-256 of "abc", a published test vector.
    EXPECT_EQ(qel::embed::script_hash_source(text_bytes("abc")),
              "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
}

}  // namespace
