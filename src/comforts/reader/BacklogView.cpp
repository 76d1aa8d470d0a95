// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/reader/BacklogView.h"

#include "comforts/PlainText.h"
#include "comforts/reader/Context.h"
#include "game/Form.h"

namespace teien::comforts {

namespace {
// Shows the backlog over the story and keeps speech in step with it. open, forward and close move
// the Backlog and then call moved, which speaks and feeds the page now shown, or stops speaking
// once it is shut. paint fills the view's own controls from that same page, and click turns a
// position into a jump back or a voice.
constexpr std::uint32_t kBacklogColour = 0x9FC8FF; // apart from the story's red
constexpr std::uint32_t kMarkColour = 0xC0C0C0;
} // namespace

BacklogView::BacklogView(Context& c) : c_(c) {
    Form& w = c_.w;
    // A copy, so the page takes Label1's place and font while its colour and caption can change
    // without touching the story's text.
    text_ = w.Label1;
    text_.name = "backlog";
    text_.foreColor = kBacklogColour;
    // Wide enough for "200/200", the most the backlog holds, on one line.
    place(mark_, "backlogMark", ControlKind::Label, 543, 574, 110, 26);
    mark_.foreColor = kMarkColour;
    mark_.font = w.Label1.font;
    // A click on it goes back to the page the backlog shows.
    place(backMark_, "backMark", ControlKind::Label, 463, 574, 70, 26);
    backMark_.foreColor = kMarkColour;
    backMark_.font = w.Label1.font;
    backMark_.caption = "戻る";
}

void BacklogView::open() {
    if (!c_.inStory()) return;
    if (backlog_.isOpen())
        backlog_.back();
    else
        backlog_.open(c_.choiceShown());
    // This runs whether or not the page changed, so a repeated press reads the page again.
    moved();
}

void BacklogView::forward() {
    backlog_.forward();
    moved();
}

void BacklogView::close() {
    backlog_.close();
    moved();
}

void BacklogView::toggle() {
    if (backlog_.isOpen())
        close();
    else
        open();
}

void BacklogView::moved() {
    if (backlog_.isOpen()) {
        const std::string& text = c_.language.backlogText();
        c_.outputs.speak(PlainText(text));
        c_.outputs.feed("backlog", PlainText(text), backlog_.shown().offset);
    } else {
        c_.outputs.stopSpeaking();
    }
}

void BacklogView::replayVoice() {
    const std::string& voice = backlog_.shown().voice;
    if (voice.empty()) return;
    // Traced before the lookup, so a voice whose file is not found still leaves a trace.
    c_.w.trace("backlog voice " + displayPath(voice));
    const auto file = c_.w.folder.find(voice);
    if (file.empty()) return;
    c_.story.replayingVoice();
    c_.w.media.wave().play(file, false);
}

void BacklogView::click(int x, int y) {
    if (backMark_.contains(x, y))
        c_.going.backTo(backlog_.shown().number);
    else
        replayVoice();
}

void BacklogView::paint(std::vector<Control*>& out, int top) {
    text_.caption = backlog_.shown().text;
    text_.visible = true;
    text_.zOrder = top + 1;
    // The language part may give a control of its own to draw instead; null means text_ is drawn,
    // so text_ is made ready first.
    Control* drawn = c_.language.drawnBacklog(text_);
    mark_.caption = std::to_string(backlog_.position()) + "/" + std::to_string(backlog_.size());
    mark_.zOrder = top + 2;
    out.push_back(drawn ? drawn : &text_);
    out.push_back(&mark_);
    backMark_.zOrder = top + 2;
    out.push_back(&backMark_);
}

// Only the caption is renewed; visibility and zOrder stay as the last paint left them.
const Control& BacklogView::page() {
    text_.caption = backlog_.shown().text;
    return text_;
}

} // namespace teien::comforts
