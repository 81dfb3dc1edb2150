// TextureResidency: which library textures keep their GPU copy. A software rasterizer keeps
// every texture in main memory, so what the scene on screen cannot draw is let go: the
// textures of the scene before (the menu's, the loading screen's) and those a level names
// but never shows (other districts' facades) go on the new scene's third frame, once it has
// asked for what it draws; pages left unshown for a while (a stage page, help cards) go later.
// What a scene's static batches draw stays while the scene runs, in view or not.
#pragma once

#include <functional>
#include <set>
#include <string>

namespace eng {

class TextureCache;

class TextureResidency {
  public:
    /// Frames a new scene has to ask for its textures before the rest go.
    static constexpr long long kSceneSettleFrames = 3;
    /// Frames a texture may go unused, later in a scene, before it goes.
    static constexpr long long kIdleFrames = 600;

    /// Called once a frame after its draws, with the active scene's id (0 for none).
    /// BATCHED adds to its argument the textures the scene's static batches draw; it is only
    /// called on the frames that let textures go.
    void frameDrawn(TextureCache& textures, unsigned sceneId,
                    const std::function<void(std::set<std::string>&)>& batched);

  private:
    unsigned m_scene = 0;
    long long m_framesInScene = 0;
};

} // namespace eng
