/*
 * Checks how the default window icon is loaded from an asset table: its size, its pixel layout and
 * the cases that give no icon. Small images are encoded as PNG in memory, written into a temporary
 * web folder, embedded, and then read back through the loader under test. A broken or absent image
 * must give an empty result and must not stop the application context from being built.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include "embed.hpp"
#include "settings/context_inputs.hpp"
#include "test_support.hpp"

namespace {

using namespace qel::test;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A PNG of 2 x 2 pixels: top left, top right, bottom left, bottom right.
std::vector<std::uint8_t> png(const Rgba (&px)[4], bool alpha) {
    // With alpha the buffer has four channels per pixel, without it three; the offsets below use
    // the count the library reports.
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, 2, 2);
    guchar* data = gdk_pixbuf_get_pixels(pb);
    int stride = gdk_pixbuf_get_rowstride(pb), n = gdk_pixbuf_get_n_channels(pb);
    for (int i = 0; i < 4; ++i) {
        // The row stride may include padding, so rows are stepped by it and not by width times
        // channels. For i = 2 this gives row 1, column 0; for i = 3, row 1, column 1.
        guchar* p = data + (i / 2) * stride + (i % 2) * n;
        p[0] = px[i].r;
        p[1] = px[i].g;
        p[2] = px[i].b;
        // Without alpha there is no fourth byte, and writing it would overwrite the red of the
        // next pixel or run past the row.
        if (alpha) p[3] = px[i].a;
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(pb, &buffer, &size, "png", nullptr, nullptr);
    // Copies the bytes before the library's buffer is released with g_free.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    g_free(buffer);
    g_object_unref(pb);
    return out;
}

// Asks the toolkit for the size instead of fixing one, since it may depend on the settings. Both
// values start at 0, so a lookup that leaves them untouched gives 32 by 32.
std::pair<int, int> expected_size() {
    int w = 0, h = 0;
    gtk_icon_size_lookup(GTK_ICON_SIZE_DIALOG, &w, &h);
    return {w < 1 ? 32 : w, h < 1 ? 32 : h};
}

// Keeps the folder, the embedded files and the table view together. The table is made from dist,
// so dist is declared first and is destroyed after it.
struct IconFixture {
    TempDir dir;
    qel::embed::EmbeddedDist dist;
    qel::AssetTable table;

    explicit IconFixture(const std::vector<std::uint8_t>& image) {
        write_bytes(dir.path() / "index.html", text_bytes("<!doctype html>"));
        write_bytes(dir.path() / "assets/a.js", text_bytes("1"));
        write_bytes(dir.path() / "assets/a.css", text_bytes("a{}"));
        write_bytes(dir.path() / "assets/icon.png", image);
        dist = qel::embed::embed_folder(dir.path());
        table = qel::embed::table_view(dist);
    }
};

void expect_pixel(const qel::RgbaImage& img, int x, int y, Rgba want) {
    // Pixels are four bytes each with no padding between rows. At width 48, pixel 47,47 starts at
    // (47 * 48 + 47) * 4 = 9212, the last four of 9216 bytes.
    const std::uint8_t* p = img.pixels.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
    SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
    // The tolerance leaves room for rounding when the 2 x 2 image is scaled: a wanted 128 accepts
    // 120 to 136.
    EXPECT_NEAR(p[0], want.r, 8);
    EXPECT_NEAR(p[1], want.g, 8);
    EXPECT_NEAR(p[2], want.b, 8);
    EXPECT_NEAR(p[3], want.a, 8);
}

TEST(DefaultIcon, EmbeddedImageAtTheLargeIconSize) {
    auto icon = qel::load_default_icon(qel::embedded_assets());
    ASSERT_TRUE(icon.has_value());
    auto [w, h] = expected_size();
    EXPECT_EQ(icon->width, w);
    EXPECT_EQ(icon->height, h);
    EXPECT_EQ(icon->pixels.size(), static_cast<std::size_t>(w) * h * 4);
}

// The four corners differ in colour and in alpha, so swapped red and blue, a flipped or mirrored
// image, or lost alpha each changes at least one checked corner.
TEST(DefaultIcon, KeepsChannelOrderOrientationAndAlpha) {
    const Rgba red{255, 0, 0, 128}, green{0, 255, 0, 255}, blue{0, 0, 255, 64}, white{255, 255, 255, 200};
    const Rgba px[4] = {red, green, blue, white};
    struct Case {
        const char* name;
        bool alpha;
    };
    for (const Case c : {Case{"with alpha", true}, Case{"without alpha", false}}) {
        SCOPED_TRACE(c.name);
        IconFixture f(png(px, c.alpha));
        auto icon = qel::load_default_icon(f.table);
        ASSERT_TRUE(icon.has_value());
        // An image stored without alpha must come back fully opaque, so the expected alpha becomes
        // 255 whatever the source pixel says.
        auto opaque = [&](Rgba v) { return c.alpha ? v : Rgba{v.r, v.g, v.b, 255}; };
        int right = icon->width - 1, bottom = icon->height - 1;
        expect_pixel(*icon, 0, 0, opaque(red));
        expect_pixel(*icon, right, 0, opaque(green));
        expect_pixel(*icon, 0, bottom, opaque(blue));
        expect_pixel(*icon, right, bottom, opaque(white));
    }
}

TEST(DefaultIcon, NothingWhenTheImageCannotBeHad) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
    };
    const Rgba px[4] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
    auto truncated = png(px, true);
    // Half the file keeps a valid PNG beginning, so this case fails later in decoding than the
    // plain text does.
    truncated.resize(truncated.size() / 2);
    const Case cases[] = {
        {"not an image", text_bytes("this is not a png")},
        {"truncated png", truncated},
        {"empty file", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IconFixture f(c.image);
        EXPECT_FALSE(qel::load_default_icon(f.table).has_value());
    }
    EXPECT_FALSE(qel::load_default_icon(qel::AssetTable{}).has_value());
}

TEST(DefaultIcon, NothingWhenTheStoredStreamIsBroken) {
    const Rgba px[4] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
    IconFixture f(png(px, true));
    // Overwrites the embedded bytes in place, after the table was made and without changing their
    // length. The case relies on the table reading the storage in dist; with a copy, the intact
    // image would still load.
    for (auto& file : f.dist.files)
        if (file.key == "/assets/icon.png") std::fill(file.stored.begin(), file.stored.end(), 0xff);
    EXPECT_FALSE(qel::load_default_icon(f.table).has_value());
}

// The icon is optional, unlike the inputs that make the build throw: the grants and the asset
// pointer must be complete without it. The fixture is declared before the context, so the table it
// points to lives longer.
TEST(AppContext, MissingIconIsNoFailure) {
    IconFixture f(text_bytes("broken"));
    qel::AppContext ctx = qel::build_app_context(f.table);
    EXPECT_FALSE(ctx.default_icon.has_value());
    EXPECT_EQ(ctx.grants.size(), 10u);
    EXPECT_EQ(ctx.assets, &f.table);
}

}  // namespace
