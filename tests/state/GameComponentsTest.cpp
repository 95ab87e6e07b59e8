/*
 * Checks how game components are exposed by name through the Registry: their fields as JSON codecs
 * and their operations as actions. A test registers the component types, looks one up, creates
 * instances from it and works on them through its field and action entries. Reading a field
 * returns an error text, and an empty text means success.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Registry.h"
#include "state/GameComponents.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

// Every field of every game component must read back what it writes: scene files and the
// inspector go through the same codecs.
TEST(GameComponents, EveryFieldReadsBackWhatItWrites) {
    // Each test registers the types itself so that it can run alone; when all run in one process,
    // registration is repeated and has to tolerate that.
    RegisterEngineComponents();
    RegisterGameComponents();
    const char* names[] = {"GameController", "TouchPad", "PlayerController", "CameraFollow", "TrashHolder",
                           "BezierMover", "TruckController", "StackSystem", "UpdateSystem", "UiController",
                           "TruckIDChanger", "BuyingClawZone", "BonusMoneyController", "Vibration"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const ComponentType* type = Registry::Find(name);
        // Ends the whole test at the first unknown name, since type is dereferenced next.
        ASSERT_NE(type, nullptr);
        EXPECT_FALSE(type->fields.empty());
        auto original = type->create();
        auto copy = type->create();
        // The original stays as it was created, so the values making the round trip are its
        // defaults. The comparison is made on the JSON because the fields differ in their C++
        // types.
        for (const FieldInfo& f : type->fields) {
            SCOPED_TRACE(f.name);
            const nlohmann::json written = f.write(*original);
            LoadContext ctx;
            EXPECT_EQ(f.read(*copy, written, ctx), "");
            EXPECT_EQ(f.write(*copy), written);
        }
    }
}

TEST(GameComponents, PartListsReadTheirKeyedForm) {
    RegisterEngineComponents();
    RegisterGameComponents();
    const ComponentType* type = Registry::Find("UpdateSystem");
    ASSERT_NE(type, nullptr);
    const FieldInfo* wheels = type->FindField("TruckIdWheels");
    ASSERT_NE(wheels, nullptr);
    auto system = type->create();
    LoadContext ctx;
    // Two entries, the first with two null parts. Nulls must keep their places, so the first list
    // still has a size of 2.
    EXPECT_EQ(wheels->read(*system, nlohmann::json::parse(R"([{"wheelsArray": [null, null]}, {"wheelsArray": []}])"), ctx), "");
    // The downcast is valid because the instance was created from the type registered as
    // UpdateSystem.
    auto& typed = static_cast<UpdateSystem&>(*system);
    ASSERT_EQ(typed.TruckIdWheels.size(), 2u);
    EXPECT_EQ(typed.TruckIdWheels[0].wheelsArray.size(), 2u);
    // The key belongs to another part list, so the read must return an error text and not accept
    // an entry without wheels.
    EXPECT_NE(wheels->read(*system, nlohmann::json::parse(R"([{"cabinsArray": []}])"), ctx), "");
}

TEST(GameComponents, ControlBoundOperationsAreActions) {
    RegisterEngineComponents();
    RegisterGameComponents();
    struct Case {
        const char* type;
        const char* action;
    };
    // These are lookup keys, compared as strings, so their spelling must match the registered
    // names exactly, odd ones such as HabticOff included.
    const Case cases[] = {{"GameController", "NextLevel"},  {"GameController", "LoadLevel"},
                          {"UpdateSystem", "UpdateAll"},    {"UpdateSystem", "TryFreeUpdateSpeed"},
                          {"Convertor", "MoveToStack"},     {"MainDrobilkaController", "Effects"},
                          {"SettingsMenu", "HabticOff"},    {"VellumCall", "CallVellum"},
                          {"UiController", "UseMoneyAnim"}, {"TruckIDChanger", "ClawBuyCheker"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.action);
        const ComponentType* type = Registry::Find(c.type);
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->FindAction(c.action), nullptr);
    }
}

}  // namespace
}  // namespace scoop
