// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL module's gamepads.
#include "ui/Gamepads.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QTimer>
#include <SDL.h>

#include <algorithm>
#include <span>

namespace teien {

namespace {

// Turns SDL game controllers into named button presses and releases. pump(), on a timer while a
// pad is open, and rescan(), after changes in the device folder, both empty SDL's event queue,
// bring the list of open pads up to date where needed, and then deliver. Button and stick events
// go through hold(), which counts the holders of a button over all pads and queues an edge only
// for the first press and the last release. A button is known throughout by its index in the name
// table.
struct Named {
    SDL_GameControllerButton button;
    const char* name;
};

constexpr std::array<Named, Gamepads::kButtons> kNames{{
    {SDL_CONTROLLER_BUTTON_A, "A"},
    {SDL_CONTROLLER_BUTTON_B, "B"},
    {SDL_CONTROLLER_BUTTON_X, "X"},
    {SDL_CONTROLLER_BUTTON_Y, "Y"},
    {SDL_CONTROLLER_BUTTON_START, "Start"},
    {SDL_CONTROLLER_BUTTON_BACK, "Back"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LeftShoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RightShoulder"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "DpadUp"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "DpadDown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "DpadLeft"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "DpadRight"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "LeftStick"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "RightStick"},
}};
// Must match the rows of kNames: the left stick reports as the D-pad, from row 8, DpadUp, to row
// 11, DpadRight.
constexpr int kUp = 8, kDown = 9, kLeft = 10, kRight = 11;

int indexOf(int button) {
    for (int i = 0; i < Gamepads::kButtons; ++i)
        if (kNames[size_t(i)].button == button) return i;
    // A button without a row, such as the guide button; readEvents() passes over it.
    return -1;
}

// Past half way the stick presses; it lets go only back inside a quarter, so a stick resting
// near the line does not chatter.
constexpr int kPress = 16384;
constexpr int kRelease = 8192;

constexpr int kPumpMs = 16;
// After the device folder changes, SDL may learn of the device a little later: udev announces
// it only once its rules ran, and without udev SDL looks at the folder at most every 3 s.
constexpr int kSettleMs = 500;
// 8 ticks of 500 ms make 4 s, longer than the 3 s SDL may take.
constexpr int kSettleTicks = 8;

const QString kInputDir = QStringLiteral("/dev/input");
const QString kDevDir = QStringLiteral("/dev");

} // namespace

class SdlGamepads final : public Gamepads {
  public:
    SdlGamepads(ButtonHandler onButton, const Warn& warn, const std::string& mappings,
                QObject* parent);
    ~SdlGamepads() override;
    bool ready() const { return ready_; }

    void rescan() override;
    void pump() override;
    int connected() const override;
    std::string style() const override;
    bool polling() const override;

  private:
    // Closes nothing by itself: sync() and the destructor close the handle, so a Pad can be moved
    // about in the vector.
    struct Pad {
        SDL_GameController* handle = nullptr;
        SDL_JoystickID id = -1;
        uint16_t buttons = 0; // held, one bit per name
        uint16_t stick = 0;   // directions the left stick holds
    };

    // Reads SDL's controller events; true if a device came or went.
    bool readEvents();
    void sync();
    void hold(uint16_t& bits, int index, bool down);
    void stickMoved(Pad& pad, int axis, int value);
    void drop(Pad& pad);
    void deliver();
    void watch();
    void settle();

    ButtonHandler onButton_;
    bool ready_ = false;
    std::vector<Pad> pads_;
    // How many holders each button has over all pads; a pad's own button and its stick count
    // separately.
    std::array<int, kButtons> holders_{};
    std::vector<std::pair<int, bool>> pending_;
    QTimer* pump_ = nullptr;
    QTimer* settle_ = nullptr;
    int settleLeft_ = 0;
    QFileSystemWatcher* watcher_ = nullptr;
};

SdlGamepads::SdlGamepads(ButtonHandler onButton, const Warn& warn, const std::string& mappings,
                         QObject* parent)
    : Gamepads(parent), onButton_(std::move(onButton)) {
    // The window is Qt's: SDL never sees it focused, and must not take Ctrl+C from Qt.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The timers stay null then, which is why rescan(), pump() and polling() test before they use
    // them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    ready_ = true;
    // Before the first scan, so a controller already plugged in is known by them. SDL skips the
    // lines it cannot use (another platform's, comments).
    if (!mappings.empty() &&
        SDL_GameControllerAddMappingsFromRW(
            SDL_RWFromConstMem(mappings.data(), int(mappings.size())), 1) < 0 &&
        warn)
        warn(SDL_GetError());

    pump_ = new QTimer(this);
    pump_->setInterval(kPumpMs);
    connect(pump_, &QTimer::timeout, this, [this] { pump(); });

    settle_ = new QTimer(this);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        if (--settleLeft_ <= 0) settle_->stop();
        rescan();
    });

    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        // First watch(), as the change may be /dev/input itself appearing; settle() then repeats
        // the scan for a device SDL does not know yet.
        watch();
        rescan();
        settle();
    });
    watch();
    // Last, since sync() starts pump_ when it finds a pad.
    rescan();
}

SdlGamepads::~SdlGamepads() {
    if (!ready_) return;
    for (Pad& pad : pads_)
        SDL_GameControllerClose(pad.handle);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlGamepads::connected() const {
    return int(pads_.size());
}

bool SdlGamepads::polling() const {
    return (pump_ && pump_->isActive()) || (settle_ && settle_->isActive());
}

void SdlGamepads::rescan() {
    if (!ready_) return;
    SDL_GameControllerUpdate();
    readEvents();
    // Without waiting for a device event, unlike pump(), so a pad already there at the start is
    // opened too.
    sync();
    deliver();
}

void SdlGamepads::pump() {
    if (!ready_) return;
    SDL_GameControllerUpdate();
    if (readEvents()) sync();
    deliver();
}

bool SdlGamepads::readEvents() {
    bool devices = false;
    auto find = [this](SDL_JoystickID id) -> Pad* {
        for (Pad& pad : pads_)
            if (pad.id == id) return &pad;
        return nullptr;
    };
    SDL_Event events[32];
    int n = 0;
    // Only the joystick and controller events: the queue is SDL's, shared with the sound.
    while ((n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1)) >
           0) {
        for (const SDL_Event& event : std::span(events, size_t(n))) {
            switch (event.type) {
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (Pad* pad = find(event.cbutton.which)) {
                    const int index = indexOf(event.cbutton.button);
                    if (index >= 0)
                        hold(pad->buttons, index, event.type == SDL_CONTROLLERBUTTONDOWN);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (Pad* pad = find(event.caxis.which))
                    stickMoved(*pad, event.caxis.axis, event.caxis.value);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_JOYDEVICEADDED:
            case SDL_JOYDEVICEREMOVED:
                devices = true;
                break;
            default:
                break;
            }
        }
    }
    return devices;
}

void SdlGamepads::sync() {
    for (auto it = pads_.begin(); it != pads_.end();) {
        if (SDL_GameControllerGetAttached(it->handle)) {
            ++it;
            continue;
        }
        // Lets go of whatever the pad still holds; otherwise its share in holders_ would remain
        // and the button could never be released.
        drop(*it);
        SDL_GameControllerClose(it->handle);
        it = pads_.erase(it);
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The index i shifts as devices come and go; the instance id stays with a connected
        // device, so it tells which pads are already open.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; }))
            continue;
        if (SDL_GameController* handle = SDL_GameControllerOpen(i)) pads_.push_back({handle, id});
    }
    // With no pad there is nothing to poll; a new one is noticed through the watcher, whose
    // rescan() comes here and starts the timer again.
    if (pads_.empty())
        pump_->stop();
    else if (!pump_->isActive())
        pump_->start();
}

void SdlGamepads::drop(Pad& pad) {
    for (int i = 0; i < kButtons; ++i) {
        hold(pad.buttons, i, false);
        hold(pad.stick, i, false);
    }
}

// Sets or clears one holder's bit; a repeat of the same state changes nothing, so the count stays
// true. Say DpadUp is pressed and the stick is then pushed up: the count goes to 1, which queues a
// press, then to 2, which queues nothing. Letting go of one gives 1, again nothing; letting go of
// the other gives 0 and queues the release.
void SdlGamepads::hold(uint16_t& bits, int index, bool down) {
    const auto bit = uint16_t(1u << index);
    if (bool(bits & bit) == down) return;
    bits ^= bit;
    int& holders = holders_[size_t(index)];
    holders += down ? 1 : -1;
    if (holders == (down ? 1 : 0)) pending_.emplace_back(index, down);
}

// Treats an axis as two opposite directions, each with its push counted positive; other axes are
// ignored. At -20000 on the X axis the left push is 20000, past 16384, so DpadLeft is pressed. At
// -10000 it stays held, as 10000 is not under 8192; at -8000 it is let go. The right push is
// negative all the while, so that side is released if it was held.
void SdlGamepads::stickMoved(Pad& pad, int axis, int value) {
    int less, more;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        less = kLeft;
        more = kRight;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        less = kUp;
        more = kDown;
    } else {
        return;
    }
    auto side = [&](int index, int push) {
        const bool held = pad.stick & (1u << index);
        if (!held && push > kPress) hold(pad.stick, index, true);
        if (held && push < kRelease) hold(pad.stick, index, false);
    };
    side(less, -value);
    side(more, value);
}

// The pad open longest decides, as sync() adds new ones at the end. Empty with no pad; a type not
// listed counts as "xbox".
std::string SdlGamepads::style() const {
    if (pads_.empty()) return {};
    switch (SDL_GameControllerGetType(pads_.front().handle)) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return "playstation";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        return "nintendo";
    default:
        return "xbox";
    }
}

void SdlGamepads::deliver() {
    // The handler may rescan or open a menu: hand it a finished state.
    std::vector<std::pair<int, bool>> edges;
    // Swapped out, so a rescan() from within the handler queues and delivers its own edges without
    // touching this list. With no handler the edges are dropped here and pending_ does not grow.
    edges.swap(pending_);
    if (!onButton_) return;
    for (const auto& [index, down] : edges)
        onButton_(kNames[size_t(index)].name, down);
}

// Watches /dev/input, or /dev until /dev/input exists (a machine with no input device yet).
void SdlGamepads::watch() {
    const bool input = QDir(kInputDir).exists();
    // A folder deleted from disk leaves the watcher's list by itself, so a later call can go back
    // from /dev/input to /dev.
    const QStringList watched = watcher_->directories();
    if (input && !watched.contains(kInputDir)) {
        if (watched.contains(kDevDir)) watcher_->removePath(kDevDir);
        watcher_->addPath(kInputDir);
    } else if (!input && !watched.contains(kDevDir) && QDir(kDevDir).exists()) {
        watcher_->addPath(kDevDir);
    }
}

void SdlGamepads::settle() {
    // A further change starts the count afresh, so the scans go on for the full time after the
    // last one.
    settleLeft_ = kSettleTicks;
    settle_->start();
}

} // namespace teien

// Gives null, with SDL's error in failure, when SDL's controller part does not start. Otherwise
// the object belongs to parent, or to the caller if parent is null.
extern "C" __attribute__((visibility("default"))) teien::Gamepads*
teien_open_gamepads(teien::Gamepads::ButtonHandler onButton, teien::Gamepads::Warn warn,
                    QObject* parent, const std::string& mappings, std::string& failure) {
    auto* pads = new teien::SdlGamepads(std::move(onButton), warn, mappings, parent);
    if (pads->ready()) return pads;
    failure = SDL_GetError();
    delete pads;
    return nullptr;
}
