#include "game/replay/replay_bar.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/vehicle/camera_manager.h"
#include "game/level/parking.h"
#include "game/replay/attempt_replay.h"

namespace curbside {

ENG_REGISTER_COMPONENT(ReplayBar);

namespace {
/// Frames the timeline shows past the ending (the result screen comes up in them).
constexpr int kTail = 150;
} // namespace

void ReplayBar::bindFields(eng::FieldBinder& b) {
    b.field("ReplayBarCanvas", ReplayBarCanvas);
    b.field("ReplayHead", ReplayHead);
    b.field("ReplayPark", ReplayPark);
    b.numbered("ReplayHit", ReplayHit, 1, 3);
    b.field("ReplayInfo", ReplayInfo);
    b.field("trackWidth", trackWidth);
}

void ReplayBar::bindOperations(eng::OperationTable& ops) {
    ops.add("ReplayPause", [this] { ReplayPause(); });
    ops.add("ReplaySlow", [this] { ReplaySlow(); });
    ops.add("ReplayFast", [this] { ReplayFast(); });
    ops.add("ReplayView", [this] { ReplayView(); });
    ops.add("ReplayLeave", [this] { ReplayLeave(); });
}

float ReplayBar::xOf(int frame) const {
    return -trackWidth / 2 + trackWidth * std::clamp(static_cast<float>(frame) / m_length, 0.0f, 1.0f);
}

void ReplayBar::update() {
    AttemptReplay* r = AttemptReplay::mee;
    // The timeline belongs to the drive: once the result screen is up it goes away.
    bool resultUp = Parking::mee && Parking::mee->lvlcomplete && Parking::mee->lvlcomplete->activeSelf();
    bool shown = r && r->playing() && !resultUp;
    if (ReplayBarCanvas && ReplayBarCanvas->enabled() != shown) ReplayBarCanvas->setEnabled(shown);
    if (resultUp && m_speed != 1) { // the result screen runs at the game's own pace
        m_speed = 1;
        applySpeed();
    }
    if (!shown) return;
    // The watcher has come to see the drive: the first-run help page, which the replayed level
    // opens for its first ten seconds, stays hidden (nothing of the level reads whether it is
    // shown, so the drive plays the same).
    for (eng::Canvas* help : {Parking::mee ? Parking::mee->ParkingHelp : nullptr,
                              Parking::mee ? Parking::mee->Helpblackbg : nullptr})
        if (help && help->enabled()) help->setEnabled(false);
    if (!m_laidOut) {
        m_laidOut = true;
        const AttemptEnding& e = r->recordedEnding();
        int steps = static_cast<int>(r->replay().tape.steps.size());
        m_length = std::max(1, e.frame >= 0 ? e.frame + kTail : steps);
        if (ReplayPark) {
            ReplayPark->setActive(e.kind == "parked");
            ReplayPark->setLocalPosition({xOf(e.frame), ReplayPark->localPosition().y, 0});
        }
        const auto& hits = r->replay().hitFrames;
        for (int i = 1; i <= 3; ++i) {
            if (!ReplayHit[i]) continue;
            bool shown = i <= static_cast<int>(hits.size());
            ReplayHit[i]->setActive(shown);
            if (shown)
                ReplayHit[i]->setLocalPosition(
                    {xOf(hits[size_t(i - 1)]), ReplayHit[i]->localPosition().y, 0});
        }
    }
    if (ReplayHead) ReplayHead->setLocalPosition({xOf(r->frame()), ReplayHead->localPosition().y, 0});
    if (ReplayInfo) {
        char buf[64];
        int seconds = r->frame() / 60;
        if (m_paused)
            std::snprintf(buf, sizeof buf, "REPLAY  %d:%02d  PAUSED", seconds / 60, seconds % 60);
        else
            std::snprintf(buf, sizeof buf, "REPLAY  %d:%02d  %gx", seconds / 60, seconds % 60,
                          static_cast<double>(m_speed));
        ReplayInfo->text = buf;
    }
}

void ReplayBar::onDestroy() {
    // The speed belongs to the replay; whatever comes next starts at normal speed.
    if (m_paused || m_speed != 1) eng::Runtime::get().time().framePace = 1;
}

void ReplayBar::applySpeed() {
    eng::Runtime::get().time().framePace = speed();
}

void ReplayBar::ReplayPause() {
    m_paused = !m_paused;
    applySpeed();
}

void ReplayBar::ReplaySlow() {
    m_speed = m_speed > 1 ? 1.0f : 0.5f;
    m_paused = false;
    applySpeed();
}

void ReplayBar::ReplayFast() {
    m_speed = m_speed < 1 ? 1.0f : 2.0f;
    m_paused = false;
    applySpeed();
}

void ReplayBar::ReplayLeave() {
    m_paused = false;
    m_speed = 1;
    applySpeed();
    if (AttemptReplay::mee) AttemptReplay::mee->Leave();
}

void ReplayBar::ReplayView() {
    m_orbit = !m_orbit;
    eng::CameraManager::orbitAllowed = m_orbit;
    eng::CameraManager::orbitDistance = -12;
    if (auto* cm = eng::CameraManager::current()) {
        cm->changeCounter = m_orbit ? 0 : 5;
        cm->ChangeCamera();
    }
}

} // namespace curbside
