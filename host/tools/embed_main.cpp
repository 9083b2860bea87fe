// Build step: turns the front-end build folder into the program's asset table.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "embed.hpp"

// Exits with 2 on wrong usage and 1 on failure, so the build can stop.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <front-end build folder> <output .cpp>\n", argv[0]);
        return 2;
    }
    try {
        qel::embed::EmbeddedDist dist = qel::embed::embed_folder(argv[1]);
        std::string source = qel::embed::generate_table_source(dist);
        std::filesystem::path out = argv[2];
        std::filesystem::path temp = out;
        // The source is written beside the target and renamed at the end, so a failed write leaves
        // the earlier output untouched.
        temp += ".tmp";
        {
            std::ofstream file(temp, std::ios::binary | std::ios::trunc);
            file << source;
            // Flushing brings out write errors before the rename.
            if (!file.flush()) throw std::runtime_error("cannot write " + temp.string());
        }
        std::filesystem::rename(temp, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qel-embed: %s\n", e.what());
        return 1;
    }
    return 0;
}
