// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/AboutForm.h"

#include "platform/DesignArt.h"

namespace teien {

namespace {

// Starts from a blank Control, so a picture, colour or caption set on an earlier showing can't
// survive a reset. Whatever a control needs beyond place and caption must therefore be set after
// this call.
void placeHidden(Control& c, const char* name, ControlKind kind, int l, int t, int w, int h,
                 const char* caption = "") {
    c = Control{};
    teien::place(c, name, kind, l, t, w, h);
    c.caption = caption;
    c.visible = false;
}

} // namespace

// The parts are written as plain decimals with no padding: 1, 0, 33 ends in "1.0.33". The dialog's
// own lblVersion has fixed text and does not come from here.
std::string VersionCaption(int major, int minor, int patch) {
    return "ﾊﾞｰｼﾞｮﾝ " + std::to_string(major) + "." + std::to_string(minor) + "." +
           std::to_string(patch);
}

// The list is built on the first call and kept until the program ends, so callers may hold on to
// the reference.
const std::vector<std::string>& DictionaryNotices() {
    static const std::vector<std::string> notices = {
        // As the licence statement that comes with Debian's copy of the files has it.
        "EDICT © Electronic Dictionary Research and Development Group, used under the Creative "
        "Commons Attribution-ShareAlike 3.0 licence (CC BY-SA 3.0): "
        "https://www.edrdg.org/edrdg/licence.html",
        "MeCab's IPA dictionary © 2000-2003 Nara Institute of Science and Technology, with "
        "entries from ICOT Free Software, without warranty; its licence is the copyright file "
        "of mecab-ipadic-utf8 (in LICENSES/ of the portable build).",
    };
    return notices;
}

AboutForm::AboutForm() {
    reset();
}

// Rebuilds the controls in place, so pointers handed out by controls() stay good. `shown` is left
// alone on purpose: it counts requests across showings, and zeroing it would lose that count.
void AboutForm::reset() {
    using K = ControlKind;
    loaded = false;
    placeHidden(form, "frmAbout", K::PictureBox, 0, 0, 382, 275, "ﾊﾞｰｼﾞｮﾝ情報");
    placeHidden(picIcon, "frmAbout.picIcon", K::PictureBox, 16, 16, 36, 36);
    picIcon.picture = art::icon(art::Icon::Program);
    picIcon.picturePath = "design";
    placeHidden(lblTitle, "frmAbout.lblTitle", K::Label, 70, 24, 259, 24,
                "ｱﾌﾟﾘｹｰｼｮﾝ ﾀｲﾄﾙ：ヴェルモラ庭園");
    placeHidden(lblVersion, "frmAbout.lblVersion", K::Label, 70, 48, 259, 15, "ﾊﾞｰｼﾞｮﾝ：1.00");
    placeHidden(lblDescription, "frmAbout.lblDescription", K::Label, 70, 72, 259, 78,
                "ｱﾌﾟﾘｹｰｼｮﾝの説明：ﾃｲｴﾝ（庭園工房）のビジュアルノベル「ヴェルモラ庭園」です。"
                "遊んでくださる皆さま、ありがとうございます。ご感想やお問い合わせはサポートページへ"
                "どうぞ。\r\nhttps://teien.example/");
    placeHidden(Label1, "frmAbout.Label1", K::Label, 72, 152, 65, 17, "製作：ﾃｲｴﾝ");
    placeHidden(Label2, "frmAbout.Label2", K::Label, 136, 152, 121, 17, "シナリオ：葉月・灯");
    placeHidden(Label3, "frmAbout.Label3", K::Label, 264, 152, 105, 17, "声優：月野あかり");
    // The etched rule: a grey line with a white one just below it.
    placeHidden(Line1, "frmAbout.Line1", K::Shape, 8, 176, 366, 1);
    Line1.foreColor = 0x808080;
    placeHidden(Line2, "frmAbout.Line2", K::Shape, 8, 177, 366, 1);
    Line2.foreColor = 0xFFFFFF;
    placeHidden(
        lblDisclaimer, "frmAbout.lblDisclaimer", K::Label, 17, 192, 258, 79,
        "警告: このソフトウェアのデータを許可なく転用・再配布することを禁じます。"
        "本ソフトウェアの使用によって生じたいかなる損害についても、製作者は責任を負いません。"
        "\r\nサポート：https://teien.example/");
    placeHidden(cmdOK, "frmAbout.cmdOK", K::Image, 283, 216, 92, 23, "OK");
}

// Made on each call from this object's own members, so a copied AboutForm lists its own controls.
// The pointers last only as long as the object.
std::vector<Control*> AboutForm::controls() {
    return {&form,   &picIcon, &lblTitle, &lblVersion, &lblDescription, &Label1,
            &Label2, &Label3,  &Line1,    &Line2,      &lblDisclaimer,  &cmdOK};
}

// The whole name must match: "frmAbout.cmdOK" is found, "cmdOK" is not. The dialog itself answers
// to "frmAbout". Callers must expect null.
Control* AboutForm::control(const std::string& name) {
    for (Control* c : controls())
        if (c->name == name) return c;
    return nullptr;
}

} // namespace teien
