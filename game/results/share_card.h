// ShareCard: the result screen's share picture and its button. When the result screen comes
// up it writes the caption under the picture: the level played, and "parked!" only after a
// win. The share button saves the share card as a PNG in the player's pictures folder
// (XDG_PICTURES_DIR, else ~/Pictures) and says where it went.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class Label;
class Image;
} // namespace eng

namespace curbside {

class ShareCard : public eng::Component {
  public:
    eng::Label* Caption = nullptr;
    eng::Label* SavedLabel = nullptr;
    eng::Image* Picture = nullptr;
    eng::SceneObject* Result = nullptr; ///< the result screen's root

    /// The caption for LEVEL, won or not: "Level 3 – parked!" or "Level 3".
    static std::string captionFor(int level, bool parked);
    /// The player's pictures folder: $XDG_PICTURES_DIR, else the one named in the XDG user
    /// dirs file, else $HOME/Pictures; empty when none can be told.
    static std::string picturesFolder();

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void awake() override;
    void update() override;

    /// Saves the card; returns the file written, or empty (the label says why).
    std::string sharecard();

  private:
    int m_levelPlayed = 1;
    bool m_captioned = false;
};

} // namespace curbside
