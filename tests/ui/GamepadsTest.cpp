// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Gamepads.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace teien;

namespace {

using Edges = std::vector<std::pair<std::string, bool>>;

// A controller as SDL's tests make one: the standard buttons and axes, mapped by SDL itself.
class VirtualPad {
  public:
    // The type makes SDL treat the device as a game controller with a mapping of its own, so
    // button and axis numbers are those of SDL's controller enums. Fields not set here stay zero.
    // A failed attach leaves a negative index, which attached() reports.
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "teien test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualPad() { detach(); }
    bool attached() const { return index_ >= 0; }
    // The joystick is SDL's once the controller is open.
    SDL_Joystick* joystick() const {
        // The lookup by instance finds only joysticks that are open, so rescan() has to come
        // before the first button() or axis().
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index_));
    }
    void button(int button, bool down) const {
        // SDL only stores the value here; it becomes an event at SDL's next update, hence the
        // pump() or the wait after each change in the tests.
        SDL_JoystickSetVirtualButton(joystick(), button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void axis(int axis, int value) const {
        SDL_JoystickSetVirtualAxis(joystick(), axis, Sint16(value));
    }
    void detach() {
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        // Forgotten once detached, so that the destructor does not detach a second time, when the
        // index may belong to another device.
        index_ = -1;
    }

  private:
    int index_ = -1;
};

// A base class, so that the application exists before the fixture's members are made, Gamepads
// among them.
struct App {
    App() { test::ensureApp(); }
};

struct Fixture : ::testing::Test, App {
    // edges and warnings stand before opened: the callbacks write into them, so they must exist
    // before open() runs and outlive the pads.
    Edges edges;
    std::vector<std::string> warnings;
    std::unique_ptr<Gamepads> opened{
        Gamepads::open([this](const std::string& b, bool down) { edges.emplace_back(b, down); },
                       [this](const std::string& w) { warnings.push_back(w); })};
    // A fatal failure here keeps the test's body from running, so pads() may use the pointer
    // without asking.
    void SetUp() override { ASSERT_NE(opened, nullptr) << (warnings.empty() ? "" : warnings[0]); }
    Gamepads& pads() { return *opened; }
};

using GamepadsTest = Fixture;

} // namespace

TEST_F(GamepadsTest, NothingRunsWithoutAController) {
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(pads().connected(), 0);
    EXPECT_FALSE(pads().polling());
    // Looking again and finding nothing must not start the polling either.
    pads().rescan();
    EXPECT_FALSE(pads().polling());
}

TEST_F(GamepadsTest, ReportsButtonsByNameFromAHotPluggedController) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    pads().rescan();
    EXPECT_EQ(pads().connected(), 1);
    EXPECT_TRUE(pads().polling());

    // Left on the timer, a press arrives by itself.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    QDeadlineTimer patience(10000);
    // No pump() here: only the pads' own timer, run by the event loop, can bring the press in.
    // After ten seconds the loop gives up and the comparison below fails.
    while (edges.empty() && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(edges, (Edges{{"A", true}}));
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    pads().pump();
    // The table must start with nothing held and nothing recorded.
    edges.clear();

    // The left stick speaks with the d-pad's names, a negative Y being up. A push of 30000 out of
    // 32767 counts and one of 12000 does not.
    struct Case {
        bool stick;
        int what; // a button, or an axis
        int value;
        const char* name; // nullptr: ignored
    };
    const Case cases[] = {
        {false, SDL_CONTROLLER_BUTTON_A, 1, "A"},
        {false, SDL_CONTROLLER_BUTTON_B, 1, "B"},
        {false, SDL_CONTROLLER_BUTTON_X, 1, "X"},
        {false, SDL_CONTROLLER_BUTTON_Y, 1, "Y"},
        {false, SDL_CONTROLLER_BUTTON_START, 1, "Start"},
        {false, SDL_CONTROLLER_BUTTON_BACK, 1, "Back"},
        {false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1, "LeftShoulder"},
        {false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, "RightShoulder"},
        {false, SDL_CONTROLLER_BUTTON_DPAD_UP, 1, "DpadUp"},
        {false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1, "DpadDown"},
        {false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, "DpadLeft"},
        {false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, "DpadRight"},
        {false, SDL_CONTROLLER_BUTTON_GUIDE, 1, nullptr},
        {false, SDL_CONTROLLER_BUTTON_LEFTSTICK, 1, "LeftStick"},
        {false, SDL_CONTROLLER_BUTTON_RIGHTSTICK, 1, "RightStick"},
        {true, SDL_CONTROLLER_AXIS_LEFTY, -30000, "DpadUp"},
        {true, SDL_CONTROLLER_AXIS_LEFTY, 30000, "DpadDown"},
        {true, SDL_CONTROLLER_AXIS_LEFTX, -30000, "DpadLeft"},
        {true, SDL_CONTROLLER_AXIS_LEFTX, 30000, "DpadRight"},
        {true, SDL_CONTROLLER_AXIS_LEFTX, 12000, nullptr}, // not far enough
        {true, SDL_CONTROLLER_AXIS_RIGHTX, 30000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stick ? "axis " : "button ") + std::to_string(c.what));
        auto set = [&](bool on) {
            if (c.stick)
                pad.axis(c.what, on ? c.value : 0);
            else
                pad.button(c.what, on);
            pads().pump();
        };
        // For an ignored input both stay empty, so any edge at all fails. Otherwise the second
        // list repeats the press, because edges is not cleared between the two checks: B gives {B
        // down}, then {B down, B up}.
        Edges pressed, released;
        if (c.name) {
            pressed = {{c.name, true}};
            released = {{c.name, true}, {c.name, false}};
        }
        set(true);
        EXPECT_EQ(edges, pressed);
        set(false);
        EXPECT_EQ(edges, released);
        edges.clear();
    }

    // The d-pad held by its button and by the stick is one press, released by the last.
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    pads().pump();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    pads().pump();
    EXPECT_EQ(edges, (Edges{{"DpadDown", true}}));
    // Only the record is cleared. The stick is still held down, which is why DpadDown is among the
    // releases when the pad is unplugged.
    edges.clear();

    // Unplugged while holding: the held buttons are let go, and nothing runs any more.
    pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    pads().pump();
    pad.detach();
    pads().rescan();
    EXPECT_EQ(pads().connected(), 0);
    EXPECT_FALSE(pads().polling());
    Edges released = {{"RightShoulder", true}, {"DpadDown", false}, {"RightShoulder", false}};
    // The press comes first for certain, but the order in which held buttons are let go is not
    // promised, so only what follows the press is sorted in both lists.
    std::sort(edges.begin() + 1, edges.end());
    std::sort(released.begin() + 1, released.end());
    EXPECT_EQ(edges, released);
}

namespace {
// A joystick SDL has no mapping of its own for: it is a game controller only by a mapping line.
class BareJoystick {
  public:
    // Two axes and six buttons, just what mapping() names: a0 and a1, b0 to b5.
    BareJoystick() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        desc.nbuttons = 6;
        desc.name = "teien bare stick";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~BareJoystick() {
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    }
    bool attached() const { return index_ >= 0; }
    void button(int button, bool down) const {
        SDL_JoystickSetVirtualButton(
            SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index_)), button,
            down ? SDL_PRESSED : SDL_RELEASED);
    }
    // Its mapping, as the community's file would write it: the name's checksum left out.
    static std::string mapping() {
        // No Gamepads is open yet, so the joystick part of SDL is started here for the probe and
        // given back below, leaving SDL to start anew when the pads open.
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        std::string guid;
        {
            // The inner block detaches the probe before the subsystem is given back.
            BareJoystick probe;
            // A GUID is written as 32 hex digits, and the last char is for the ending zero.
            char text[33] = {};
            SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(probe.index_), text, sizeof text);
            guid = text;
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        // The checksum takes hex digits 4 to 7 of the GUID. SDL takes zeros there to mean that the
        // name's checksum does not matter.
        guid.replace(4, 4, "0000");
        return guid + ",teien bare stick,a:b3,b:b2,x:b1,y:b0,start:b5,back:b4,leftx:a0,lefty:a1,";
    }

  private:
    int index_ = -1;
};

} // namespace

TEST(GamepadMappings, AControllerSdlDoesNotKnowIsMappedFromTheConfigFolderOrTheEnvironment) {
    test::ensureApp();
    const std::string mapping = BareJoystick::mapping();
    enum class From { Nowhere, ConfigFolder, Environment };
    for (const From from : {From::Nowhere, From::ConfigFolder, From::Environment}) {
        SCOPED_TRACE(int(from));
        test::TempGame home;
        // A fresh folder in each round, so that neither the user's own mapping file nor the round
        // before can supply the mapping.
        test::ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
        if (from == From::ConfigFolder)
            home.write("config/teien/gamecontrollerdb.txt",
                       "# A controller of our own\n" + mapping + "platform:Linux,\r\n");
        // Read by SDL itself when it starts.
        std::optional<test::ScopedEnv> variable;
        // Set before open(), and only in this round: the optional restores the environment when
        // the round ends.
        if (from == From::Environment) variable.emplace("SDL_GAMECONTROLLERCONFIG", mapping);
        Edges edges;
        std::vector<std::string> warnings;
        std::unique_ptr<Gamepads> pads(
            Gamepads::open([&](const std::string& b, bool down) { edges.emplace_back(b, down); },
                           [&](const std::string& w) { warnings.push_back(w); }));
        ASSERT_NE(pads, nullptr);
        // Made after the pads and so detached before they close, while SDL is still running.
        BareJoystick stick;
        ASSERT_TRUE(stick.attached()) << SDL_GetError();
        pads->rescan();
        // The message is built only when the check fails, and then there is a first warning to
        // show.
        EXPECT_TRUE(warnings.empty()) << warnings[0];
        if (from == From::Nowhere) {
            // The joystick is attached all the same; without a mapping it does not count as a
            // controller.
            EXPECT_EQ(pads->connected(), 0);
            continue;
        }
        ASSERT_EQ(pads->connected(), 1);
        // The mapping says a:b3, so raw button 3 comes out as A. Each change is pumped by itself
        // to give an edge of its own.
        stick.button(3, true);
        pads->pump();
        stick.button(3, false);
        pads->pump();
        EXPECT_EQ(edges, (Edges{{"A", true}, {"A", false}}));
    }
}

TEST(GamepadMappings, AMappingFileThatCannotBeReadIsNamedAndThePadsStillOpen) {
    test::ensureApp();
    test::TempGame home;
    test::ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
    // A folder in the file's place cannot be read as a file by anyone, whereas taking away
    // permissions would not stop root.
    std::filesystem::create_directories(home / "config/teien/gamecontrollerdb.txt");
    std::vector<std::string> warnings;
    std::unique_ptr<Gamepads> pads(Gamepads::open(
        [](const std::string&, bool) {}, [&](const std::string& w) { warnings.push_back(w); }));
    EXPECT_NE(pads, nullptr);
    EXPECT_EQ(warnings,
              std::vector<std::string>{(home / "config/teien/gamecontrollerdb.txt").string() +
                                       ": Is a directory; SDL's own mappings are used"});
}
