/*
 * Counts frames since the scene id last changed and, on the third and then on every 600th, has the
 * texture cache evict what went unused for 2 or 600 frames, sparing the names BATCHED reports.
 */
#include "engine/render/texture_residency.h"

#include "engine/render/texture_cache.h"

namespace eng {

void TextureResidency::frameDrawn(TextureCache& textures, unsigned sceneId,
                                  const std::function<void(std::set<std::string>&)>& batched) {
    if (sceneId != m_scene) {
        m_scene = sceneId;
        m_framesInScene = 0;
    }
    ++m_framesInScene;
    long long idle = 0;
    if (m_framesInScene == kSceneSettleFrames)
        idle = kSceneSettleFrames - 1; // unused in every frame of the new scene
    else if (m_framesInScene % kIdleFrames == 0)
        idle = kIdleFrames;
    else
        return;
    std::set<std::string> keep;
    if (batched) batched(keep);
    textures.evictIdle(keep, idle);
}

} // namespace eng
