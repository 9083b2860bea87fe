/*
 * Takes the first PNG in the asset table, decodes it, scales it to the dialog icon size and copies
 * it into a tightly packed RGBA image. Each step needs the one before, and a failure releases what
 * is held and returns nothing.
 */
#include <cstring>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include "settings/context_inputs.hpp"

namespace qel {

namespace {

// The window manager's large icon; GTK's dialog size is the closest it names.
std::pair<int, int> large_icon_size() {
    int width = 0, height = 0;
    // A failed lookup zeroes both sides so that the next line falls back to 32 for each.
    if (!gtk_icon_size_lookup(GTK_ICON_SIZE_DIALOG, &width, &height)) width = height = 0;
    return {width < 1 ? 32 : width, height < 1 ? 32 : height};
}

const AssetEntry* find_png(const AssetTable& assets) {
    for (const auto& entry : assets.entries)
        if (media_type(entry.key) == "image/png") return &entry;
    return nullptr;
}

}  // namespace

std::optional<RgbaImage> load_default_icon(const AssetTable& assets) {
    const AssetEntry* entry = find_png(assets);
    if (!entry) return std::nullopt;
    auto bytes = asset_lookup(assets, entry->key);
    if (!bytes || bytes->empty()) return std::nullopt;

    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (!loader) return std::nullopt;
    bool ok = gdk_pixbuf_loader_write(loader, bytes->data(), bytes->size(), nullptr);
    // The loader must be closed before its last reference goes, even after a failed write, so the
    // call stands before "&& ok".
    ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
    // The loader owns this pixbuf, so it is released only after scaling has made a separate one.
    GdkPixbuf* decoded = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (!decoded) {
        g_object_unref(loader);
        return std::nullopt;
    }

    auto [width, height] = large_icon_size();
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(decoded, width, height, GDK_INTERP_BILINEAR);
    g_object_unref(loader);
    if (!scaled) return std::nullopt;
    // FALSE makes no colour transparent; an image without alpha becomes fully opaque with four
    // channels.
    GdkPixbuf* rgba = gdk_pixbuf_add_alpha(scaled, FALSE, 0, 0, 0);
    g_object_unref(scaled);
    if (!rgba) return std::nullopt;

    std::optional<RgbaImage> image;
    if (gdk_pixbuf_get_colorspace(rgba) == GDK_COLORSPACE_RGB && gdk_pixbuf_get_bits_per_sample(rgba) == 8 &&
        gdk_pixbuf_get_n_channels(rgba) == 4) {
        image.emplace();
        image->width = gdk_pixbuf_get_width(rgba);
        image->height = gdk_pixbuf_get_height(rgba);
        const int stride = gdk_pixbuf_get_rowstride(rgba);
        const guint8* pixels = gdk_pixbuf_read_pixels(rgba);
        // A pixbuf row may end in padding, so stride can exceed this length and rows are copied
        // one by one. At width 48 a row is 192 bytes.
        const std::size_t row = static_cast<std::size_t>(image->width) * 4;
        image->pixels.resize(row * image->height);
        for (int y = 0; y < image->height; ++y)
            std::memcpy(image->pixels.data() + row * y, pixels + static_cast<std::ptrdiff_t>(stride) * y, row);
    }
    g_object_unref(rgba);
    return image;
}

}  // namespace qel
