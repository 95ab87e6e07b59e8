#include "AnimationFixture.h"

namespace scoop::animtest {
namespace {

using PanelClose = AnimationTest;

// A panel as a scene file describes it: its animator's "Close" state shrinks the frame and
// ends with an event calling DisableGO on the panel component, which switches the node off.
TEST_F(PanelClose, CloseStateEndsBySwitchingThePanelOff) {
    content.Write("animators/ChestPanel.json", R"({
      "states": [
        {"name": "Open", "clip": "PanelOpen"},
        {"name": "Close", "clip": "PanelClose"}
      ],
      "clips": [
        {"name": "PanelOpen", "length": 0.25,
         "tracks": [{"path": "Frame", "property": "scale", "keys": [[0, [0, 0, 0]], [0.25, [1, 1, 1]]]}]},
        {"name": "PanelClose",
         "tracks": [{"path": "Frame", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [0, 0, 0]]]}],
         "events": [{"time": 0.5, "action": "DisableGO"}]}
      ]
    })");
    content.Write("scenes/chest.json", R"({
      "name": "Chest",
      "nodes": [
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}],
         "children": [
           {"name": "ChestPanel",
            "components": [{"type": "UiRect"}, {"type": "AnimClosingPanel"},
                           {"type": "Animator", "fields": {"controller": "ChestPanel"}}],
            "children": [{"name": "Frame", "components": [{"type": "UiRect"}, {"type": "UiImage"}]}]}
         ]}
      ]
    })");
    engine->SetSceneList({content.Path() / "scenes" / "chest.json"});
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(0, error)) << error;
    Scene* s = engine->ActiveScene();
    Node* panel = s->Find("ChestPanel");
    ASSERT_NE(panel, nullptr);
    Node* frame = panel->Find("Frame");
    auto* closer = panel->GetComponent<ClosingPanel>();
    auto* animator = panel->GetComponent<Animator>();

    Frames(20);
    EXPECT_TRUE(animator->CurrentStateIs("Open"));
    EXPECT_EQ(frame->LocalScale(), Vec3(1.0f));

    // The close control is bound to the panel's Close action.
    ASSERT_TRUE(Registry::Invoke(*closer, "Close"));
    EXPECT_TRUE(animator->CurrentStateIs("Close"));
    Frames(15);
    EXPECT_NEAR(frame->LocalScale().x, 0.5f, 1e-3f);
    EXPECT_TRUE(panel->ActiveSelf());
    Frames(16);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(closer->disabled, 1);
    EXPECT_FALSE(s->Find("ChestPanel"));
    Frames(60);
    EXPECT_EQ(closer->disabled, 1) << "the end event fires once";

    // Opened again, the panel starts over from its default state and closes again.
    panel->SetActive(true);
    EXPECT_TRUE(animator->CurrentStateIs("Open"));
    Frames(1);
    EXPECT_LT(frame->LocalScale().x, 0.1f);
    Frames(20);
    closer->Close();
    Frames(31);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(closer->disabled, 2);
}

}  // namespace
}  // namespace scoop::animtest
