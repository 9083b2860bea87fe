// libFuzzer target for the state file reader: any input must be refused or read, never
// crash, and whatever is read must come back unchanged through the writer; reading in
// small chunks must agree with reading all at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "window_state/state_file.hpp"

namespace {

class ChunkSource final : public qel::window_state::ByteSource {
public:
    ChunkSource(std::string_view text, std::size_t chunk) : text_(text), chunk_(chunk) {}
    long read(char* into, std::size_t capacity) override {
        std::size_t n = std::min({capacity, chunk_, text_.size() - pos_});
        text_.copy(into, n, pos_);
        pos_ += n;
        return static_cast<long>(n);
    }

private:
    std::string_view text_;
    std::size_t chunk_;
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qel::window_state;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto whole = parse_state(text);

    ChunkSource source(text, size == 0 ? 1 : 1 + data[0] % 13);
    const auto chunked = parse_state(source);
    if (whole.has_value() != chunked.has_value()) __builtin_trap();
    if (!whole) return 0;
    if (!(*whole == *chunked)) __builtin_trap();

    const std::string written = serialize_state(*whole);
    const auto again = parse_state(written);
    if (!again || !(*again == *whole)) __builtin_trap();
    if (serialize_state(*again) != written) __builtin_trap();
    return 0;
}
