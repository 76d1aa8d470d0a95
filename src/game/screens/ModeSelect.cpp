// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/screens/ModeSelect.h"

#include "game/Form.h"
#include "game/playback/Sound.h"
#include "game/scenario/PageReader.h"

namespace teien {

namespace {

// Arranges the window's controls for the screen that the mode flags in the form's state select.
// Callers set the flags first and then call ModeSelect, which picks one layout; EnterStory and
// EndStory do both for the way into the story and back to the title. The layouts share one set of
// controls and change only part of it, so what a layout doesn't touch stays as the previous screen
// left it. Sound follows the same path: the title layout ends by starting the theme.
void show(Control& c, bool on) {
    c.visible = c.enabled = on;
}

void extrasButtons(Form& w, bool on) {
    for (Control* c :
         {&w.SystemBack, &w.CGGo, &w.CGBack, &w.MusicGo, &w.MusicStop, &w.MusicBack, &w.MusicPlay})
        show(*c, on);
}

// The timer goes off before the close, and "Close" is sent only to a control that has something
// open.
void hideVideo(Form& w) {
    w.enableTimer(w.Timer3, false); // the loop would open it again
    if (w.MMControl1.mode() != MultimediaControl::kModeNotOpen) w.MMControl1.setCommand("Close");
}

// The order matters to loadLayout, which pairs these buttons with its pictures by position.
std::array<Control*, 7> titleButtons(Form& w) {
    return {&w.NewGameImage, &w.LoadGameImage, &w.CGImage, &w.SceneImage,
            &w.MusicImage,   &w.AnimeImage,    &w.EndImage};
}

void titleLayout(Form& w) {
    show(w.Label2, false);
    w.Shape1.visible = false;
    w.loadPictureOrKeep(w.Picture1, w.appPath() + cp("\\Data\\題名.jpg"));
    show(w.Picture1, true);
    show(w.Label1, true);
    w.Label1.caption = "お知らせ：現在、星屑回廊を鋭意製作中！発売を楽しみにおまちください。" + [] {
        std::string s;
        for (int i = 0; i < 61; ++i)
            s += "\u3000";
        return s;
    }() + "朧堂";
    w.SystemMenu.enabled = true;
    const std::pair<Control*, const char*> pictures[] = {
        {&w.NewGameImage, "\\Data\\NewGame.bmp"}, {&w.LoadGameImage, "\\Data\\loadGame.bmp"},
        {&w.CGImage, "\\Data\\cgagain.bmp"},      {&w.SceneImage, "\\Data\\sceneagain.bmp"},
        {&w.MusicImage, "\\Data\\music.bmp"},     {&w.EndImage, "\\Data\\End.bmp"},
        {&w.AnimeImage, "\\Data\\anime.bmp"}};
    // Every button first gets its normal picture; the loop over the extras below then replaces the
    // locked ones.
    for (auto [c, path] : pictures)
        w.loadPictureOrKeep(*c, w.appPath() + path);
    show(w.NewGameImage, true);
    show(w.LoadGameImage, true);
    const std::pair<Control*, int> extras[] = {
        {&w.CGImage, 1}, {&w.SceneImage, 2}, {&w.MusicImage, 3}, {&w.AnimeImage, 4}};
    for (auto [c, index] : extras) {
        show(*c, true);
        // A locked extra stays visible and enabled and differs only in its picture. The numbers 1
        // to 4 in the table are the places in ExtraOpen, so the gallery button depends on entry 1
        // and the animation button on entry 4.
        if (w.st.ExtraOpen[index] == 0) w.loadPictureOrKeep(*c, w.appPath() + "\\Data\\hatena.bmp");
    }
    show(w.EndImage, true);
    extrasButtons(w, false);
    StartTitleTheme(w);
}

void storyLayout(Form& w) {
    w.SystemMenu.enabled = true;
    for (Control* c : titleButtons(w))
        show(*c, false);
    extrasButtons(w, false);
}

// The load screen reuses the seven title buttons: NewGameImage shows slot 1, AnimeImage slot 6 and
// EndImage the way back. Only pictures change here, so the buttons keep the visibility the title
// gave them.
void loadLayout(Form& w) {
    const char* pictures[] = {"\\Data\\load1.bmp", "\\Data\\load2.bmp", "\\Data\\load3.bmp",
                              "\\Data\\load4.bmp", "\\Data\\load5.bmp", "\\Data\\load6.bmp",
                              "\\Data\\back.bmp"};
    auto buttons = titleButtons(w);
    for (int i = 0; i < 7; ++i)
        w.loadPictureOrKeep(*buttons[i], w.appPath() + pictures[i]);
    for (Control* c : {&w.SystemBack, &w.CGGo, &w.CGBack})
        show(*c, false);
}

// One layout serves the four extras. The gallery gets its paging buttons and page number, the
// others the music buttons. The animation room passes the three flags as false and comes out like
// the music room.
void extraLayout(Form& w, bool gallery, bool music, bool scene) {
    for (Control* c : titleButtons(w))
        show(*c, false);
    show(w.SystemBack, true);
    show(w.CGGo, gallery);
    show(w.CGBack, gallery);
    if (!gallery) {
        for (Control* c : {&w.MusicGo, &w.MusicBack, &w.MusicPlay})
            show(*c, true);
        // Of the screens that get the music buttons, only the scene replay goes without the stop
        // button.
        show(w.MusicStop, !scene);
    }
    if (gallery) {
        show(w.Label1, false);
        show(w.lblSel[0], false);
        show(w.lblSel[1], false);
        show(w.Label2, true);
        w.Label2.caption = std::to_string(w.st.CGPage) + "枚目";
    }
    // Brings the title picture and the label back, since the other extras leave both as they were.
    if (scene) {
        show(w.Label1, true);
        w.loadPictureOrKeep(w.Picture1, w.appPath() + cp("\\Data\\題名.jpg"));
        show(w.Picture1, true);
        w.Shape1.visible = false;
    }
    (void)music;
}

} // namespace

std::string TitleTheme(const Form& w) {
    return w.appPath() + cp("\\midi\\ソウマのテーマ.mid");
}

void StartTitleTheme(Form& w) {
    // Only a GameError is turned into a warning; other exceptions pass on to the caller.
    try {
        BgmStart(w, TitleTheme(w));
    } catch (const GameError& e) {
        w.host.warn(std::string("the title theme cannot be played: ") + e.what());
    }
}

void ModeSelect(Form& w) {
    const auto& st = w.st;
    // A video belongs to the story that played it: no other screen is laid out under its frames.
    if (st.TitleMode == True || st.GameMode != True) hideVideo(w);
    // The first flag that is True wins, so TitleMode overrides any other flag still set. With no
    // flag set, the controls keep their layout and only the video is closed.
    if (st.TitleMode == True)
        titleLayout(w);
    else if (st.GameMode == True)
        storyLayout(w);
    else if (st.LoadMode == True)
        loadLayout(w);
    else if (st.GalleryMode == True)
        extraLayout(w, true, false, false);
    else if (st.MusicMode == True)
        extraLayout(w, false, true, false);
    else if (st.SceneMode == True)
        extraLayout(w, false, false, true);
    else if (st.AnimeMode == True)
        extraLayout(w, false, false, false);
}

void EnterStory(Form& w) {
    auto& st = w.st;
    // The video must be closed here, while AnimeMode is still set: the ModeSelect call below sees
    // GameMode without TitleMode and therefore leaves videos alone.
    if (st.AnimeMode == True) {
        w.MMControl1.setCommand("Stop");
        w.MMControl1.setCommand("Close");
    }
    // Undoes what extraLayout did to the two labels for the gallery, because storyLayout touches
    // neither. This too has to come before the flags are cleared.
    if (st.GalleryMode == True) {
        show(w.Label2, false);
        w.Shape1.visible = false;
        show(w.Label1, true);
    }
    st.GalleryMode = st.SceneMode = st.MusicMode = st.LoadMode = st.TitleMode = st.AnimeMode =
        False;
    st.GameMode = True;
    ModeSelect(w);
}

void EndStory(Form& w) {
    w.imgAhead.visible = false;
    CloseScenario(w);
    // The story's sounds stop before ModeSelect, whose title layout starts the theme; stopping the
    // music afterwards would silence the title.
    SEStop(w);
    if (w.st.MidiOpen == True) BgmStop(w);
    auto& st = w.st;
    st.GalleryMode = st.SceneMode = st.MusicMode = st.LoadMode = False;
    st.TitleMode = True;
    st.GameMode = False;
    ModeSelect(w);
}

} // namespace teien
