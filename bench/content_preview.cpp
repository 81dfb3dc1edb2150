// Content preview and timing. With "--sheet OUT.png NAME..." it paints the named textures
// (or every texture whose name starts with a "prefix*") onto one contact sheet over a checker
// ground and writes it as a PNG, so the art can be looked at; "--map VARIANT OUT.png [LEVEL]"
// draws a top-down plan of a city set (with one level's props, spot and start); without
// arguments it times how long painting the textures and making the sounds take.
// "--spectrogram NAME OUT.png" draws a sound's spectrogram, "--wav NAME OUT.wav" writes it.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/render/texture_library.h"
#include "game/content/city_layout.h"
#include "game/content/city_set.h"
#include "game/content/content.h"
#include "game/content/entry_geometry.h"
#include "game/content/level_props.h"
#include "game/content/level_table.h"
#include "game/content/sounds.h"
#include "game/content/textures.h"

#include <complex>
#include <fstream>

namespace {

// Patterns are handled in order and repeats are kept, so a name matched twice is painted twice. A
// plain name passes through unchecked and is reported by writeSheet if it doesn't exist; a lone
// "*" leaves an empty prefix, which matches every name.
std::vector<std::string> expand(const std::vector<std::string>& patterns) {
    std::vector<std::string> out;
    auto all = eng::TextureLibrary::names();
    for (auto& p : patterns) {
        if (!p.empty() && p.back() == '*') {
            std::string prefix = p.substr(0, p.size() - 1);
            for (auto& n : all)
                if (n.rfind(prefix, 0) == 0) out.push_back(n);
        } else {
            out.push_back(p);
        }
    }
    return out;
}

// Needs at least one name: with none, cols would be 0 and the row count would divide by zero. main
// returns before calling this when the list is empty.
int writeSheet(const char* path, const std::vector<std::string>& names, int cell) {
    // The row count rounds up: 9 names give 4 columns and (9 + 3) / 4 = 3 rows.
    int cols = std::min<int>(int(names.size()), 4), rows = (int(names.size()) + cols - 1) / cols;
    // Each cell has 8 pixels of ground around it; 4 columns of 256 make 4 * 264 + 8 = 1064 pixels.
    int W = cols * (cell + 8) + 8, H = rows * (cell + 8) + 8;
    std::vector<unsigned char> px(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned char v = ((x / 16 + y / 16) % 2) ? 150 : 110;
            px[(size_t(y) * W + x) * 3 + 0] = v;
            px[(size_t(y) * W + x) * 3 + 1] = v;
            px[(size_t(y) * W + x) * 3 + 2] = v + 20;
        }
    for (size_t i = 0; i < names.size(); ++i) {
        // A missing texture leaves its cell as bare checker, and the later names keep their
        // places.
        const eng::TextureImage* img = eng::TextureLibrary::image(names[i]);
        if (!img) {
            std::fprintf(stderr, "no texture '%s'\n", names[i].c_str());
            continue;
        }
        int ox = 8 + int(i % cols) * (cell + 8), oy = 8 + int(i / cols) * (cell + 8);
        // One scale for both axes keeps the proportions: 512 x 128 in a 256 cell gives s = 0.5 and
        // 256 x 64. Smaller textures are enlarged the same way.
        float s = std::min(float(cell) / img->width, float(cell) / img->height);
        int w = std::max(1, int(img->width * s)), h = std::max(1, int(img->height * s));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Nearest-pixel sampling; the clamp stops float rounding in x / s from reading
                // past the last column or row.
                int sx = std::min(img->width - 1, int(x / s)), sy = std::min(img->height - 1, int(y / s));
                const unsigned char* src = &img->rgba[(size_t(sy) * img->width + sx) * 4];
                unsigned char* dst = &px[(size_t(oy + y) * W + ox + x) * 3];
                float a = src[3] / 255.0f;
                for (int c = 0; c < 3; ++c)
                    dst[c] = (unsigned char)(src[c] * a + dst[c] * (1 - a));
            }
    }
    return stbi_write_png(path, W, H, 3, px.data(), W * 3) ? 0 : 1;
}

/// The average colour of a texture, for the plan.
curbside::content::Rgba meanColor(const std::string& name) {
    const eng::TextureImage* img = eng::TextureLibrary::image(name);
    // White is the neutral answer, as writeMap multiplies it into the part's own colour.
    if (!img || img->rgba.empty()) return {1, 1, 1, 1};
    // The channels are averaged separately, so the colour of transparent pixels counts as much as
    // that of opaque ones.
    double c[4] = {0, 0, 0, 0};
    size_t n = img->rgba.size() / 4;
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            c[k] += img->rgba[i * 4 + k] / 255.0;
    return {float(c[0] / n), float(c[1] / n), float(c[2] / n), float(c[3] / n)};
}

int writeMap(int variant, const char* path, int level) {
    using namespace curbside::content;
    json all = json::array({citySetEntry(variant, "City")});
    if (level >= 1 && level <= 15)
        for (auto& e : levelPropEntries(level))
            all.push_back(e);
    auto parts = flatten(all);
    // Parts are painted from the lowest top to the highest, so that a roof covers what lies
    // beneath it, as seen from above.
    std::sort(parts.begin(), parts.end(),
              [](const Part& a, const Part& b) { return a.box.hi.y < b.box.hi.y; });
    Rect b = cityBounds();
    float ppm = 6, margin = 12;
    if (level >= 1 && level <= 15) {
        // Zoom on the level: the start, the spot and 14 m round them.
        const LevelInfo& l = levelInfo(level);
        // The anchor is a point on the ground plane: its y is the world's z, hence the pairing
        // with start.z here and in the marks below.
        b = {std::min(l.start.x, l.anchor.x) - 14, std::min(l.start.z, l.anchor.y) - 14,
             std::max(l.start.x, l.anchor.x) + 14, std::max(l.start.z, l.anchor.y) + 14};
        ppm = 14;
        margin = 0;
    }
    float x0 = b.x0 - margin, z0 = b.z0 - margin;
    int W = int((b.width() + 2 * margin) * ppm), H = int((b.depth() + 2 * margin) * ppm);
    Raster r(W, H, {0.1f, 0.1f, 0.12f, 1});
    // North (+z) is up on the plan, east (+x) to the right.
    auto px = [&](float x) { return (x - x0) * ppm; };
    // Image rows grow downward, so z is flipped: z0 lands on the bottom edge, and a box's hi.z
    // becomes its upper edge in the fillRect call.
    auto pz = [&](float z) { return H - (z - z0) * ppm; };
    std::map<std::string, Rgba> cache;
    for (auto& p : parts) {
        if (p.isCollider) continue;
        Rgba c{p.color.r, p.color.g, p.color.b, p.color.a};
        if (!p.texture.empty()) {
            if (!cache.count(p.texture)) cache[p.texture] = meanColor(p.texture);
            Rgba t = cache[p.texture];
            // The texture's mean alpha replaces the part's own, with a floor of 0.35 so that
            // mostly transparent textures still show on the plan.
            c = {c.r * t.r, c.g * t.g, c.b * t.b, std::max(0.35f, t.a)};
        }
        // Height brightens the colour: factor 0.75 at ground level or below, 0.875 for a top at 5
        // m, and 1.0 from 10 m up.
        float shadeK = 0.75f + std::min(0.25f, std::max(0.0f, p.box.hi.y) / 40.0f);
        c = shade(c, shadeK);
        // Both sides are at least one pixel long, or thin parts could vanish at this scale.
        r.fillRect(px(p.box.lo.x), pz(p.box.hi.z), std::max(px(p.box.hi.x), px(p.box.lo.x) + 1),
                   std::max(pz(p.box.lo.z), pz(p.box.hi.z) + 1), solid(c));
    }
    if (level >= 1 && level <= 15) {
        const LevelInfo& l = levelInfo(level);
        float a = l.spotYaw * eng::kDegToRad;
        // Half extents of the axis-aligned box round the turned spot. At yaw 0 the length runs
        // along z, at 90 along x; at angles between, the outline is larger than the spot itself.
        float hx = std::fabs(std::sin(a)) * kSpotLength / 2 + std::fabs(std::cos(a)) * kSpotWidth / 2;
        float hz = std::fabs(std::cos(a)) * kSpotLength / 2 + std::fabs(std::sin(a)) * kSpotWidth / 2;
        r.strokeRoundRect(px(l.anchor.x - hx), pz(l.anchor.y + hz), px(l.anchor.x + hx), pz(l.anchor.y - hz),
                          0, 2, solid(hex(0xffe000)));
        // The line from the spot's centre shows the parked heading: yaw 0 points up the plan (+z),
        // 90 to the right (+x).
        float py = l.parkedYaw * eng::kDegToRad;
        r.line(px(l.anchor.x), pz(l.anchor.y), px(l.anchor.x + std::sin(py) * 2.5f),
               pz(l.anchor.y + std::cos(py) * 2.5f), 2, solid(hex(0xffe000)));
        r.strokeCircle(px(l.start.x), pz(l.start.z), 3 * ppm, 2, solid(hex(0x00e0ff)));
        float sy = l.startYaw * eng::kDegToRad;
        r.line(px(l.start.x), pz(l.start.z), px(l.start.x + std::sin(sy) * 3),
               pz(l.start.z + std::cos(sy) * 3), 3, solid(hex(0x00e0ff)));
    }
    eng::TextureImage img = r.toImage();
    return stbi_write_png(path, img.width, img.height, 4, img.rgba.data(), img.width * 4) ? 0 : 1;
}

/// A spectrogram of clip NAME: time to the right, pitch up (log scale, 40 Hz to 8 kHz).
int writeSpectrogram(const std::string& name, const char* path) {
    const eng::AudioClip* c = eng::AudioLibrary::clip(name);
    if (!c) {
        std::fprintf(stderr, "no clip '%s'\n", name.c_str());
        return 1;
    }
    // N must stay a power of two for the FFT below. A hop of a quarter window makes neighbouring
    // frames overlap by 75 %.
    const int N = 2048, hop = 512, H = 300;
    int frames = std::max(1, int((c->size() - N) / hop));
    int W = std::min(frames, 1600);
    curbside::content::Raster r(W, H, {0, 0, 0, 1});
    std::vector<std::complex<double>> buf(N);
    for (int col = 0; col < W; ++col) {
        // A clip with more than 1600 frames is thinned evenly: with 3200 frames, column 1 shows
        // frame 2, starting at sample 1024.
        size_t start = size_t(double(col) * frames / W) * hop;
        for (int i = 0; i < N; ++i) {
            // A Hann window fades both ends of the frame to zero, which limits the smear that a
            // hard cut would spread over other frequencies.
            double w = 0.5 - 0.5 * std::cos(6.283185307 * i / (N - 1));
            // Samples past the clip's end count as silence.
            buf[i] = start + i < c->size() ? c->sample(start + i) * w : 0.0;
        }
        // In-place radix-2 FFT.
        for (int i = 1, j = 0; i < N; ++i) {
            // Puts the samples in bit-reversed order, which the butterflies below rely on. j
            // counts up with its bits mirrored, so i = 1 pairs with j = 1024; the i < j test swaps
            // each pair once instead of swapping it back.
            int bit = N >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j) std::swap(buf[i], buf[j]);
        }
        // Each pass merges neighbouring transforms of len / 2 points into one of len, so 2048
        // points take 11 passes.
        for (int len = 2; len <= N; len <<= 1) {
            std::complex<double> wl = std::polar(1.0, -6.283185307 / len);
            for (int i = 0; i < N; i += len) {
                std::complex<double> w = 1;
                for (int k = 0; k < len / 2; ++k, w *= wl) {
                    // v must be read before buf[i + k] and its partner are overwritten, since the
                    // work is done in place.
                    auto u = buf[i + k], v = buf[i + k + len / 2] * w;
                    buf[i + k] = u + v;
                    buf[i + k + len / 2] = u - v;
                }
            }
        }
        for (int y = 0; y < H; ++y) {
            // Equal steps in y are equal pitch ratios: the bottom row is 40 Hz, the top row 40 *
            // 200 = 8000 Hz.
            double hz = 40 * std::pow(200.0, double(H - 1 - y) / (H - 1));
            // At 44100 Hz, for example, 1000 Hz falls in bin 46. The clamp keeps to the lower half
            // of the spectrum, as the upper half mirrors it for real input.
            int bin = std::min(N / 2 - 1, int(hz * N / c->sampleRate));
            // The small offset keeps the logarithm finite on digital silence.
            double db = 20 * std::log10(std::abs(buf[bin]) + 1e-9);
            // Maps -20 dB to 0 and 50 dB to 1, clamping whatever lies outside.
            float v = float(std::clamp((db + 20) / 70, 0.0, 1.0));
            // Runs from black through a dull red (0.5, 0.25, 0.3 at the middle) to yellow at full
            // level.
            r.at(col, y) = {v, v * v, 0.3f * (1 - v) * v * 4, 1};
        }
    }
    eng::TextureImage img = r.toImage();
    return stbi_write_png(path, img.width, img.height, 4, img.rgba.data(), img.width * 4) ? 0 : 1;
}

/// Writes clip NAME as a 16-bit mono WAV file.
int writeWav(const std::string& name, const char* path) {
    const eng::AudioClip* c = eng::AudioLibrary::clip(name);
    if (!c) return 1;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the value's bytes as they lie in memory. WAV fields are little-endian, so
    // this relies on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(c->size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 36 of the remaining header plus the samples.
    // The two ones after the format chunk's size mean PCM and one channel.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
    // One mono 16-bit sample is 2 bytes, which gives the byte rate and the block size.
    u32(uint32_t(c->sampleRate)), u32(uint32_t(c->sampleRate * 2)), u16(2), u16(16), out.write("data", 4),
        u32(bytes);
    // A silent clip is written as zeros at its full length, without reading pcm.
    for (size_t i = 0; i < c->size(); ++i)
        u16(uint16_t(c->silent() ? 0 : c->pcm[i]));
    return out ? 0 : 1;
}

// Each iteration makes the sound afresh; handing its size to DoNotOptimize keeps the compiler from
// dropping the work.
void BM_MakeSound(benchmark::State& state, curbside::content::SoundMaker make) {
    for (auto _ : state)
        benchmark::DoNotOptimize(make().size());
}

void BM_PaintAllTextures(benchmark::State& state) {
    auto names = curbside::content::contentTextureNames();
    // One raster is reused for all the paints, so it is constructed outside the timing.
    curbside::content::Raster r(1, 1);
    for (auto _ : state)
        for (auto& n : names) {
            curbside::content::paintTexture(n, r);
            benchmark::DoNotOptimize(r.at(0, 0));
        }
    // An iteration covers the whole set, so divide its time by this count for the mean per
    // texture.
    state.counters["textures"] = double(names.size());
}

void BM_PaintOne(benchmark::State& state, std::string name) {
    curbside::content::Raster r(1, 1);
    for (auto _ : state) {
        curbside::content::paintTexture(name, r);
        benchmark::DoNotOptimize(r.at(0, 0));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must come before any mode, as they all look up textures, sounds or content by name.
    curbside::content::registerAll();
    if (argc >= 3 && std::strcmp(argv[1], "--sheet") == 0) {
        int cell = 256;
        std::vector<std::string> pats;
        for (int i = 3; i < argc; ++i) {
            // May stand anywhere after the output path. Without a value behind it, "--cell" is
            // taken as a texture name.
            if (std::strcmp(argv[i], "--cell") == 0 && i + 1 < argc)
                cell = std::atoi(argv[++i]);
            else
                pats.push_back(argv[i]);
        }
        auto names = expand(pats);
        if (names.empty()) {
            std::fprintf(stderr, "no textures match\n");
            return 1;
        }
        return writeSheet(argv[2], names, cell);
    }
    if (argc >= 4 && std::strcmp(argv[1], "--spectrogram") == 0) return writeSpectrogram(argv[2], argv[3]);
    if (argc >= 4 && std::strcmp(argv[1], "--wav") == 0) return writeWav(argv[2], argv[3]);
    // Without a level, 0 is passed, which writeMap treats as the city alone.
    if (argc >= 4 && std::strcmp(argv[1], "--map") == 0)
        return writeMap(std::atoi(argv[2]), argv[3], argc >= 5 ? std::atoi(argv[4]) : 0);
    // Takes the library's own flags out of the arguments, so it has to precede the run below.
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PaintAllTextures", BM_PaintAllTextures)->Unit(benchmark::kMillisecond);
    // The "Sound/" and "Paint/" prefixes let --benchmark_filter pick one group or a single item.
    for (auto& [n, make] : curbside::content::soundMakers())
        benchmark::RegisterBenchmark(("Sound/" + n).c_str(), BM_MakeSound, make)
            ->Unit(benchmark::kMillisecond);
    for (auto& n : curbside::content::contentTextureNames())
        benchmark::RegisterBenchmark(("Paint/" + n).c_str(), BM_PaintOne, n)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
