// libFuzzer target for the asset lookup by path, over a table embedded from a small
// fixture build: any path is served or refused, never crashes; exactly the table's own
// keys are served, each with its file's bytes; only the page gets a policy; the media
// type follows the last segment's extension.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_table.hpp"
#include "embed.hpp"
#include "test_support.hpp"

namespace {

using namespace qel::test;

struct FixtureTable {
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
    qel::embed::EmbeddedDist dist;
    qel::AssetTable table;

    FixtureTable() {
        std::string script;
        for (int i = 0; i < 3000; ++i) script += "console.log(" + std::to_string(i) + ");\n";
        files = {
            {"/index.html", text_bytes("<!doctype html><script type=module src=\"./assets/index-1.js\"></script>")},
            {"/assets/index-1.js", text_bytes(script)},
            {"/assets/index-1.css", text_bytes("body{margin:0}")},
            {"/assets/logo-1.png", random_bytes(9000, 3)},
        };
        TempDir dir;
        for (const auto& [key, bytes] : files) write_bytes(dir.path() / key.substr(1), bytes);
        dist = qel::embed::embed_folder(dir.path());
        table = qel::embed::table_view(dist);
    }
};

std::string_view expected_type(std::string_view path) {
    const std::string_view name = path.substr(path.rfind('/') == path.npos ? 0 : path.rfind('/') + 1);
    for (const auto& [suffix, type] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {".html", "text/html"}, {".css", "text/css"}, {".js", "text/javascript"}, {".png", "image/png"}})
        if (name.ends_with(suffix)) return type;
    return "application/octet-stream";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FixtureTable fixture;
    const std::string_view path(reinterpret_cast<const char*>(data), size);

    const auto known = fixture.files.find(path);
    const qel::AssetEntry* entry = qel::find_asset(fixture.table, path);
    if ((entry != nullptr) != (known != fixture.files.end())) __builtin_trap();
    if (entry && entry->key != path) __builtin_trap();

    const auto served = qel::asset_lookup(fixture.table, path);
    if (served.has_value() != (entry != nullptr)) __builtin_trap();
    if (served && *served != known->second) __builtin_trap();

    if (qel::served_policy(fixture.table, path).has_value() != (path == "/index.html")) __builtin_trap();
    if (qel::media_type(path) != expected_type(path)) __builtin_trap();
    return 0;
}
