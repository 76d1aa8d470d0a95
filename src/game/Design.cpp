// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's design table: every control's place, kind, font and picture, and the menus.
#include "game/Design.h"

#include "game/Form.h"
#include "platform/DesignArt.h"

namespace teien {

namespace {

// Gives a Form's controls, timers and menu items their starting values and links them together.
// layOut places each control, then sets looks, stacking and visibility, and last lists the
// controls in controls_; buildMenus ties the menu items into trees under the three roots in
// menuBar_. Both keep pointers to the form's own members, which stay valid because a Form cannot
// be copied. The text window and the choice captions come from free functions that need no Form,
// and layOut starts from the same functions, so text measured without a window meets the same
// boxes.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlack = 0x000000;
// Pixels are points times 96 / 72: 18 gives 24, and 21.75 gives 29.
constexpr int kText18 = 24;   // 18 point at 96 dpi
constexpr int kText2175 = 29; // 21.75 point at 96 dpi

// Shared by DesignTextWindow and layOut, so the area the text avoids and the arrow itself cannot
// drift apart.
void placeAhead(Control& c) {
    place(c, "imgAhead", ControlKind::Image, 600, 552, 32, 32);
}

// The image is already in memory, so picturePath gets a fixed word where a loaded picture would
// have its game path.
void design(Control& c, const QImage& img) {
    c.picture = img;
    c.picturePath = "design";
}

} // namespace

Control DesignTextWindow() {
    Control c;
    place(c, "Label1", ControlKind::Label, 8, 496, 645, 105);
    c.font.pixelSize = kText18;
    Control ahead;
    placeAhead(ahead);
    // In window coordinates, not the label's own: 600 to 632 across and 552 to 584 down, inside
    // the label's box of 8 to 653 by 496 to 601.
    c.keepClear = QRect(ahead.left, ahead.top, ahead.width, ahead.height);
    return c;
}

// Index is 0 or 1. The tops are 504 and 552, level with the imgSel icons, and the height of 41
// leaves 7 pixels between the captions.
Control DesignCaption(int index) {
    Control c;
    place(c, index == 0 ? "lblSel(0)" : "lblSel(1)", ControlKind::Label, 16, 504 + 48 * index, 593,
          41);
    c.font.pixelSize = kText2175;
    return c;
}

void Form::layOut() {
    using K = ControlKind;
    // Stacking: windowless controls from the bottom up; windowed ones lie above them all.
    lblSel[0] = DesignCaption(0);
    lblSel[1] = DesignCaption(1);
    place(imgSel[0], "imgSel(0)", K::Image, 632, 504, 32, 32);
    place(imgSel[1], "imgSel(1)", K::Image, 632, 552, 32, 32);
    // Replaces the whole control, so it must come before the caption, colours and zOrder set
    // below.
    Label1 = DesignTextWindow();
    placeAhead(imgAhead);
    // The CG and music buttons share one row and overlap: CGGo spans 368 to 400, MusicBack 352 to
    // 387. Showing both sets at once would make them cover each other.
    place(CGGo, "CGGo", K::Image, 368, 528, 32, 32);
    place(CGBack, "CGBack", K::Image, 240, 528, 32, 32);
    place(MusicPlay, "MusicPlay", K::Image, 400, 528, 32, 32);
    place(MusicGo, "MusicGo", K::Image, 448, 528, 35, 32);
    place(MusicBack, "MusicBack", K::Image, 352, 528, 35, 32);
    place(MusicStop, "MusicStop", K::Image, 504, 528, 35, 32);
    place(SystemBack, "SystemBack", K::Image, 304, 528, 32, 32);
    place(Label2, "Label2", K::Label, 88, 536, 89, 25);
    // The order here is the stacking order. Label1 gets 4 and is opaque, so it hides the choice
    // captions and icons at 0 to 3 while it is visible; imgAhead at 5 stays above it.
    Control* windowless[] = {&lblSel[0], &lblSel[1], &imgSel[0],  &imgSel[1], &Label1,
                             &imgAhead,  &CGGo,      &CGBack,     &MusicPlay, &MusicGo,
                             &MusicBack, &MusicStop, &SystemBack, &Label2};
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
    // A click reaches only a control that is both visible and enabled, so showing the arrow for
    // use means setting both.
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
    Picture1.border = 2;
    Picture1.canvas = true;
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
    for (int i = 0; i < 17; ++i) {
        CGPic[i].name = "CGPic(" + std::to_string(i) + ")";
        // Only the first has a place of its own. The other sixteen start at 0, 0 and would pile up
        // there if shown without being moved.
        place(CGPic[i], CGPic[i].name.c_str(), K::PictureBox, i == 0 ? 672 : 0, i == 0 ? 176 : 0,
              57, 81);
        CGPic[i].visible = false;
        CGPic[i].zOrder = 13;
    }
    for (int i = 0; i < 2; ++i) {
        Master[i].name = "Master(" + std::to_string(i) + ")";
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
    int top = 296;
    // Counting restarts because these controls stack among themselves inside Picture1.
    z = 0;
    for (auto [c, name] : buttons) {
        place(*c, name, K::Image, 176, top, 211, 26);
        c->parent = &Picture1;
        c->visible = false;
        c->zOrder = z++;
        // The tops run 296, 320, 344, 368, 392, then 440 for EndImage, leaving 416 free. Each
        // button is 26 high, so neighbours 24 apart overlap by 2 pixels and the later one lies on
        // top.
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
    for (Control* c : {&CGImage, &SceneImage, &MusicImage, &AnimeImage})
        design(*c, art::button(art::Button::Locked));

    // Timer1 and Timer2 start running, every 50 and 1000 milliseconds; Timer3 starts switched off.
    Timer1 = {"Timer1", 50, true, 50};
    Timer2 = {"Timer2", 1000, true, 1000};
    Timer3 = {"Timer3", 100, false, 0};

    // Design order, which differs from the stacking order above. A control added to the form must
    // be listed here too, or code that goes through controls() will not meet it.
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

// Children are appended, so a second run on the same form would double every submenu. The order of
// the calls is the order of the entries.
void Form::buildMenus() {
    // A null parent makes a top-level menu, which must also be named in menuBar_ at the end.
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
    for (int i = 0; i < 6; ++i) {
        // Names count from 1 and the array from 0: saveItems[0] is "save1".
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
    // The same two captions recur under SE, VoiceSys and BgmSys, so only the whole path, such as
    // 設定/効果音/あり, tells the items apart.
    item(SEOn, "SEOn", "あり", &SE);
    item(SEOff, "SEOff", "なし", &SE);
    item(VoiceSys, "VoiceSys", "VOICE", &config);
    item(VoiceOn, "VoiceOn", "あり", &VoiceSys);
    item(VoiceOff, "VoiceOff", "なし", &VoiceSys);
    item(BgmSys, "BgmSys", "BGM", &config);
    item(BgmOn, "BgmOn", "あり", &BgmSys);
    item(BgmOff, "BgmOff", "なし", &BgmSys);
    item(VerData, "VerData", "バージョン情報", nullptr);
    menuBar_ = {&SystemMenu, &config, &VerData};
}

} // namespace teien
