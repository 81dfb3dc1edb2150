/*
 * Keeps named sound generators and makes each clip the first time it is asked for. add() stores a
 * generator in a locked map; clip() looks the entry up and runs its generator under the entry's
 * own once_flag, so threads asking for one name share a single result while other names go ahead.
 * An entry can hold two results, a full clip and a sized one made while nobody listens. Background
 * preparation goes through the same clip() call, so it shares those flags with direct requests.
 */
#include "engine/audio/audio_library.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/background_work.h"

namespace eng {

namespace {

// The generator can run twice, once under each flag. Neither result is reset afterwards, so
// pointers to both stay good when a sized clip is later made in full.
struct Entry {
    AudioLibrary::Generator gen;
    std::once_flag made;
    std::unique_ptr<AudioClip> clip; ///< null after a failed generator
    std::atomic<bool> madeInFull{false};
    std::once_flag sized;
    std::unique_ptr<AudioClip> sizedClip; ///< made while unheard: the right length, silent
};

std::atomic<bool> g_heard{true};
// Per thread, since one thread may be sizing a clip while another makes one in full.
thread_local bool t_sizingOnly = false;

struct Registry {
    std::mutex mutex; ///< guards the map; each entry is made under its own once_flag
    std::map<std::string, std::unique_ptr<Entry>> entries;
};

Registry& registry() {
    static Registry r; // function-local: generators register from static initialisers
    return r;
}

Entry* findEntry(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.entries.find(name);
    // The pointer outlives the lock: entries are held by unique_ptr and never erased.
    return it == r.entries.end() ? nullptr : it->second.get();
}

// Turns every failure into null. An exception leaving call_once would keep the flag unset and run
// the generator again on the next request.
std::unique_ptr<AudioClip> make(const std::string& name, const AudioLibrary::Generator& gen) {
    try {
        auto clip = std::make_unique<AudioClip>(gen());
        if (clip->sampleRate <= 0) {
            std::fprintf(stderr, "[engine] audio: clip '%s' has sample rate %d; it will not play\n",
                         name.c_str(), clip->sampleRate);
            return nullptr;
        }
        return clip;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[engine] audio: making clip '%s' failed: %s\n", name.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "[engine] audio: making clip '%s' failed\n", name.c_str());
    }
    return nullptr;
}

} // namespace

AudioClip AudioClip::fromSamples(const std::vector<float>& samples, int rate) {
    AudioClip c;
    c.sampleRate = rate;
    c.pcm.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // 0.5 is stored as 16384 and -1 as -32768, but +1 gives 32768, one more than 16 bits hold,
        // hence the limit.
        c.pcm[i] = static_cast<std::int16_t>(std::min(32767L, std::lround(s * kFullScale)));
    }
    return c;
}

AudioClip AudioClip::silence(std::size_t count, int rate) {
    AudioClip c;
    c.sampleRate = rate;
    c.silentLength = count;
    return c;
}

std::vector<float> AudioClip::samples() const {
    std::vector<float> out(size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        out[i] = sample(i);
    return out;
}

void AudioLibrary::add(const std::string& name, Generator gen) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!gen) {
        std::fprintf(stderr, "[engine] audio: clip '%s' registered without a generator; ignored\n",
                     name.c_str());
        return;
    }
    // Puts a null pointer in the map, filled below under the same lock, so findEntry() never meets
    // an entry without its object.
    auto [it, inserted] = r.entries.try_emplace(name);
    if (!inserted) {
        std::fprintf(stderr, "[engine] audio: clip '%s' registered twice; keeping the first\n", name.c_str());
        return;
    }
    it->second = std::make_unique<Entry>();
    it->second->gen = std::move(gen);
}

bool AudioLibrary::has(const std::string& name) {
    return findEntry(name) != nullptr;
}

const AudioClip* AudioLibrary::clip(const std::string& name) {
    Entry* e = findEntry(name);
    if (!e) return nullptr;
    // Outside the map lock, so a generator may build on other clips of the library.
    if (!g_heard.load() && !e->madeInFull.load(std::memory_order_acquire)) {
        std::call_once(e->sized, [&] {
            bool outer = t_sizingOnly;
            t_sizingOnly = true;
            e->sizedClip = make(name, e->gen);
            t_sizingOnly = outer;
        });
        return e->sizedClip.get();
    }
    std::call_once(e->made, [&] {
        bool outer = t_sizingOnly;
        // Cleared even inside a generator that is itself only sizing: this result is kept as the
        // full clip. The outer value is put back for that generator.
        t_sizingOnly = false;
        e->clip = make(name, e->gen);
        t_sizingOnly = outer;
        // Set after a failure too, so unheard requests then get the null full clip rather than a
        // sized one.
        e->madeInFull.store(true, std::memory_order_release);
    });
    return e->clip.get();
}

void AudioLibrary::setHeard(bool heard) {
    g_heard.store(heard);
}

bool AudioLibrary::heard() {
    return g_heard.load();
}

bool AudioLibrary::sizingOnly() {
    return t_sizingOnly;
}

std::vector<std::string> AudioLibrary::names() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (auto& [name, entry] : r.entries)
        out.push_back(name);
    return out;
}

namespace {
BackgroundQueue& preparer() {
    registry(); // made first, so it outlives the worker
    static BackgroundQueue q([](const std::string& name) { AudioLibrary::clip(name); });
    return q;
}
std::once_flag g_prepared;
} // namespace

void AudioLibrary::prepareInBackground() {
    // Once per process: the clips stay made.
    std::call_once(g_prepared, [] { preparer().queue(names); });
}

void AudioLibrary::stopPreparing() {
    preparer().stop();
}

} // namespace eng
