/*
 * Prepares the level scene in two stages. awake publishes the instance, hides the props of all
 * levels, starts the music and picks the city set; 0.01 s later Parkingplaces chooses the level
 * number and layOut applies that level's table row to the parking spot, markings and props.
 * currentLevel depends only on the startup flag and the menu, so other components can ask for the
 * level before this one has awoken.
 */
#include "game/level/citylevels.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/delayed_call.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/level_table.h"
#include "game/menu/menu.h"
#include "game/startup/game_enum.h"
#include "game/startup/game_services.h"
#include "game/startup/saved_state.h"
#include "game/startup/startapp.h"

namespace curbside {

ENG_REGISTER_COMPONENT(Citylevels);

namespace {

void setTexture(eng::SceneObject* o, const std::string& name) {
    if (!o) return;
    if (auto* r = o->getComponent<eng::MeshRenderer>()) r->setTexture(name);
}
} // namespace

int Citylevels::currentLevel() {
    if (!startapp::frommenuscene || !Menu::mee) return 1;
    return levelInPlay(Menu::mee->currentlevel);
}

void Citylevels::bindFields(eng::FieldBinder& b) {
    b.requireReferences(); // the component uses its references unchecked
    b.field("Ingameaudio", Ingameaudio);
    b.field("Crashaudio", Crashaudio);
    b.field("Hintaudio", Hintaudio);
    b.field("Popupaudio", Popupaudio);
    b.field("LvlFailaudio", LvlFailaudio);
    b.field("LvlCompleteaudio", LvlCompleteaudio);
    b.field("CitySet1", CitySet1);
    b.field("CitySet2", CitySet2);
    b.field("parkingset", parkingset);
    b.field("parkingroot1", parkingroot1);
    b.field("parkingroot2", parkingroot2);
    b.numbered("parkingposs", parkingposs, 1, 15);
    b.numbered("level", levelprops, 1, 15, "props");
}

void Citylevels::bindOperations(eng::OperationTable& ops) { ops.add("Parkingplaces", [this] { Parkingplaces(); }); }

void Citylevels::awake() {
    mee = this;
    audioSource = object().getComponent<eng::AudioSource>();
    eng::DelayedCall::invoke(*this, "Parkingplaces", 0.01f);
    for (int i = 1; i <= 15; ++i)
        if (levelprops[i]) levelprops[i]->setActive(false);
    if (audioSource) {
        audioSource->clip = Ingameaudio;
        audioSource->play();
        audioSource->volume = 0.9f;
    }
    if (startapp::frommenuscene) {
        // Levels up to 10 use CitySet1 and later ones CitySet2, so level 10 gives false here and
        // level 11 true.
        bool second = currentLevel() > 10;
        CitySet1->setActive(!second);
        CitySet2->setActive(second);
    }
}

void Citylevels::onDestroy() {
    if (mee == this) mee = nullptr;
}

void Citylevels::Parkingplaces() {
    auto& rt = eng::Runtime::get();
    if (tutorialPending() || !startapp::frommenuscene) {
        // When the level was not entered from the menu, awake leaves both city sets as the scene
        // has them, so CitySet1 is switched on here.
        CitySet1->setActive(true);
        layOut(1);
    }
    if (tutorialDone() && startapp::frommenuscene) {
        int level = currentLevel();
        rt.console().log(std::to_string(level));
        layOut(level);
    }
}

void Citylevels::layOut(int level) {
    auto row = levelLayout(level);
    // A level without a row leaves the scene unchanged; the check also comes before the level is
    // used as an array index.
    if (!row) return;
    if (parkingposs[level]) parkingset->setPosition(parkingposs[level]->position());
    parkingset->setRotation(eng::Quat::fromEuler({0, row->spotYaw, 0}));
    const MarkingLayout& m1 = row->marking1;
    // A position in marking1 must come with an euler and a texture, since both are read unchecked.
    if (m1.position) {
        parkingroot1->setPosition(*m1.position);
        parkingroot1->setRotation(eng::Quat::fromEuler(*m1.euler));
        setTexture(parkingroot1, *m1.texture);
    }
    const MarkingLayout& m2 = row->marking2;
    if (m2.position) {
        parkingroot2->setPosition(*m2.position);
        parkingroot2->setRotation(eng::Quat::fromEuler(*m2.euler));
    }
    // The second marking's texture does not depend on its position, so a row can repaint it where
    // it stands.
    if (m2.texture) setTexture(parkingroot2, *m2.texture);
    if (levelprops[level]) levelprops[level]->setActive(true);
}

} // namespace curbside
