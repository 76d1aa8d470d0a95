// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Window.h"

#include "app/Startup.h"
#include "platform/DesignArt.h"
#include "platform/Sjis.h"
#include "screens/TitleArt.h"

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <system_error>

namespace teien {

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlack = 0x000000;
// Points become pixels by 96/72: 18 gives 24 and 21.75 gives 29.
constexpr int kText18 = 24;   // 18 point at 96 dpi
constexpr int kText2175 = 29; // 21.75 point at 96 dpi

// Shared by the real arrow and by DesignTextWindow, so the space kept free in the text cannot
// drift from where the arrow is.
void placeAhead(Control& c) {
    place(c, "imgAhead", ControlKind::Image, 600, 552, 32, 32);
}

// The path "design" marks built-in art, where setPicture would record the source of a loaded
// picture.
void design(Control& c, const QImage& img) {
    c.picture = img;
    c.picturePath = "design";
}

} // namespace

std::string cp(const char* utf8) {
    return sjis::fromUtf8(utf8);
}

// Cuts the root, then one leading backslash, and converts to UTF-8 last: the root followed by
// \data\001.jpg is shown as data\001.jpg. A path outside the root keeps its whole text.
std::string displayPath(const std::string& gamePath) {
    std::string p = gamePath;
    const std::string root = GameFolder::kRoot;
    if (p.compare(0, root.size(), root) == 0) p = p.substr(root.size());
    if (!p.empty() && p[0] == '\\') p = p.substr(1);
    return sjis::toUtf8(p);
}

// The window is the hub of a running game: front ends and scripts bring input to click, move,
// chooseMenu and tick, which run the registered handlers through dispatch. Folder, host and media
// are borrowed and must outlive it.
Window::Window(GameFolder& f, Host& h, MediaEngine& m)
    : folder(f), host(h), media(m),
      MMControl1(
          m.video(), [this](const std::string& p) { return folder.find(p); },
          [this](const std::string& line) { trace(line); }) {
    // Started first, so that the opening picture is read and decoded on another thread while the
    // controls are built.
    prefetchPicture(OpeningPicture(*this));
    // layOut gives the title buttons their built-in art, so it must come before
    // DrawTitleButtonsFromGame: run later, it would overwrite whatever that set on them.
    layOut();
    DrawTitleButtonsFromGame(*this);
    buildMenus();
    media.mci().onTrackEnd = nullptr;
}

// Needs no Window, so text can be measured against the same box without one. The arrow covers x
// 600 to 632 and y 552 to 584, inside the box's 8 to 653 and 496 to 601, which is why its
// rectangle is recorded as keepClear.
Control DesignTextWindow() {
    Control c;
    place(c, "Label1", ControlKind::Label, 8, 496, 645, 105);
    c.font.pixelSize = kText18;
    Control ahead;
    placeAhead(ahead);
    c.keepClear = QRect(ahead.left, ahead.top, ahead.width, ahead.height);
    return c;
}

// Index 0 gives top 504 and index 1 gives 552, the same tops as the imgSel icon beside each
// caption.
Control DesignCaption(int index) {
    Control c;
    place(c, index == 0 ? "lblSel(0)" : "lblSel(1)", ControlKind::Label, 16, 504 + 48 * index, 593,
          41);
    c.font.pixelSize = kText2175;
    return c;
}

// Sets every control to its state before any screen is shown. The positions are in client pixels,
// except those of the controls inside Picture1, which name it as their parent.
void Window::layOut() {
    using K = ControlKind;
    // Stacking: windowless controls from the bottom up; windowed ones lie above them all.
    lblSel[0] = DesignCaption(0);
    lblSel[1] = DesignCaption(1);
    place(imgSel[0], "imgSel(0)", K::Image, 632, 504, 32, 32);
    place(imgSel[1], "imgSel(1)", K::Image, 632, 552, 32, 32);
    Label1 = DesignTextWindow();
    placeAhead(imgAhead);
    place(CGGo, "CGGo", K::Image, 368, 528, 32, 32);
    place(CGBack, "CGBack", K::Image, 240, 528, 32, 32);
    place(MusicPlay, "MusicPlay", K::Image, 400, 528, 32, 32);
    place(MusicGo, "MusicGo", K::Image, 448, 528, 35, 32);
    place(MusicBack, "MusicBack", K::Image, 352, 528, 35, 32);
    place(MusicStop, "MusicStop", K::Image, 504, 528, 35, 32);
    place(SystemBack, "SystemBack", K::Image, 304, 528, 32, 32);
    place(Label2, "Label2", K::Label, 88, 536, 89, 25);
    Control* windowless[] = {&lblSel[0], &lblSel[1], &imgSel[0],  &imgSel[1], &Label1,
                             &imgAhead,  &CGGo,      &CGBack,     &MusicPlay, &MusicGo,
                             &MusicBack, &MusicStop, &SystemBack, &Label2};
    // These run from 0 to 13 and so overlap the numbers 10 to 14 of the windowed controls below.
    // That does no harm in hitTest, which compares the two groups separately.
    int z = 0;
    for (Control* c : windowless)
        c->zOrder = z++;

    for (auto* l : {&lblSel[0], &lblSel[1]}) {
        l->caption = "Label1";
        l->opaque = true;
        l->backColor = kBlack;
        l->foreColor = kRed;
        l->font.pixelSize = kText2175;
        l->cursor = Cursor::Caption;
    }
    // Only visible is cleared here, while imgAhead below has enabled cleared too. hitTest wants
    // both, so code that brings the arrow up must set both.
    for (auto* i : {&imgSel[0], &imgSel[1]}) {
        i->visible = false;
        i->cursor = Cursor::Select;
        design(*i, art::icon(art::Icon::Select));
    }
    Label1.caption = "\u3000\u3000\u3000";
    Label1.opaque = true;
    Label1.backColor = kBlack;
    Label1.foreColor = kRed;
    Label1.font.pixelSize = kText18;
    imgAhead.visible = imgAhead.enabled = false;
    imgAhead.cursor = Cursor::Ahead;
    design(imgAhead, art::icon(art::Icon::Ahead));
    Label2.caption = "1枚目";
    Label2.opaque = true;
    Label2.font.pixelSize = kText18;
    const std::pair<Control*, art::Icon> extrasButtons[] = {
        {&CGBack, art::Icon::PageBack},    {&SystemBack, art::Icon::Back},
        {&MusicBack, art::Icon::ListBack}, {&CGGo, art::Icon::PageGo},
        {&MusicPlay, art::Icon::Play},     {&MusicGo, art::Icon::ListGo},
        {&MusicStop, art::Icon::Stop}};
    for (auto [c, which] : extrasButtons)
        design(*c, art::icon(which));
    for (Control* c :
         {&Label2, &CGBack, &SystemBack, &MusicBack, &CGGo, &MusicPlay, &MusicGo, &MusicStop})
        c->visible = c->enabled = false;

    // Windowed controls.
    place(Picture1, "Picture1", K::PictureBox, 8, 8, 645, 483);
    // The border counts on both sides: 645 by 483 less 2 * 2 leaves the 641 by 479 of the black
    // picture.
    Picture1.border = 2;
    Picture1.picture = QImage(641, 479, QImage::Format_RGB32);
    Picture1.picture.fill(Qt::black);
    Picture1.zOrder = 10;
    place(txtTell, "txtTell", K::TextBox, 32, 600, 537, 97);
    txtTell.visible = false;
    txtTell.opaque = true;
    txtTell.backColor = kBlack;
    txtTell.foreColor = kRed;
    txtTell.font.pixelSize = kText18;
    txtTell.zOrder = 11;
    place(MMControl1Box, "MMControl1", K::MediaControl, 512, 96, 236, 33);
    MMControl1Box.visible = false;
    MMControl1Box.zOrder = 12;
    // Number 0 has its own place at 672, 176. The others start at 0, 0 and have to be positioned
    // before they are shown.
    for (int i = 0; i < 17; ++i) {
        CGPic[i].name = "CGPic(" + std::to_string(i) + ")";
        place(CGPic[i], CGPic[i].name.c_str(), K::PictureBox, i == 0 ? 672 : 0, i == 0 ? 176 : 0,
              57, 81);
        CGPic[i].visible = false;
        // All share one number. On a tie hitTest keeps the first it met, so where two overlap the
        // lower index gets the click.
        CGPic[i].zOrder = 13;
    }
    for (int i = 0; i < 2; ++i) {
        Master[i].name = "Master(" + std::to_string(i) + ")";
        // 644 by 484 is a 640 by 480 picture plus a border of 2 on each side.
        place(Master[i], Master[i].name.c_str(), K::PictureBox, 672, i == 0 ? 520 : 528, 644, 484);
        Master[i].border = 2;
        Master[i].visible = false;
        Master[i].zOrder = 14;
        design(Master[i], art::masterPicture(i));
    }

    // Inside Picture1, from the bottom up.
    const std::pair<Control*, const char*> buttons[] = {
        {&NewGameImage, "NewGameImage"}, {&LoadGameImage, "LoadGameImage"},
        {&CGImage, "CGImage"},           {&SceneImage, "SceneImage"},
        {&MusicImage, "MusicImage"},     {&EndImage, "EndImage"}};
    // The tops come out as 296, 320, 344, 368 and 392, then 440 for EndImage, leaving 416 to
    // AnimeImage. Buttons are 26 high at a step of 24, so neighbours overlap by two pixels and the
    // later one, with the higher zOrder, takes them.
    int top = 296;
    // Counting starts again because the children of Picture1 are compared only with one another.
    z = 0;
    for (auto [c, name] : buttons) {
        place(*c, name, K::Image, 176, top, 211, 26);
        c->parent = &Picture1;
        c->visible = false;
        c->zOrder = z++;
        top += 24;
        if (c == &MusicImage) top += 24; // AnimeImage sits between the music and end buttons
    }
    place(Shape1, "Shape1", K::Shape, 0, 0, 160, 120);
    Shape1.parent = &Picture1;
    Shape1.visible = false;
    Shape1.zOrder = z++;
    place(AnimeImage, "AnimeImage", K::Image, 176, 416, 211, 26);
    AnimeImage.parent = &Picture1;
    AnimeImage.visible = AnimeImage.enabled = false;
    AnimeImage.zOrder = z++;
    design(NewGameImage, art::button(art::Button::NewGame));
    design(LoadGameImage, art::button(art::Button::LoadGame));
    design(EndImage, art::button(art::Button::End));
    // The four extras start with the locked drawing, unlike the three buttons above.
    for (Control* c : {&CGImage, &SceneImage, &MusicImage, &AnimeImage})
        design(*c, art::button(art::Button::Locked));

    // Timer1 and Timer2 run from the start. Timer3 is off, and its due time is set when
    // enableTimer turns it on.
    Timer1 = {"Timer1", 50, true, 50};
    Timer2 = {"Timer2", 1000, true, 1000};
    Timer3 = {"Timer3", 100, false, 0};

    // control() and hitTest see only what is in this list, so a new control must be added here to
    // be found by name or clicked. The order decides ties in zOrder.
    controls_ = {&Picture1,  &Label1,    &txtTell, &imgAhead,  &imgSel[0],    &imgSel[1],
                 &lblSel[0], &lblSel[1], &Label2,  &CGBack,    &SystemBack,   &MusicBack,
                 &CGGo,      &MusicPlay, &MusicGo, &MusicStop, &MMControl1Box};
    for (auto& c : CGPic)
        controls_.push_back(&c);
    for (auto& c : Master)
        controls_.push_back(&c);
    for (Control* c : {&NewGameImage, &LoadGameImage, &CGImage, &SceneImage, &MusicImage,
                       &AnimeImage, &EndImage, &Shape1})
        controls_.push_back(c);
}

// Links the items into a tree by pointer. Children are appended in the order of these calls, which
// is the order of the menu; a second run would append them all again.
void Window::buildMenus() {
    auto item = [](MenuItem& m, const char* name, const char* caption, MenuItem* parent) {
        m.name = name;
        m.caption = caption;
        m.parent = parent;
        if (parent) parent->children.push_back(&m);
    };
    item(SystemMenu, "SystemMenu", "システム", nullptr);
    item(NewGame, "NewGame", "ニューゲーム", &SystemMenu);
    item(SaveMenu, "SaveMenu", "セーブ", &SystemMenu);
    static const char* digits[] = {"１", "２", "３", "４", "５", "６"};
    // The captions carry full-width digits, and a path given to menuItem must spell them that way,
    // as in システム/セーブ/セーブ１.
    for (int i = 0; i < 6; ++i) {
        saveItems[i].name = "save" + std::to_string(i + 1);
        saveItems[i].caption = std::string("セーブ") + digits[i];
        saveItems[i].parent = &SaveMenu;
        SaveMenu.children.push_back(&saveItems[i]);
    }
    item(LoadMenu, "LoadMenu", "ロード", &SystemMenu);
    for (int i = 0; i < 6; ++i) {
        loadItems[i].name = "load" + std::to_string(i + 1);
        loadItems[i].caption = std::string("ロード") + digits[i];
        loadItems[i].parent = &LoadMenu;
        LoadMenu.children.push_back(&loadItems[i]);
    }
    item(EndMenu, "EndMenu", "おわり", &SystemMenu);
    item(config, "config", "設定", nullptr);
    item(SE, "SE", "効果音", &config);
    item(SEOn, "SEOn", "あり", &SE);
    item(SEOff, "SEOff", "なし", &SE);
    item(VoiceSys, "VoiceSys", "VOICE", &config);
    item(VoiceOn, "VoiceOn", "あり", &VoiceSys);
    item(VoiceOff, "VoiceOff", "なし", &VoiceSys);
    item(BgmSys, "BgmSys", "BGM", &config);
    item(BgmOn, "BgmOn", "あり", &BgmSys);
    item(BgmOff, "BgmOff", "なし", &BgmSys);
    item(VerData, "VerData", "バージョン情報", nullptr);
    // Only the top items are listed. The rest are reached through their children.
    menuBar_ = {&SystemMenu, &config, &VerData};
}

// Depth first, each parent before its children: システム, ニューゲーム, セーブ, its six slots, then ロード. The
// walk is a std::function so that it can call itself.
std::vector<MenuItem*> Window::allMenuItems() const {
    std::vector<MenuItem*> out;
    std::function<void(MenuItem*)> walk = [&](MenuItem* m) {
        out.push_back(m);
        for (MenuItem* c : m->children)
            walk(c);
    };
    for (MenuItem* m : menuBar_)
        walk(m);
    return out;
}

// Names are compared exactly, index included, as in lblSel(0). Null when there is no such control.
Control* Window::control(const std::string& name) const {
    for (Control* c : controls_)
        if (c->name == name) return c;
    return nullptr;
}

// The whole path is compared because captions repeat: あり stands under 効果音, VOICE and BGM. Null
// when nothing matches.
MenuItem* Window::menuItem(const std::string& path) const {
    for (MenuItem* m : allMenuItems())
        if (m->path() == path) return m;
    return nullptr;
}

// Finds the one control that gets a click. Hidden and disabled controls are passed over, so the
// point falls through to what lies beneath them.
Control* Window::hitTest(int x, int y) const {
    auto topmost = [&](auto pred) -> Control* {
        Control* best = nullptr;
        for (Control* c : controls_) {
            if (!c->visible || !c->enabled || !pred(c) || !c->contains(x, y)) continue;
            if (c->kind == ControlKind::TextBox) continue; // below the client area
            if (!best || c->zOrder > best->zOrder) best = c;
        }
        return best;
    };
    // A windowed control wins over any windowless one, whatever their zOrder, and only then are
    // its children tried. At 200, 310 that gives NewGameImage while it is visible and enabled, and
    // Picture1 itself while it is not.
    if (Control* w = topmost([](Control* c) { return c->windowed() && !c->parent; })) {
        Control* child = topmost([w](Control* c) { return c->parent == w; });
        return child ? child : w;
    }
    return topmost([](Control* c) { return !c->windowed() && !c->parent; });
}

// The game's own timers come first, then those added to comfortTimers. The list is built anew at
// each call, so timers added later are included.
std::vector<Timer*> Window::timers() {
    std::vector<Timer*> all{&Timer1, &Timer2, &Timer3};
    all.insert(all.end(), comfortTimers.begin(), comfortTimers.end());
    return all;
}

// Every handler runs through here, and handlers may dispatch again. The depth count makes
// observers hear afterEvent once, when the outermost call is done, and not for the nested ones.
// Once the program has ended nothing runs any more.
void Window::dispatch(const std::function<void()>& fn) {
    if (ended_) return;
    ++dispatchDepth_;
    try {
        fn();
    } catch (const ProgramEnd&) {
        // endProgram has set this already; repeating it covers a ProgramEnd thrown from elsewhere.
        ended_ = true;
    } catch (const std::exception& e) {
        // Outside the page reader nothing handles a failure: report it and end.
        try {
            messageBox("ヴェルモラ庭園", e.what());
            // This call leaves by throwing, so the inner catch is its ordinary way out.
            endProgram();
        } catch (const ProgramEnd&) {
            ended_ = true;
        }
    }
    // Every failure is caught above, so the count always comes back down.
    if (--dispatchDepth_ == 0 && !ended_) notify([](GameObserver& o) { o.afterEvent(); });
}

// Only the topmost control is asked: one without a handler swallows the click, and nothing below
// it is tried.
void Window::click(int x, int y) {
    Control* c = hitTest(x, y);
    if (!c) return;
    auto it = onClick.find(c);
    if (it != onClick.end()) dispatch(it->second);
}

void Window::move(int x, int y) {
    Control* c = hitTest(x, y);
    if (!c) return;
    auto it = onMove.find(c);
    if (it != onMove.end()) {
        // The handler gets the point relative to the control's inner corner, so it need not know
        // where the control lies.
        const int lx = x - c->innerLeft(), ly = y - c->innerTop();
        dispatch([&] { it->second(lx, ly); });
    }
}

// A disabled item anywhere on the way up to the menu bar blocks the choice, since a user could not
// have opened that menu.
void Window::chooseMenu(MenuItem& item) {
    for (MenuItem* m = &item; m; m = m->parent)
        if (!m->enabled) return;
    auto it = onMenu.find(&item);
    if (it != onMenu.end()) dispatch(it->second);
}

void Window::closeBox() {
    if (onClose) dispatch(onClose);
}

// Runs the handler whether or not the timer is enabled or due, and leaves the due time alone. Both
// are the caller's business.
void Window::tick(Timer& timer) {
    auto it = onTimer.find(&timer);
    if (it != onTimer.end()) dispatch(it->second);
}

// Lets callers skip ticks that would do nothing. It has to agree with the timer handlers:
// reporting idle too widely would lose real ticks, so any timer not known here counts as busy.
bool Window::tickIsIdle(const Timer& timer) const {
    if (&timer == &Timer1) return st.EffectKind == 0;
    if (&timer == &Timer2) return st.TitleMode != True || st.Opening != True;
    return false;
}

void Window::enableTimer(Timer& t, bool on) {
    // The first tick comes a full interval after switching on: at time 1000 Timer3, with 100,
    // falls due at 1100. A timer already on keeps its due time, so repeated calls cannot keep
    // putting the tick off.
    if (on && !t.enabled) t.due = host.now() + t.interval;
    t.enabled = on;
}

// Does not return: the exception unwinds the handler that called it, up to dispatch. Code after a
// call to this is not reached.
void Window::endProgram() {
    // Observers are told first, while the program still counts as running. The try is around each
    // one, so a failing observer stops neither the others nor the end.
    notify([](GameObserver& o) {
        try {
            o.beforeEnd();
        } catch (const std::exception&) {
        }
    });
    trace("exit");
    ended_ = true;
    media.wave().stop();
    throw ProgramEnd{};
}

// The trace and the observers come before the host, so both know of the message before it is
// shown.
void Window::messageBox(const std::string& title, const std::string& text) {
    trace("msgbox " + title + " | " + text);
    notify([](GameObserver& o) { o.messageBox(); });
    host.messageBox(title, text);
}

// Adding the same observer twice has no further effect, so it is not notified twice. The pointer
// is not owned: an observer must be removed before it is destroyed.
void Window::addObserver(GameObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Window::removeObserver(GameObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Window::notifyTextLine(std::size_t offset, const std::string& utf8) {
    notify([&](GameObserver& o) { o.textLine(offset, utf8); });
}

void Window::notifyCommand(char letter, const std::string& arg) {
    notify([&](GameObserver& o) { o.command(letter, arg); });
}

void Window::notifyScenarioOpened() {
    notify([](GameObserver& o) { o.scenarioOpened(); });
}

void Window::beep() {
    trace("beep");
    host.beep();
}

void Window::sndPlaySound(const std::string* gamePath, int flags) {
    // Bit 8 asks for a loop. Only a looping sound is remembered: flags 9 store the path, while
    // flags 1, or a null path, clear what was stored.
    playing.loopingSound = gamePath && (flags & 8) ? *gamePath : std::string();
    if (!gamePath) {
        trace("snd NULL " + std::to_string(flags));
        media.wave().stop();
        return;
    }
    trace("snd " + sjis::toUtf8(*gamePath) + " " + std::to_string(flags));
    media.wave().play(folder.find(*gamePath), (flags & 8) != 0);
}

// The trace is written after the device has answered, so that one line holds both command and
// reply.
std::string Window::mciSendString(const std::string& command) {
    std::string reply = media.mci().send(command);
    trace("mci " + sjis::toUtf8(command) + " => \"" + reply + "\"");
    return reply;
}

// A folder of that name counts as missing too. The error is a GameError with a path fit to show to
// the player.
std::filesystem::path Window::existingFile(const std::string& gamePath) const {
    auto file = folder.find(gamePath);
    if (file.empty() || !std::filesystem::is_regular_file(file))
        throw GameError("ファイルが見つかりません。(" + displayPath(gamePath) + ")");
    return file;
}

// A file that is absent and one that cannot be read give different messages, but both arrive as
// GameError, so callers such as loadPictureOrKeep have one type to catch.
std::string Window::readGameFile(const std::string& gamePath) const {
    auto file = existingFile(gamePath);
    try {
        return readFileBytes(file);
    } catch (const std::system_error&) {
        throw GameError("ファイルを読み込めません。(" + displayPath(gamePath) + ")");
    }
}

// The trace comes before the checks, so an attempt that fails is recorded as well. An empty result
// from forWriting means there is no place for the file.
void Window::writeRecord(const std::string& gamePath, const std::string& bytes) {
    auto file = folder.forWriting(gamePath);
    trace("write " + sjis::toUtf8(gamePath));
    if (file.empty()) throw GameError("パスが見つかりません。(" + displayPath(gamePath) + ")");
    try {
        writeFileAtomically(file, bytes);
    } catch (const std::system_error& e) {
        throw GameError("ファイルに書き込めません。(" + displayPath(gamePath) + ": " +
                        e.code().message() + ")");
    }
}

namespace {

// What tells one file from another, or the same file rewritten; zeros when there is none.
std::array<std::int64_t, 5> stampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0) return {};
    // Device and inode change when another file takes the name, size and time when the same one is
    // rewritten. Nanoseconds tell apart two writes within one second.
    return {std::int64_t(st.st_dev), std::int64_t(st.st_ino), std::int64_t(st.st_size),
            std::int64_t(st.st_mtim.tv_sec), std::int64_t(st.st_mtim.tv_nsec)};
}

} // namespace

// Tries three sources in turn: the translation's picture, one read ahead, then the game's file.
// The first two fall through quietly when they do not serve; the last one throws. The control is
// changed only on success, so a failed load leaves it as it was.
void Window::loadPicture(Control& c, const std::string& gamePath) {
    trace("load " + c.name + " " + sjis::toUtf8(gamePath));
    // A file that cannot be read is reported as such; only content that is no picture is a
    // format error.
    const auto decode = [](const std::string& bytes) {
        // The length is passed as an int, so it is capped at INT_MAX; a larger size would not fit.
        return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)));
    };
    // A translation's own picture, when it has one that can be shown, is drawn instead; the
    // control still names the game's picture.
    if (pictureSource_) {
        if (const auto replacement = pictureSource_->pictureFor(gamePath); !replacement.empty()) {
            try {
                if (QImage img = decode(readFileBytes(replacement)); !img.isNull()) {
                    // Called only for its exception: a picture the game lacks fails here just as
                    // it would without a translation.
                    existingFile(gamePath);
                    setPicture(c, img, sjis::toUtf8(gamePath));
                    return;
                }
            } catch (const std::system_error&) {
            }
        }
    }
    if (auto it = prefetched_.find(gamePath); it != prefetched_.end()) {
        Prefetched ahead = std::move(it->second);
        // Taken out before use, so what was read ahead serves one load at most. Getting the result
        // then waits if the other thread is still reading.
        prefetched_.erase(it);
        // Anything amiss is left to the reading below, which says what it was.
        // The file must still be the very one that was read.
        const Prefetched::Read read = ahead.read.get();
        const std::filesystem::path file = folder.find(gamePath);
        // The path is looked up again and the stamp taken again. If the file was replaced or
        // rewritten since, the early picture is dropped and the file read afresh.
        if (!read.image.isNull() && file == ahead.file && stampOf(file) == read.stamp) {
            setPicture(c, read.image, sjis::toUtf8(gamePath));
            return;
        }
    }
    const std::string bytes = readGameFile(gamePath);
    QImage img = decode(bytes);
    if (img.isNull())
        throw GameError("ピクチャの形式が正しくありません。(" + displayPath(gamePath) + ")");
    setPicture(c, img, sjis::toUtf8(gamePath));
}

// Does nothing for a missing file or one already on its way; the later loadPicture reports what is
// missing. The thread works on its own copy of the path and touches no member of the window.
void Window::prefetchPicture(const std::string& gamePath) {
    std::filesystem::path file = folder.find(gamePath);
    if (file.empty() || prefetched_.count(gamePath)) return;
    auto read = std::async(std::launch::async, [file] {
        Prefetched::Read out;
        try {
            // Stamps from before and after the read must agree, or the bytes could be a mix of old
            // and new. A failed read likewise ends with a null image, which sends loadPicture to
            // the file itself.
            const auto before = stampOf(file);
            const std::string bytes = readFileBytes(file);
            out.image =
                QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                 static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)));
            out.stamp = stampOf(file);
            if (out.stamp != before) out.image = QImage(); // changed while it was read
        } catch (const std::system_error&) {
        }
        return out;
    });
    // The key is the path exactly as given, so loadPicture must be called with the same spelling
    // to profit. Destroying an entry that is still being read waits for its thread, as a future
    // from std::async does.
    prefetched_.emplace(gamePath, Prefetched{std::move(file), std::move(read)});
}

// For pictures the game can go on without: a GameError becomes a warning and false. Other
// exceptions, ProgramEnd among them, pass through.
bool Window::loadPictureOrKeep(Control& c, const std::string& gamePath) {
    try {
        loadPicture(c, gamePath);
        return true;
    } catch (const GameError& e) {
        host.warn(std::string(e.what()) + " (" + c.name + " keeps its picture)");
        return false;
    }
}

void Window::setPicture(Control& c, const QImage& image, const std::string& source) {
    c.picture = image.convertToFormat(QImage::Format_RGB32);
    c.picturePath = source;
    // Taken from the converted picture, since the conversion may have made new image data with a
    // key of its own.
    c.pictureKey = c.picture.cacheKey();
    // A picture box takes the size of its picture: 640 by 480 with a border of 2 becomes 644 by
    // 484. Other kinds keep the size they were placed with.
    if (c.kind == ControlKind::PictureBox) {
        c.width = image.width() + 2 * c.border;
        c.height = image.height() + 2 * c.border;
    }
}

} // namespace teien
