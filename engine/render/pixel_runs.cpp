#include "engine/render/pixel_runs.h"

#include <cstring>

namespace eng {

// Each piece starts with a count, seven bits a byte, low bits first (the top bit says another
// byte follows). Count * 2 + 0: one texel repeated count + 1 times follows; count * 2 + 1:
// count + 1 differing texels follow.
namespace {

void putCount(std::vector<std::uint8_t>& out, std::size_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

bool getCount(const std::vector<std::uint8_t>& in, std::size_t& at, std::size_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= in.size()) return false;
        std::uint8_t b = in[at++];
        v |= static_cast<std::size_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

bool same(const std::uint8_t* a, const std::uint8_t* b) {
    return std::memcmp(a, b, 4) == 0;
}

} // namespace

std::vector<std::uint8_t> packPixelRuns(const std::uint8_t* rgba, std::size_t texels) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0, literalFrom = 0;
    auto flushLiteral = [&](std::size_t end) {
        if (end == literalFrom) return;
        putCount(out, (end - literalFrom - 1) * 2 + 1);
        out.insert(out.end(), rgba + literalFrom * 4, rgba + end * 4);
    };
    while (i < texels) {
        std::size_t run = 1;
        while (i + run < texels && same(rgba + (i + run) * 4, rgba + i * 4))
            ++run;
        // Two equal texels cost as much as a run as inside a stretch; three or more are a run.
        if (run >= 3) {
            flushLiteral(i);
            putCount(out, (run - 1) * 2);
            out.insert(out.end(), rgba + i * 4, rgba + i * 4 + 4);
            literalFrom = i + run;
        }
        i += run;
    }
    flushLiteral(texels);
    return out;
}

bool unpackPixelRuns(const std::vector<std::uint8_t>& packed, std::size_t texels,
                     std::vector<std::uint8_t>& out) {
    out.resize(texels * 4);
    std::size_t at = 0, done = 0;
    auto refuse = [&] {
        out.clear();
        return false;
    };
    while (at < packed.size()) {
        std::size_t code = 0;
        if (!getCount(packed, at, code)) return refuse();
        std::size_t n = code / 2 + 1;
        if (n > texels - done) return refuse();
        std::uint8_t* dst = out.data() + done * 4;
        if (code % 2 == 0) {
            if (packed.size() - at < 4) return refuse();
            const std::uint8_t* texel = packed.data() + at;
            for (std::size_t k = 0; k < n; ++k)
                std::memcpy(dst + k * 4, texel, 4);
            at += 4;
        } else {
            if ((packed.size() - at) / 4 < n) return refuse();
            std::memcpy(dst, packed.data() + at, n * 4);
            at += n * 4;
        }
        done += n;
    }
    return done == texels ? true : refuse();
}

} // namespace eng
