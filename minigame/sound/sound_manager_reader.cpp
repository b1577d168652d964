/*
 * Fills a SoundManager from its JSON template entry. The registered reader makes sure the game
 * object has the component, then hands the clip addresses and source paths to the template links,
 * whose callbacks store the resolved assets in the component's fields. Those callbacks hold
 * references into the component, so it must stay in place until the links are resolved.
 */
#include "minigame/sound/sound_manager_reader.h"

#include "minigame/sound/sound_manager.h"
#include "platform/content/template_fields.h"
#include "platform/engine/audio_clip.h"
#include "platform/media/audio.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <utility>

namespace zq::minigame {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

void readClip(const json& e, const char* key, SoundManager::ClipPtr& out, TemplateLinks& links) {
    readAsset(e, key, AudioClip::kKind, links, [&out, key](std::shared_ptr<Asset> a) {
        // The cast gives null both for a null asset and for one of another type. Only the second
        // is an error; a null asset just leaves the field empty.
        out = std::dynamic_pointer_cast<AudioClip>(a);
        if (a && !out) throw Bad(std::string(key) + " is not an audio clip");
    });
}

} // namespace

void registerMinigameSoundContent(content::TemplateComponentReaders& readers) {
    readers.add("SoundManager", content::TemplateComponentReaders::LinkingReader([](GameObject& go, const json& e,
                                                                                   TemplateLinks& l) {
        auto& s = ensure<SoundManager>(go);
        using M = SoundManager;
        // The keys repeat the member names letter for letter, odd spellings included, and must
        // match the template's keys.
        for (auto [key, clip] : std::initializer_list<std::pair<const char*, M::ClipPtr M::*>>{
                 {"acHeroDie", &M::acHeroDie}, {"acOpenChest", &M::acOpenChest}, {"acTakeSword", &M::acTakeSword},
                 {"acEnemyDie", &M::acEnemyDie}, {"acMoveStick", &M::acMoveStick},
                 {"acMeleeAttack", &M::acMeleeAttack}, {"acPrincessApear", &M::acPrincessApear},
                 {"acLavaOnWater", &M::acLavaOnWater}, {"acLavaApear", &M::acLavaApear},
                 {"acStoneApear", &M::acStoneApear}, {"acMoveStickClick", &M::acMoveStickClick},
                 {"acFoundOtherStick", &M::acFoundOtherStick}, {"acCutRope", &M::acCutRope},
                 {"acPrincessDie", &M::acPrincessDie}, {"acMainMenuMusic", &M::acMainMenuMusic},
                 {"acGamePlayMusic", &M::acGamePlayMusic}})
            readClip(e, key, s.*clip, l);
        if (auto* v = field(e, "acCoinApear")) {
            if (!v->is_array()) throw Bad("acCoinApear is not a list of clip addresses");
            // Sized before linking, so each callback can fill its own index whatever order the
            // assets arrive in, and the list keeps the template's order. ClipFor plays element 0.
            s.acCoinApear.assign(v->size(), nullptr);
            for (std::size_t i = 0; i < v->size(); ++i) {
                if (!(*v)[i].is_string()) throw Bad("acCoinApear holds an element that is not an address");
                l.asset("acCoinApear", (*v)[i].get<std::string>(), AudioClip::kKind,
                        [&s, i](std::shared_ptr<Asset> a) {
                            s.acCoinApear[i] = std::dynamic_pointer_cast<AudioClip>(a);
                            // Stricter than readClip: a null asset is refused here too.
                            if (!s.acCoinApear[i]) throw Bad("acCoinApear names an asset that is not an audio clip");
                        });
            }
        }
        readRef(e, "audioSource", s.audioSource, l, "AudioSource");
        readRef(e, "audioSouceBG", s.audioSouceBG, l, "AudioSource");
    }));
}

} // namespace zq::minigame
