// Content preview and timing. With "--sheet OUT.png NAME..." it paints the named textures
// (or every texture whose name starts with a "prefix*") onto one contact sheet over a checker
// ground and writes it as a PNG, so the art can be looked at; without arguments it times how
// long painting the whole texture set takes.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/texture_library.h"
#include "game/content/content.h"
#include "game/content/textures.h"

namespace {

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

int writeSheet(const char* path, const std::vector<std::string>& names, int cell) {
    int cols = std::min<int>(int(names.size()), 4), rows = (int(names.size()) + cols - 1) / cols;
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
        const eng::TextureImage* img = eng::TextureLibrary::image(names[i]);
        if (!img) {
            std::fprintf(stderr, "no texture '%s'\n", names[i].c_str());
            continue;
        }
        int ox = 8 + int(i % cols) * (cell + 8), oy = 8 + int(i / cols) * (cell + 8);
        float s = std::min(float(cell) / img->width, float(cell) / img->height);
        int w = std::max(1, int(img->width * s)), h = std::max(1, int(img->height * s));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sx = std::min(img->width - 1, int(x / s)), sy = std::min(img->height - 1, int(y / s));
                const unsigned char* src = &img->rgba[(size_t(sy) * img->width + sx) * 4];
                unsigned char* dst = &px[(size_t(oy + y) * W + ox + x) * 3];
                float a = src[3] / 255.0f;
                for (int c = 0; c < 3; ++c) dst[c] = (unsigned char)(src[c] * a + dst[c] * (1 - a));
            }
    }
    return stbi_write_png(path, W, H, 3, px.data(), W * 3) ? 0 : 1;
}

void BM_PaintAllTextures(benchmark::State& state) {
    auto names = curbside::content::contentTextureNames();
    curbside::content::Raster r(1, 1);
    for (auto _ : state)
        for (auto& n : names) {
            curbside::content::paintTexture(n, r);
            benchmark::DoNotOptimize(r.at(0, 0));
        }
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
    curbside::content::registerAll();
    if (argc >= 3 && std::strcmp(argv[1], "--sheet") == 0) {
        int cell = 256;
        std::vector<std::string> pats;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--cell") == 0 && i + 1 < argc) cell = std::atoi(argv[++i]);
            else pats.push_back(argv[i]);
        }
        auto names = expand(pats);
        if (names.empty()) {
            std::fprintf(stderr, "no textures match\n");
            return 1;
        }
        return writeSheet(argv[2], names, cell);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PaintAllTextures", BM_PaintAllTextures)->Unit(benchmark::kMillisecond);
    for (auto& n : curbside::content::contentTextureNames())
        benchmark::RegisterBenchmark(("Paint/" + n).c_str(), BM_PaintOne, n)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
