// Pointer input end to end: an --input file's downs, drags and ups reach the touch panel's handlers
// and press the button bound to an operation by name, through the same queue the window feeds.
#include "platform/core/Input.h"
#include "platform/ui/UiSystem.h"
#include "platform/content/Registry.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a handler was given and when. The defaulted equality compares each field exactly, floats
// included, which suits the whole-pixel positions used here.
struct Seen {
    std::string what;
    px::Vec2 position;
    px::Vec2 delta;
    long long frame;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this operator through the namespace of Seen, so it has to stay beside the type.
// Without it a failed comparison prints raw bytes.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << s.what << " (" << s.position.x << ", " << s.position.y << ") delta (" << s.delta.x << ", " << s.delta.y
              << ") frame " << s.frame;
}

// A touch panel like the joystick's.
class TouchProbe : public px::Behaviour, public px::PointerDownHandler, public px::DragHandler, public px::PointerUpHandler {
public:
    // Filled in the order of the calls. The frame is read inside the handler, so it is the frame
    // that delivered the event, not the number written in the input file.
    std::vector<Seen> seen;
    void onPointerDown(const px::PointerEventData& e) override { seen.push_back({"down", e.position, e.delta, px::time().frameCount}); }
    void onDrag(const px::PointerEventData& e) override { seen.push_back({"drag", e.position, e.delta, px::time().frameCount}); }
    void onPointerUp(const px::PointerEventData& e) override { seen.push_back({"up", e.position, e.delta, px::time().frameCount}); }
};

// Stands in for the level controller: the button's operation.
class ClickTarget : public px::Behaviour {
public:
    std::vector<long long> attacks;
    std::vector<bool> toggles;
    void Attack() { attacks.push_back(px::time().frameCount); }
    void Toggle(bool on) { toggles.push_back(on); }
    // Gives the operations the names that a button's onClick refers to. Toggle takes a bool, so
    // its button has to supply one as the argument.
    static void describe(px::Fields<ClickTarget>& f) { f.op("Attack", &ClickTarget::Attack).op("Toggle", &ClickTarget::Toggle); }
};

// 1080 x 1920: the button spans (740..1040, 40..240) and its icon (840..940, 90..190).
const char* kHud = R"({"objects": [
  {"name": "GameManager", "components": {"ClickTarget": {}}},
  {"name": "HUD", "components": {"Canvas": {}}, "children": [
    {"name": "Panel", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     "Image": {"color": [1, 1, 1, 0]}, "TouchProbe": {}}},
    {"name": "AttackBtn", "components": {
        "RectTransform": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-40, 40], "sizeDelta": [300, 200]},
        "Image": {}, "Button": {"target": "GameManager", "onClick": "ClickTarget.Attack"}},
     "children": [
       {"name": "Icon", "components": {"RectTransform": {"sizeDelta": [100, 100]}, "Image": {}}},
       {"name": "Label", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                        "Text": {"text": "ATTACK"}}}]}]}
]})";

// Each test gets a fresh engine with kHud loaded, and raw pointers to the two recording
// components. The pointers belong to the scene loaded in SetUp(), so a test that loaded another
// would have to look them up again.
class UiInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        // Both types are registered before the scene is loaded, since kHud refers to them by these
        // names.
        px::registry().add<TouchProbe>("TouchProbe");
        px::registry().add<ClickTarget>("ClickTarget");
        // The folder carries the running test's name, so tests do not overwrite each other's input
        // file.
        dir_ = test::tempDir(std::string("ui-input-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        test::loadSceneText(kHud, "ui-input-scene");
        probe_ = px::scene().find("Panel")->getComponent<TouchProbe>().get();
        target_ = px::scene().find("GameManager")->getComponent<ClickTarget>().get();
    }

    // Replays an input file frame by frame, as the headless runner does.
    void replay(const std::string& lines, int frames) {
        test::writeFile(dir_ + "/input.jsonl", lines);
        auto script = px::InputScript::load(dir_ + "/input.jsonl");
        // Frames in the file count from the start of this call, while the recorders note the
        // engine's own count. The two agree for a first replay in a fresh engine; a second replay
        // in the same test starts again at 0.
        for (int f = 0; f < frames; ++f) {
            // Fed before the step, so an event for frame f is handled in that frame. Fed
            // afterwards, it would be seen one frame late.
            script.feed(f, px::input());
            test::step();
        }
    }

    std::string dir_;
    TouchProbe* probe_ = nullptr;
    ClickTarget* target_ = nullptr;
};

TEST_F(UiInputTest, AnInputFilesTouchesReachThePanelAndPressTheButton) {
    // Four touches. The first stays on the panel, and a drag's delta is the move since the event
    // before, 350 - 300 = 50. The second goes down and up on the icon and clicks in frame 9. The
    // third lifts at x 100, off the button. The fourth starts on the panel and ends over the
    // button, so the panel keeps it.
    replay(R"({"frame": 2, "type": "down", "x": 300, "y": 800}
{"frame": 3, "type": "drag", "x": 350, "y": 800}
{"frame": 4, "type": "drag", "x": 350, "y": 900}
{"frame": 5, "type": "up", "x": 350, "y": 900}
{"frame": 8, "type": "down", "x": 890, "y": 140}
{"frame": 9, "type": "up", "x": 900, "y": 150}
{"frame": 12, "type": "down", "x": 800, "y": 100}
{"frame": 13, "type": "up", "x": 100, "y": 100}
{"frame": 16, "type": "down", "x": 200, "y": 200}
{"frame": 17, "type": "drag", "x": 800, "y": 100}
{"frame": 18, "type": "up", "x": 800, "y": 100}
)",
           20);
    std::vector<Seen> expect = {
        {"down", {300, 800}, {0, 0}, 2},  {"drag", {350, 800}, {50, 0}, 3},  {"drag", {350, 900}, {0, 100}, 4},
        {"up", {350, 900}, {0, 0}, 5},    {"down", {200, 200}, {0, 0}, 16},  {"drag", {800, 100}, {600, -100}, 17},
        {"up", {800, 100}, {0, 0}, 18},
    };
    EXPECT_EQ(probe_->seen, expect) << "touches on the button never reach the panel beneath; a drag stays with its panel";
    // A press on the icon counts for its button; lifting off the button, or a drag that began
    // elsewhere, clicks nothing.
    EXPECT_EQ(target_->attacks, (std::vector<long long>{9}));
}

TEST_F(UiInputTest, TheSameTouchesOnASmallerScreenHitTheSameElements) {
    // Half of 1080 x 1920, so pixel (445, 70) is the layout's (890, 140), on the icon. The panel's
    // touch is reported as (150, 400), not scaled up to (300, 800).
    px::input().screenSize = {540, 960};
    replay(R"({"frame": 1, "type": "down", "x": 445, "y": 70}
{"frame": 2, "type": "up", "x": 445, "y": 70}
{"frame": 3, "type": "down", "x": 150, "y": 400}
)",
           5);
    EXPECT_EQ(target_->attacks, (std::vector<long long>{2}));
    ASSERT_EQ(probe_->seen.size(), 1u);
    EXPECT_EQ(probe_->seen[0].position, (px::Vec2{150, 400})) << "handlers get screen pixels";
}

TEST_F(UiInputTest, SeveralFingersAreFollowedApart) {
    // Pushed straight into the queue, with the finger's number last. Finger 1 taps the button
    // while finger 0 goes down and drags on the panel. All four events fall into one step, and
    // neither touch disturbs the other.
    px::input().push({px::PointerEvent::Type::Down, {890, 140}, 1});
    px::input().push({px::PointerEvent::Type::Down, {300, 300}, 0});
    px::input().push({px::PointerEvent::Type::Drag, {320, 300}, 0});
    px::input().push({px::PointerEvent::Type::Up, {890, 140}, 1});
    test::step();
    EXPECT_EQ(target_->attacks.size(), 1u);
    ASSERT_EQ(probe_->seen.size(), 2u);
    EXPECT_EQ(probe_->seen[1].what, "drag");
}

TEST_F(UiInputTest, SwitchedOffHandlersAndButtonsAreSkipped) {
    // Only the handler component is disabled; the Panel object stays active. The touches use
    // points that reach the panel and the button in the other tests, so the silence comes from
    // these two switches.
    probe_->setEnabled(false);
    px::scene().find("AttackBtn")->getComponent<px::Button>()->interactable = false;
    replay(R"({"frame": 0, "type": "down", "x": 300, "y": 800}
{"frame": 1, "type": "up", "x": 300, "y": 800}
{"frame": 2, "type": "down", "x": 890, "y": 140}
{"frame": 3, "type": "up", "x": 890, "y": 140}
)",
           5);
    EXPECT_TRUE(probe_->seen.empty());
    EXPECT_TRUE(target_->attacks.empty());
}

// A full-screen touch panel drawn above a button (later in the canvas) must not take the button's
// taps; anything else drawn above the button still covers it.
TEST_F(UiInputTest, AButtonIsAboveATouchPanelWhateverTheirOrder) {
    px::GameObject& hud = *px::scene().find("HUD");
    // Setting the same parent again moves Panel to the end of the children, where it is drawn over
    // the button. The assert below guards this, as the test would show nothing in the old order.
    px::scene().find("Panel")->transform().setParent(&hud.transform(), false);
    ASSERT_EQ(hud.children().back()->name, "Panel");
    // The press at (760, 60) and the lift at (1030, 230) are near opposite corners but both within
    // 740..1040 by 40..240, so they click although the finger moved. The second touch is well
    // outside the button.
    const std::string tapButton = "{\"frame\": 0, \"type\": \"down\", \"x\": 760, \"y\": 60}\n"
                                  "{\"frame\": 1, \"type\": \"up\", \"x\": 1030, \"y\": 230}\n"
                                  "{\"frame\": 2, \"type\": \"down\", \"x\": 300, \"y\": 800}\n"
                                  "{\"frame\": 3, \"type\": \"up\", \"x\": 300, \"y\": 800}\n";
    replay(tapButton, 5);
    EXPECT_EQ(target_->attacks, (std::vector<long long>{1}));
    ASSERT_EQ(probe_->seen.size(), 2u) << "the panel gets only the touch beside the button";
    EXPECT_EQ(probe_->seen[0].position, (px::Vec2{300, 800}));

    // A plain picture over the button takes the touch: nothing is clicked, the panel below sees nothing.
    px::GameObject& cover = px::scene().createObject("Cover", &hud);
    auto& rect = cover.addComponent<px::RectTransform>();
    // Anchored and pivoted at the bottom right corner with no offset set, the cover spans
    // 680..1080 by 0..300. That hides the whole button but leaves (300, 800) to the panel.
    rect.anchorMin = rect.anchorMax = {1, 0};
    rect.pivot = {1, 0};
    rect.sizeDelta = {400, 300};
    cover.addComponent<px::Image>();
    replay(tapButton, 5);
    // Still the one click from the first replay. The panel's count grows from 2 to 4 through the
    // down and up beside the button.
    EXPECT_EQ(target_->attacks.size(), 1u);
    EXPECT_EQ(probe_->seen.size(), 4u);
}

TEST_F(UiInputTest, AButtonBoundToAnOperationNobodyOffersSaysSo) {
    // The part before the dot is the object's name here, while operations go by their component's
    // name, so nothing matches although GameManager exists. The click reports this once and quotes
    // the name as written.
    px::scene().find("AttackBtn")->getComponent<px::Button>()->onClick = "GameManager.NextLevel";
    px::LogCapture log;
    replay(R"({"frame": 0, "type": "down", "x": 890, "y": 140}
{"frame": 1, "type": "up", "x": 890, "y": 140}
)",
           3);
    EXPECT_EQ(log.count(px::LogLevel::Error, "HUD/AttackBtn (Button) onClick: no component of \"GameManager\" offers \"GameManager.NextLevel\""), 1);
}

TEST_F(UiInputTest, AButtonCallsOnlyTheFirstComponentThatOffersItsOperation) {
    // Added after the scene's own ClickTarget, so two components on the target object now offer
    // Attack and the earlier one must win.
    auto& second = px::scene().find("GameManager")->addComponent<ClickTarget>();
    // An operation is found with or without its component's name in front.
    for (const char* operation : {"ClickTarget.Attack", "Attack"}) {
        SCOPED_TRACE(operation);
        px::scene().find("AttackBtn")->getComponent<px::Button>()->onClick = operation;
        // The recorder lives on between the rounds, so it is emptied to let each round show
        // exactly one click.
        target_->attacks.clear();
        replay(R"({"frame": 0, "type": "down", "x": 890, "y": 140}
{"frame": 1, "type": "up", "x": 890, "y": 140}
)",
               3);
        EXPECT_EQ(target_->attacks.size(), 1u);
        EXPECT_TRUE(second.attacks.empty());
    }
}

TEST_F(UiInputTest, AButtonPassesItsArgumentAndAWrongOneIsBrokenContent) {
    auto button = px::scene().find("AttackBtn")->getComponent<px::Button>();
    button->onClick = "ClickTarget.Toggle";
    button->argument = false;
    const std::string press = "{\"frame\": 0, \"type\": \"down\", \"x\": 890, \"y\": 140}\n"
                              "{\"frame\": 1, \"type\": \"up\", \"x\": 890, \"y\": 140}\n";
    replay(press, 3);
    // The recorded false shows that the operation was called with the argument, and that a false
    // argument does not count as none.
    EXPECT_EQ(target_->toggles, (std::vector<bool>{false}));

    // Text is not converted to a bool, whatever it says: the operation is not called, the list
    // keeps its one entry, and the click logs an error.
    button->argument = "off";
    px::LogCapture log;
    replay(press, 3);
    EXPECT_EQ(target_->toggles.size(), 1u);
    EXPECT_EQ(log.count(px::LogLevel::Error, "operation ClickTarget.Toggle: expected true or false"), 1);
}

}  // namespace
