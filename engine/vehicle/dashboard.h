// Dashboard: the driving HUD: time and crash labels the game writes, and a speedometer that
// shows the current car's speed reading every frame ("SPEED 57").
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/label.h"

namespace eng {

class Dashboard : public Component {
  public:
    Label* timeLabel = nullptr;
    Label* crashLabel = nullptr;
    Label* speedLabel = nullptr;

    static Dashboard* current();
    /// The speedometer text for a speed reading ("SPEED 57").
    static std::string speedText(float reading);

    void bindFields(FieldBinder& b) override {
        b.field("timeLabel", timeLabel);
        b.field("crashLabel", crashLabel);
        b.field("speedLabel", speedLabel);
    }
    void awake() override;
    void onDestroy() override;
    void update() override;
};

} // namespace eng
