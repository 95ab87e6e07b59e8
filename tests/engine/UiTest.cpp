// UI layout and pointer routing: presses go to the topmost element, drags and releases follow
// the press, pointers are independent, buttons call their bound actions.

#include "engine/ui/UiElements.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWorldAnchor.h"
#include "tests/engine/EngineFixture.h"

namespace scoop::enginetest {
namespace {

using Kind = PointerInput::Kind;

class Ui : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::width = 1080;
        Screen::height = 1920;
    }
    void TearDown() override {
        Screen::width = 1080;
        Screen::height = 1920;
        Screen::safeInsets = {};
        EngineTest::TearDown();
    }

    // Where the anchors coincide, size is the element's full size. Where they differ, it is added
    // to the stretched span: on a 1080 wide parent, -40 gives a width of 1040. Siblings created
    // later lie on top of earlier ones.
    static Node* Element(Scene& s, Node* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                         Vec2 position = Vec2(0.0f), Vec2 pivot = Vec2(0.5f)) {
        Node* n = s.CreateNode(name, parent);
        auto* r = n->AddComponent<UiRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->sizeDelta = size;
        r->anchoredPosition = position;
        r->pivot = pivot;
        return n;
    }

    // The image makes the element something a pointer can hit, through its raycastTarget, and the
    // recorder logs the events that reach it as label, event and pointer id.
    static PointerRecorder* Handler(Node* n, const std::string& label) {
        n->AddComponent<UiImage>();
        auto* p = n->AddComponent<PointerRecorder>();
        p->label = label;
        return p;
    }

    // The canvas node carries a UiRect of its own, which the anchors of its children refer to.
    static Node* MakeCanvas(Scene& s, const std::string& name, int sortingOrder = 0) {
        Node* n = s.CreateNode(name);
        auto* c = n->AddComponent<Canvas>();
        c->renderMode = Canvas::Mode::Overlay;
        c->sortingOrder = sortingOrder;
        n->AddComponent<UiRect>();
        return n;
    }

    // A full-screen back panel, a pad in the middle drawn over it, a button at the bottom
    // with a label over it that takes no input, and a hidden full-screen panel.
    void BuildHud() {
        // Creation order matters here, because it decides which sibling is on top. Hidden comes
        // last, so it would take every press if inactive elements were not skipped.
        Adopt([&](Scene& s) {
            Node* canvas = MakeCanvas(s, "Canvas");
            Handler(Element(s, canvas, "Back", {0, 0}, {1, 1}, {0, 0}), "back");
            Handler(Element(s, canvas, "Pad", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}), "pad");
            // Anchored and pivoted at the bottom centre, the button covers x 390 to 690 and y 100
            // to 250, which contains both kOnButton and the release point (600, 200).
            Node* button = Element(s, canvas, "Button", {0.5f, 0}, {0.5f, 0}, {300, 150}, {0, 100}, {0.5f, 0});
            button->AddComponent<UiImage>();
            // The local node has the same name as the member and hides it, so the member has to be
            // reached through this.
            this->button = button->AddComponent<UiButton>();
            Node* label = Element(s, button, "Label", {0, 0}, {1, 1}, {0, 0});
            label->AddComponent<UiText>()->text = "Go";
            Node* hidden = Element(s, canvas, "Hidden", {0, 0}, {1, 1}, {0, 0});
            Handler(hidden, "hidden");
            hidden->SetActive(false);
            counter = Rec(s.CreateNode("Counter"), "counter");
            ActionArg seven;
            seven.kind = ActionArg::Kind::Int;
            seven.i = 7;
            // The counter logs the action together with its argument, so one click shows up as
            // "counter.Hit7".
            this->button->onClick.push_back(BoundAction{counter, "Hit", seven});
        });
        // Drops the entries made while the scene started, so each test reads just what its own
        // input causes.
        HookLog().clear();
    }

    // The event waits in the engine's queue, and nothing is routed until the next Step. Several
    // calls before one Step are handled in that frame, in the order they were queued.
    void Pointer(Kind kind, int id, Vec2 at) { engine->QueuePointer(PointerInput{kind, id, at}); }

    // Routed entries only (the counter's ticks left out).
    static Log Routed() {
        Log out;
        for (const auto& e : HookLog()) {
            // A search that may match just at position 0 is a test for a prefix. "counter.Update"
            // is dropped, while "counter.Hit7" passes through the second condition.
            if (e.rfind("counter.", 0) != 0 || e.find("Hit") != std::string::npos) out.push_back(e);
        }
        return out;
    }

    // Screen y grows upwards from the bottom edge. The pad covers 340 to 740 by 760 to 1160, so
    // this point is inside it and kCorner is not.
    static constexpr Vec2 kCentre{540, 960};     // over the pad and the back panel
    static constexpr Vec2 kCorner{100, 1800};    // over the back panel only
    static constexpr Vec2 kOnButton{540, 180};   // over the button and its label
    // Both pointers belong to the scene built last. Each BuildHud replaces them, so they must be
    // read again after it.
    UiButton* button = nullptr;
    Recorder* counter = nullptr;
};

TEST_F(Ui, LayoutPlacesRectanglesByAnchorPivotOffsetAndSize) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, size, position, pivot;
        Vec2 expectedMin, expectedMax;
    };
    // In "offset" the centre is (540 + 100, 960 - 50) = (640, 910), and half of 200 by 100 on each
    // side gives (540, 860) to (740, 960). In "top-left pivot" the corner sits at (20, 1900) and
    // the element extends right and down from it.
    const std::vector<Case> cases = {
        {"stretched", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {0.5f, 0.5f}, {440, 910}, {640, 1010}},
        {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {100, -50}, {0.5f, 0.5f}, {540, 860}, {740, 960}},
        {"top-left pivot", {0, 1}, {0, 1}, {300, 200}, {20, -20}, {0, 1}, {20, 1700}, {320, 1900}},
        {"inset strip", {0, 0}, {1, 0}, {-40, 120}, {0, 60}, {0.5f, 0.5f}, {20, 0}, {1060, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiRect* rect = nullptr;
        Scene* scene = Adopt([&](Scene& s) {
            Node* canvas = MakeCanvas(s, "Canvas");
            rect = Element(s, canvas, "E", c.anchorMin, c.anchorMax, c.size, c.position, c.pivot)->GetComponent<UiRect>();
        });
        // Layout is called directly, so the case depends on no frame having run.
        scene->GetSystem<UiSystem>().Layout(*scene);
        EXPECT_NEAR(rect->screenMin.x, c.expectedMin.x, 1e-3f);
        EXPECT_NEAR(rect->screenMin.y, c.expectedMin.y, 1e-3f);
        EXPECT_NEAR(rect->screenMax.x, c.expectedMax.x, 1e-3f);
        EXPECT_NEAR(rect->screenMax.y, c.expectedMax.y, 1e-3f);
    }
    // On a screen half the reference size, everything is laid out at half the pixels.
    Screen::width = 540;
    Screen::height = 960;
    UiRect* rect = nullptr;
    Scene* scene = Adopt([&](Scene& s) {
        rect = Element(s, MakeCanvas(s, "Canvas"), "E", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100})->GetComponent<UiRect>();
    });
    scene->GetSystem<UiSystem>().Layout(*scene);
    // The 200 by 100 element becomes 100 by 50 pixels around (270, 480), so its left edge is 270 -
    // 50 = 220 and its top edge 480 + 25 = 505.
    EXPECT_NEAR(rect->screenMin.x, 220.0f, 1e-3f);
    EXPECT_NEAR(rect->screenMax.y, 505.0f, 1e-3f);
}

TEST_F(Ui, PressGoesToTheTopmostActiveElementUnderThePoint) {
    BuildHud();
    // Two complete presses with the same pointer id go into one frame. The release has to free the
    // pointer before the next event is handled, or the second press would still belong to the pad.
    Pointer(Kind::Down, 0, kCentre);
    Pointer(Kind::Up, 0, kCentre);
    Pointer(Kind::Down, 0, kCorner);
    Pointer(Kind::Up, 0, kCorner);
    Step();
    EXPECT_EQ(Routed(), (Log{"pad.Down#0", "pad.Up#0", "back.Down#0", "back.Up#0"}));
}

TEST_F(Ui, DragsAndReleaseGoToThePressedElementEvenOutsideIt) {
    BuildHud();
    Pointer(Kind::Down, 0, kCentre);
    // The press gets a frame of its own, so the pad must keep hold of the pointer from one frame
    // to the next.
    Step();
    Pointer(Kind::Move, 0, {600, 1000});
    // Both moves are queued for the same frame, and each one gives its own Drag entry instead of
    // being merged into the last position.
    Pointer(Kind::Move, 0, kCorner);  // left the pad, over the back panel now
    Step();
    Pointer(Kind::Up, 0, kCorner);
    Step();
    EXPECT_EQ(Routed(), (Log{"pad.Down#0", "pad.Drag#0", "pad.Drag#0", "pad.Up#0"}));
    // Moves of a pointer that is not pressed go nowhere.
    HookLog().clear();
    Pointer(Kind::Move, 0, kCentre);
    // A release without a press is dropped as well, even though the point lies over the pad.
    Pointer(Kind::Up, 0, kCentre);
    Step();
    EXPECT_TRUE(Routed().empty());
}

TEST_F(Ui, TwoPointersAreRoutedIndependently) {
    BuildHud();
    Pointer(Kind::Down, 0, kCentre);
    Pointer(Kind::Down, 1, kCorner);
    Step();
    // The pointers swap places while pressed, so routing by position would send each drag to the
    // wrong element.
    Pointer(Kind::Move, 0, kCorner);
    Pointer(Kind::Move, 1, kCentre);
    // Letting go of pointer 1 must not release pointer 0, which still drags the pad in the next
    // frame.
    Pointer(Kind::Up, 1, kCentre);
    Step();
    Pointer(Kind::Move, 0, kCentre);
    Pointer(Kind::Up, 0, kCorner);
    Step();
    EXPECT_EQ(Routed(), (Log{"pad.Down#0", "back.Down#1", "pad.Drag#0", "back.Drag#1", "back.Up#1", "pad.Drag#0",
                             "pad.Up#0"}));
}

TEST_F(Ui, ButtonClicksOnAPressAndReleaseOverIt) {
    struct Case {
        const char* name;
        Vec2 press, release;
        bool interactable;
        bool clicks;
    };
    // A click needs both ends of the gesture on the button. The first case releases at a different
    // point inside it, so small movement is allowed, and the next two each take one end away.
    const std::vector<Case> cases = {
        {"press and release over it", kOnButton, {600, 200}, true, true},
        {"released outside", kOnButton, kCentre, true, false},
        {"pressed elsewhere, released over it", kCorner, kOnButton, true, false},
        {"not interactable", kOnButton, kOnButton, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case resets the log and the counter's lastHit, so a click in one
        // case cannot be counted in another. The interactable flag has to be set after this, on
        // the new button.
        BuildHud();
        button->interactable = c.interactable;
        Pointer(Kind::Down, 0, c.press);
        Step();
        Pointer(Kind::Up, 0, c.release);
        Step();
        EXPECT_EQ(CountOf("counter.Hit7"), c.clicks ? 1 : 0);
        EXPECT_EQ(counter->lastHit, c.clicks ? 7 : 0);
        // The pressed state must clear even when the release lands outside the button and no click
        // results.
        EXPECT_FALSE(button->pressed);
    }
}

TEST_F(Ui, ButtonBindingsLoadFromSceneFilesAndReportMissingActions) {
    // The button stretches over the whole canvas, so any point on the screen hits it. Its second
    // binding names an action that Recorder does not have, next to a first one that works.
    Scene* scene = Load(R"({"nodes": [
        {"name": "Counter", "components": [{"type": "Recorder", "fields": {"label": "counter"}}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"renderMode": 0}}, {"type": "UiRect"}],
         "children": [{"name": "Button", "components": [
             {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
             {"type": "UiImage"},
             {"type": "UiButton", "fields": {"onClick": [
                 {"target": {"ref": "Counter", "component": "Recorder"}, "action": "Hit", "arg": 3},
                 {"target": {"ref": "Counter", "component": "Recorder"}, "action": "Missing"}]}}]}]}
    ]})");
    ASSERT_TRUE(scene);
    // Capturing starts after the scene has loaded, so the message about the missing action has to
    // come from the click.
    LogCapture log;
    Pointer(Kind::Down, 0, kCentre);
    Pointer(Kind::Up, 0, kCentre);
    Step();
    // The valid binding runs although the one after it fails, and a press and release within a
    // single frame still count as a click.
    EXPECT_EQ(CountOf("counter.Hit3"), 1);
    EXPECT_TRUE(log.Contains("Bound action 'Missing': Recorder on 'Counter' has no such action"));

    // A binding whose target has gone is reported, not followed.
    HookLog().clear();
    scene->Find("Counter")->Destroy();
    // This frame lets the destruction take effect before the button is clicked again.
    Step();
    Pointer(Kind::Down, 0, kCentre);
    Pointer(Kind::Up, 0, kCentre);
    Step();
    EXPECT_TRUE(log.Contains("Bound action 'Hit': its target is missing"));
}

TEST_F(Ui, InputTakersHiddenOrWithoutRaycastAreSkippedAndLaterCanvasesSortOnTop) {
    Adopt([&](Scene& s) {
        // Created first but sorted above the other canvas.
        Node* top = MakeCanvas(s, "Top", 1);
        Node* overlay = Element(s, top, "Overlay", {0, 0}, {0.5f, 1}, {0, 0});
        Handler(overlay, "overlay");
        // Ghost is created after Overlay on the same canvas and covers all of it. It would take
        // both presses if its image accepted raycasts.
        Node* ghost = Element(s, top, "Ghost", {0, 0}, {1, 1}, {0, 0});
        Handler(ghost, "ghost");
        ghost->GetComponent<UiImage>()->raycastTarget = false;
        Node* bottom = MakeCanvas(s, "Bottom", 0);
        Handler(Element(s, bottom, "Under", {0, 0}, {1, 1}, {0, 0}), "under");
    });
    Pointer(Kind::Down, 0, {100, 500});  // left half: the overlay on the top canvas
    Pointer(Kind::Up, 0, {100, 500});
    Pointer(Kind::Down, 1, {900, 500});  // right half: only the ghost (no raycast) above
    Pointer(Kind::Up, 1, {900, 500});
    Step();
    // The first press shows that sorting order outweighs creation order between canvases. The
    // second falls through the ghost to the canvas below.
    EXPECT_EQ(HookLog(), (Log{"overlay.Down#0", "overlay.Up#0", "under.Down#1", "under.Up#1"}));
}

TEST_F(Ui, OnlyActiveEnabledCanvasesAreLaidOutAndRouted) {
    Node* canvasNode = nullptr;
    Scene* scene = Adopt([&](Scene& s) {
        canvasNode = MakeCanvas(s, "Canvas");
        Handler(Element(s, canvasNode, "Panel", {0, 0}, {1, 1}, {0, 0}), "panel");
    });
    auto press = [&](int id) {
        Pointer(Kind::Down, id, kCentre);
        Pointer(Kind::Up, id, kCentre);
        Step();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool routed;
    };
    // The cases share one scene and run in order, each starting from the state the previous one
    // left. Reordering them or removing one changes what the later ones test.
    const std::vector<Case> cases = {
        {"as loaded", [] {}, true},
        {"canvas node deactivated", [&] { canvasNode->SetActive(false); }, false},
        {"reactivated", [&] { canvasNode->SetActive(true); }, true},
        {"canvas component disabled", [&] { canvasNode->GetComponent<Canvas>()->SetEnabled(false); }, false},
        {"re-enabled", [&] { canvasNode->GetComponent<Canvas>()->SetEnabled(true); }, true},
        {"canvas component destroyed",
         [&] {
             // The request is carried out during a frame, hence the Step. The node, its UiRect and
             // the panel stay, so the last case can add a new Canvas to the same node.
             scene->RequestDestroy(canvasNode->GetComponent<Canvas>());
             Step();
         },
         false},
        {"a new canvas added at run time", [&] { canvasNode->AddComponent<Canvas>()->renderMode = Canvas::Mode::Overlay; },
         true},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Clearing after the change leaves out whatever the change itself logged.
        HookLog().clear();
        press(id);
        // Every case uses a new pointer id, so the expected entries differ from those of the cases
        // before.
        const Log expected = c.routed ? Log{"panel.Down#" + std::to_string(id), "panel.Up#" + std::to_string(id)} : Log{};
        EXPECT_EQ(HookLog(), expected);
        EXPECT_EQ(scene->GetSystem<UiSystem>().Canvases().size(), c.routed ? 1u : 0u);
        ++id;
    }
}

TEST_F(Ui, ReceiverDestroyedWhilePressedLosesTheRestOfThatPointer) {
    BuildHud();
    Pointer(Kind::Down, 0, kCentre);
    Step();
    engine->ActiveScene()->Find("Pad")->Destroy();
    // The pad is gone after this frame while pointer 0 is still down. The later move and release
    // happen over the back panel, which must not inherit the press.
    Step();
    Pointer(Kind::Move, 0, kCorner);
    Pointer(Kind::Up, 0, kCorner);
    Step();
    EXPECT_EQ(Routed(), (Log{"pad.Down#0"}));
}

TEST_F(Ui, ComponentAddedByAPointerHandlerStartsAndUpdatesInThatFrame) {
    BuildHud();
    PointerRecorder* pad = engine->ActiveScene()->Find("Pad")->GetComponent<PointerRecorder>();
    // The handler adds a Recorder to the pad's own node while events are being routed. Its full
    // start-up can appear in this frame because routing comes before the frame's Start and Update.
    pad->onDown = [](PointerRecorder& self, const PointerEvent&) { EngineTest::Rec(self.GetNode(), "spawned"); };
    Pointer(Kind::Down, 0, kCentre);
    Step();
    EXPECT_EQ(Routed(), (Log{"pad.Down#0", "spawned.Awake", "spawned.OnEnable", "spawned.Start", "spawned.Update",
                             "spawned.LateUpdate"}));
}

}  // namespace
}  // namespace scoop::enginetest

namespace scoop::enginetest {
namespace {

// A label pinned over a world point stands where the canvas's camera sees that point, at any
// screen size, and leaves the screen while the point is behind the camera.
TEST_F(Ui, WorldAnchorPinsItsRectangleOverTheWorldPoint) {
    // The expected place is computed by the camera in each pass, so the same checks serve both
    // sizes without fixed pixel numbers.
    for (const glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(540, 960)}) {
        SCOPED_TRACE(screen.x);
        Screen::width = screen.x;
        Screen::height = screen.y;
        Camera* camera = nullptr;
        Node* target = nullptr;
        UiRect* rect = nullptr;
        Scene* scene = Adopt([&](Scene& s) {
            Node* cam = s.CreateNode("Camera");
            cam->SetPosition(Vec3(0.0f, 10.0f, -10.0f));
            cam->SetRotation(math::Euler(40.0f, 0.0f, 0.0f));
            camera = cam->AddComponent<Camera>();
            target = s.CreateNode("Place");
            target->SetPosition(Vec3(3.0f, 0.0f, 2.0f));
            Node* canvas = MakeCanvas(s, "Tags");
            canvas->GetComponent<Canvas>()->renderMode = Canvas::Mode::Camera;
            canvas->GetComponent<Canvas>()->worldCamera = camera;
            // With the pivot at the bottom centre, the tag stands on its point. That is why the
            // checks compare the horizontal centre and the lower edge.
            Node* tag = Element(s, canvas, "Tag", {0, 0}, {0, 0}, {200, 80}, {0, 0}, {0.5f, 0.0f});
            auto* anchor = tag->AddComponent<UiWorldAnchor>();
            anchor->target = target;
            anchor->worldOffset = Vec3(0.0f, 1.0f, 0.0f);
            rect = tag->GetComponent<UiRect>();
        });
        Step(2);
        scene->GetSystem<UiSystem>().Layout(*scene);
        const Vec3 want = camera->WorldToScreenPoint(target->Position() + Vec3(0.0f, 1.0f, 0.0f));
        // A positive depth means that the point is in front of the camera. Without that, the
        // screen position would be no valid target for the next two checks.
        ASSERT_GT(want.z, 0.0f);
        EXPECT_NEAR(rect->ScreenCenter().x, want.x, 0.5f);
        EXPECT_NEAR(rect->screenMin.y, want.y, 0.5f);

        target->SetPosition(Vec3(0.0f, 0.0f, -30.0f));  // behind the camera
        Step(1);
        scene->GetSystem<UiSystem>().Layout(*scene);
        // The right edge is left of the screen, so no part of the tag can be seen although its
        // node stays active.
        EXPECT_LT(rect->screenMax.x, 0.0f);
    }
}

TEST_F(Ui, HiddenElementsHavePlacesAndOneThatComesOnIsLaidOutAtOnce) {
    // The frame lays out only what is shown; a panel that comes on must still be in the right
    // place before the next pass, with changes made to it while it was hidden.
    Node* panel = nullptr;
    Node* inner = nullptr;
    Node* deeper = nullptr;
    Node* canvas = nullptr;
    Adopt([&](Scene& s) {
        canvas = MakeCanvas(s, "Canvas");
        panel = Element(s, canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
        inner = Element(s, panel, "Inner", {0, 0}, {0, 0}, {100, 100}, {0, 0}, {0, 0});
        deeper = Element(s, inner, "Deeper", {1, 1}, {1, 1}, {20, 20}, {0, 0}, {1, 1});
        // Deeper has its own inactive flag, so it stays hidden when the panel is shown and can be
        // switched on separately later.
        deeper->SetActive(false);
        panel->SetActive(false);
    });
    // Placed when the scene starts, although hidden.
    const UiRect* innerRect = inner->GetComponent<UiRect>();
    // The panel spans 400 around the centre, so its lower left corner is (540 - 200, 960 - 200) =
    // (340, 760), and Inner sits exactly there.
    EXPECT_NEAR(innerRect->screenMin.x, 340.0f, 1e-3f);
    EXPECT_NEAR(innerRect->screenMin.y, 760.0f, 1e-3f);
    Step(2);

    panel->GetComponent<UiRect>()->anchoredPosition = Vec2(100.0f, 0.0f);
    inner->GetComponent<UiRect>()->sizeDelta = Vec2(50.0f, 50.0f);
    deeper->GetComponent<UiRect>()->anchoredPosition = Vec2(-5.0f, 0.0f);
    Step(2);
    panel->SetActive(true);  // between passes, as game code switches a panel on
    // The panel's shift of 100 moves Inner's left edge from 340 to 440, and the new width of 50
    // puts its right edge at 490. No Step lies between showing the panel and reading these.
    EXPECT_NEAR(innerRect->screenMin.x, 440.0f, 1e-3f);
    EXPECT_NEAR(innerRect->screenMax.x, 490.0f, 1e-3f);
    EXPECT_NEAR(inner->LocalPosition().x, -200.0f, 1e-3f);  // its pivot from the panel's centre
    EXPECT_NEAR(inner->Position().x, panel->Position().x - 200.0f, 1e-3f);

    // Still hidden below a shown parent: it comes on later, from the parent's layout then.
    inner->GetComponent<UiRect>()->anchoredPosition = Vec2(10.0f, 0.0f);
    // This frame lays out the visible Inner at its new offset, with its left edge at 450, and
    // skips Deeper.
    Step(1);
    deeper->SetActive(true);
    const UiRect* deeperRect = deeper->GetComponent<UiRect>();
    // Deeper hangs from Inner's top right corner by its own top right corner. That corner is at
    // (500, 810), and the offset of -5 set while it was hidden gives 495.
    EXPECT_NEAR(deeperRect->screenMax.x, 450.0f + 50.0f - 5.0f, 1e-3f);
    EXPECT_NEAR(deeperRect->screenMax.y, 760.0f + 50.0f, 1e-3f);

    // Hidden again and moved: the frame leaves it, showing it places it.
    panel->SetActive(false);
    panel->GetComponent<UiRect>()->anchoredPosition = Vec2(-100.0f, 0.0f);
    Step(1);
    panel->SetActive(true);
    // The panel's centre moves to 540 - 100 = 440 and its left edge to 240, and Inner's own offset
    // of 10 gives 250.
    EXPECT_NEAR(innerRect->screenMin.x, 250.0f, 1e-3f);
}

}  // namespace
}  // namespace scoop::enginetest

namespace scoop::enginetest {
namespace {

// Elements marked to stay in the safe area are anchored in what the screen's insets leave free
// of their parent, however deep and scaled; the others, and every element while there are no
// insets, are laid out as before.
TEST_F(Ui, SafeAreaElementsAreAnchoredInsideTheInsets) {
    struct Case {
        const char* name;
        ScreenInsets insets;
        Vec2 barMin, barMax;      // a top bar: stretched across, 200 high, safe
        Vec2 cornerMin, cornerMax;  // a 100 x 100 box in the lower right corner, safe
    };
    const std::vector<Case> cases = {
        {"no insets", {}, {0, 1720}, {1080, 1920}, {980, 0}, {1080, 100}},
        {"notch and home bar", {120, 0, 90, 0}, {0, 1600}, {1080, 1800}, {980, 90}, {1080, 190}},
        {"sides", {0, 60, 40, 30}, {30, 1720}, {1020, 1920}, {920, 40}, {1020, 140}},
        // More than the screen: an empty safe rectangle at the top edge, never an inverted one.
        {"too large", {5000, 0, 5000, 0}, {0, 1720}, {1080, 1920}, {980, 1920}, {1080, 2020}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::safeInsets = c.insets;
        UiRect *bar = nullptr, *corner = nullptr, *backdrop = nullptr, *inner = nullptr;
        Scene* scene = Adopt([&](Scene& s) {
            Node* canvas = MakeCanvas(s, "Canvas");
            bar = Element(s, canvas, "Bar", {0, 1}, {1, 1}, {0, 200}, {0, 0}, {0.5f, 1})->GetComponent<UiRect>();
            bar->safeArea = true;
            // Inside a full-screen group: the insets are the screen's, not the group's edges.
            Node* group = Element(s, canvas, "Group", {0, 0}, {1, 1}, {0, 0});
            corner = Element(s, group, "Corner", {1, 0}, {1, 0}, {100, 100}, {0, 0}, {1, 0})->GetComponent<UiRect>();
            corner->safeArea = true;
            backdrop = Element(s, canvas, "Backdrop", {0, 0}, {1, 1}, {0, 0})->GetComponent<UiRect>();
            inner = Element(s, backdrop->GetNode(), "Inner", {0, 1}, {0, 1}, {50, 50}, {0, 0}, {0, 1})->GetComponent<UiRect>();
        });
        scene->GetSystem<UiSystem>().Layout(*scene);
        for (auto [rect, lo, hi] : {std::tuple{bar, c.barMin, c.barMax}, std::tuple{corner, c.cornerMin, c.cornerMax}}) {
            SCOPED_TRACE(rect->GetNode()->name);
            EXPECT_NEAR(rect->screenMin.x, lo.x, 1e-3f);
            EXPECT_NEAR(rect->screenMin.y, lo.y, 1e-3f);
            EXPECT_NEAR(rect->screenMax.x, hi.x, 1e-3f);
            EXPECT_NEAR(rect->screenMax.y, hi.y, 1e-3f);
        }
        // Backdrops fill the screen whatever the insets, and their unmarked children follow them.
        EXPECT_EQ(backdrop->screenMax, Vec2(1080, 1920));
        EXPECT_EQ(inner->screenMax.y, 1920.0f);
    }
}

// A scaled parent: the safe part is worked out in the parent's own units.
TEST_F(Ui, SafeAreaHoldsUnderAScaledParent) {
    // The half-size panel spans 480..1440 on screen. With a small notch its top is inside the
    // safe rectangle and the label hangs from it, 50 pixels high; with a deep one, from 1320.
    for (auto [top, labelTop] : {std::pair{100.0f, 1440.0f}, std::pair{600.0f, 1320.0f}}) {
        SCOPED_TRACE(top);
        Screen::safeInsets = {top, 0, 0, 0};
        UiRect* label = nullptr;
        Scene* scene = Adopt([&](Scene& s) {
            Node* panel = Element(s, MakeCanvas(s, "Canvas"), "Panel", {0, 0}, {1, 1}, {0, 0});
            panel->SetLocalScale(Vec3(0.5f, 0.5f, 1.0f));
            label = Element(s, panel, "Label", {0.5f, 1}, {0.5f, 1}, {100, 100}, {0, 0}, {0.5f, 1})->GetComponent<UiRect>();
            label->safeArea = true;
        });
        scene->GetSystem<UiSystem>().Layout(*scene);
        EXPECT_NEAR(label->screenMax.y, labelTop, 1e-3f);
        EXPECT_NEAR(label->screenMin.y, labelTop - 50.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace scoop::enginetest
