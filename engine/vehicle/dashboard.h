// Dashboard: the driving HUD: time and crash labels the game writes, and a speedometer.
#pragma once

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

    void bindFields(FieldBinder& b) override {
        b.field("timeLabel", timeLabel);
        b.field("crashLabel", crashLabel);
        b.field("speedLabel", speedLabel);
    }
};

} // namespace eng
