/*
 * Keeps the upgrade rows in step with the game and answers purchases and refused taps. LateUpdate
 * compares each kind's level with the one kept in its Row, hands a rise to Bought, then refreshes
 * the button, the cost and the step line. Tapped deals only with the refusal. The kind number
 * indexes rows, state and the text tables alike, so their order must agree.
 */
#include "effects/UpgradeFeedback.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

// Whatever is neither speed nor capacity counts as income, as in the two helpers below.
int LevelOf(const UpdateSystem& u, int kind) {
    switch (kind) {
        case UpgradeFeedback::kSpeed:
            return u.speedLevel;
        case UpgradeFeedback::kCapacity:
            return u.capacityLevel;
        default:
            return u.incomeLevel;
    }
}

int64_t PriceOf(int kind, int level) {
    switch (kind) {
        case UpgradeFeedback::kSpeed:
            return UpdateSystem::SpeedPriceWide(level);
        case UpgradeFeedback::kCapacity:
            return UpdateSystem::CapacityPriceWide(level);
        default:
            return UpdateSystem::IncomePriceWide(level);
    }
}

// The kind's part models of a truck; empty when the scene has none.
const std::vector<Ref<Node>>* ModelsOf(const UpdateSystem& u, int kind, int truck) {
    // A negative id would turn into a huge index in the cast below.
    if (truck < 0) return nullptr;
    const auto t = static_cast<size_t>(truck);
    switch (kind) {
        case UpgradeFeedback::kSpeed:
            return t < u.TruckIdWheels.size() ? &u.TruckIdWheels[t].wheelsArray : nullptr;
        case UpgradeFeedback::kCapacity:
            return t < u.TruckIdContainers.size() ? &u.TruckIdContainers[t].containersArray : nullptr;
        default:
            return t < u.TruckIdCabins.size() ? &u.TruckIdCabins[t].cabinsArray : nullptr;
    }
}

// The fastest the truck gets (the driving rule: 13 + L / 4, no faster than 22 from level 28).
constexpr int kTopSpeedLevel = 28;

}  // namespace

// Models change every four levels, so level / 4 is the model's index. With 4 models, level 8 just
// gained gives "NEW WHEELS! +1 SPEED", and level 5 gives "NEW WHEELS IN 3, +1 SPEED". A negative
// sinceGain means there is no recent gain to announce.
std::string UpgradeFeedback::StepText(int kind, int level, int models, float sinceGain) {
    static const char* const kGained[] = {"NEW WHEELS! +1 SPEED", "BIGGER CONTAINER!", "NEW CAB!"};
    static const char* const kNext[] = {"NEW WHEELS", "BIGGER CONTAINER", "NEW CAB"};
    const int k = std::clamp(kind, 0, 2);
    if (sinceGain >= 0.0f && level > 0 && level % 4 == 0 && level / 4 < models) return kGained[k];
    // Runs from 4 down to 1, never 0: level 8 gives 4 and level 11 gives 1. The second remainder
    // keeps a negative level in range too.
    const std::string steps = std::to_string(4 - ((level % 4) + 4) % 4);
    // Past the last model the bar still fills towards the next four levels.
    if (level < 4 * (models - 1)) {
        return kNext[k] + std::string(" IN ") + steps + (k == kSpeed ? ", +1 SPEED" : "");
    }
    // No new model is left from here on. Speed still counts down to its top level: 25 gives "+1
    // SPEED IN 3".
    switch (k) {
        case kSpeed:
            return level < kTopSpeedLevel ? "+1 SPEED IN " + steps : "TOP SPEED";
        case kCapacity:
            return "MORE ROOM EVERY LEVEL";
        default:
            return "MORE PER NOTE EVERY LEVEL";
    }
}

// Without a controller or an upgrade system nothing is affordable, so Tapped answers with the
// refusal.
bool UpgradeFeedback::Affordable(int kind) const {
    const GameController* gc = GameController::instance.Get();
    const UpdateSystem* u = gc ? gc->updSystem.Get() : nullptr;
    return gc && u && gc->money >= PriceOf(kind, LevelOf(*u, kind));
}

void UpgradeFeedback::Tapped(int kind) {
    // A tap that can be paid gets no answer here; the rise in level brings it through Bought.
    if (Affordable(kind)) return;
    Node* row = static_cast<size_t>(kind) < rows.size() ? rows[static_cast<size_t>(kind)].Get() : nullptr;
    if (auto* animator = row ? row->GetComponent<Animator>() : nullptr) animator->Play("Shake", 0, 0.0f);
    if (AudioSource* s = refuse.Get()) s->PlayOneShot(1.0f);
}

void UpgradeFeedback::Bought(int kind, int level, int truckId) {
    Row& r = state[kind];
    // Only a level that is a multiple of four starts the "gained" message; other purchases just
    // punch the row and throw sparks.
    if (level % 4 == 0) r.gainedAt = Time::TimeSinceStart();
    Node* row = static_cast<size_t>(kind) < rows.size() ? rows[static_cast<size_t>(kind)].Get() : nullptr;
    if (auto* animator = row ? row->GetComponent<Animator>() : nullptr) animator->Play("Punch", 0, 0.0f);
    // Sparks where the truck's part of this kind sits: the parent of its models.
    const GameController* gc = GameController::instance.Get();
    const UpdateSystem* u = gc ? gc->updSystem.Get() : nullptr;
    const auto* models = u ? ModelsOf(*u, kind, truckId) : nullptr;
    // The first model serves only to reach the parent, where "Sparkle" is looked up. A missing
    // link on the way skips the sparks alone.
    const Node* first = models && !models->empty() ? (*models)[0].Get() : nullptr;
    const Node* parts = first ? first->Parent() : nullptr;
    if (Node* sparkle = parts ? parts->Find("Sparkle") : nullptr) {
        if (auto* emitter = sparkle->GetComponent<ParticleEmitter>()) emitter->Emit(sparkParticles);
    }
}

void UpgradeFeedback::LateUpdate() {
    const GameController* gc = GameController::instance.Get();
    const UpdateSystem* u = gc ? gc->updSystem.Get() : nullptr;
    if (!gc || !u) return;
    const float now = Time::TimeSinceStart();
    for (int kind = 0; kind < 3 && static_cast<size_t>(kind) < rows.size(); ++kind) {
        Row& r = state[kind];
        const int level = LevelOf(*u, kind);
        // A level gained on the same truck is a purchase (or a video's reward); a truck
        // change only brings the other truck's levels.
        if (truck == gc->CurrentTruckID && level > r.level) Bought(kind, level, truck);
        // Stored on a truck change as well, so the other truck's levels become the new baseline
        // and are not taken for purchases on the next frame.
        r.level = level;

        Node* row = rows[static_cast<size_t>(kind)].Get();
        if (!row) continue;
        // The row's parts, found once.
        if (!r.found) {
            // Set before the lookup, so a part that is missing now is not searched for again; its
            // reference stays null and is skipped below.
            r.found = true;
            Node* buy = row->Find("Buttons/Buy");
            Node* cost = buy ? buy->Find("Cost") : nullptr;
            Node* step = row->Find("Step");
            r.buy = buy ? buy->GetComponent<UiImage>() : nullptr;
            r.cost = cost ? cost->GetComponent<UiText>() : nullptr;
            r.step = step ? step->GetComponent<UiText>() : nullptr;
            // Must be saved before the tint below, which may replace it with grey.
            if (UiImage* image = r.buy.Get()) r.buyColor = image->color;
        }
        r.affordable = gc->money >= PriceOf(kind, level);
        if (UiImage* image = r.buy.Get()) image->color = r.affordable ? r.buyColor : greyed;
        if (UiText* text = r.cost.Get()) text->color.a = r.affordable ? 1.0f : 0.7f;
        // Written only when what it says changes: the frame builds no strings otherwise.
        const auto* models = ModelsOf(*u, kind, gc->CurrentTruckID);
        // A missing list counts as one model, which leaves no model change to announce and selects
        // the closing texts of StepText.
        const int count = models ? static_cast<int>(models->size()) : 1;
        const float since = now - r.gainedAt;
        const bool gained = since >= 0.0f && since <= gainedSeconds;
        // The gained flag is compared too, so the line is rewritten when the message's time runs
        // out although the level is unchanged.
        if (level != r.stepLevel || count != r.stepModels || gained != r.stepGained) {
            r.stepLevel = level;
            r.stepModels = count;
            r.stepGained = gained;
            if (Node* step = row->Find("Step")) {
                if (auto* text = step->GetComponent<UiText>())
                    text->text = StepText(kind, level, count, gained ? since : -1.0f);
            }
        }
    }
    // Updated after the loop, so that all kinds are compared against the truck of the previous
    // frame.
    truck = gc->CurrentTruckID;
}

}  // namespace scoop
