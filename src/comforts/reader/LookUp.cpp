// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/reader/LookUp.h"

#include "comforts/reader/Context.h"
#include "game/Form.h"
#include "library/UserFolders.h"
#include "platform/LabelLayout.h"
#include "platform/Render.h"
#include "platform/TextWrap.h"

#include <QFontMetrics>
#include <algorithm>

namespace teien::comforts {

namespace {
// Splits the text now drawn into dictionary words, lets one be chosen by key or pointer, and lays
// out a panel beside it. Both enter and rest fill words_ through readWords and pass an index to
// show, which starts at the first sense and has layOutPanel place the four controls; paint only
// stacks them over the rest. at_ holds the chosen index, and stepping_ marks that keys move it.
// Keys, layout and painting go through shown, which closes the look-up once the labels differ from
// those remembered in drawn_.
constexpr int kPanelWidth = 330;
constexpr int kPanelPad = 6;
constexpr int kGap = 4;
constexpr int kMeaningRows = 7;
constexpr std::uint32_t kPanelBack = 0x1C1C28;
constexpr std::uint32_t kHeadColour = 0xFFE680;
constexpr std::uint32_t kMeaningColour = 0xFFFFFF;
constexpr std::uint32_t kUnderline = 0xFFD800;
constexpr const char* kMeaningFont = "DejaVu Sans";

// Flattens the entries into one list, so that sense_ can be a single index across them: entries
// with 2 and 3 senses give indexes 0 to 4, and index 2 carries the second headword.
std::vector<std::string> sensesOf(const learner::Match& m) {
    std::vector<std::string> out;
    for (std::size_t e = 0; e < m.entries.size(); ++e) {
        const learner::Entry& entry = m.entries[e];
        for (std::size_t s = 0; s < entry.senses.size(); ++s) {
            // A second entry's senses are told apart by its own headword.
            std::string prefix;
            if (e > 0 && s == 0)
                prefix = "〔" + entry.headword +
                         (entry.reading.empty() ? "" : "【" + entry.reading + "】") + "〕 ";
            out.push_back(prefix + entry.senses[s]);
        }
    }
    return out;
}

// Turns a UTF-8 byte offset into an index in a QString, which counts UTF-16 units: 3 bytes into
// "日本" is index 1. The offset must fall between characters; one past the end counts as the end.
int qIndex(const std::string& utf8, std::size_t bytes) {
    return int(QString::fromUtf8(utf8.data(), qsizetype(std::min(bytes, utf8.size()))).size());
}
} // namespace

LookUp::LookUp(Context& c) : c_(c) {
    place(underline_, "lookupUnderline", ControlKind::Label, 0, 0, 0, 2);
    underline_.opaque = true;
    underline_.backColor = kUnderline;
    underline_.caption.clear();
    place(panel_, "lookupPanel", ControlKind::Label, 0, 0, kPanelWidth, 0);
    panel_.opaque = true;
    panel_.backColor = kPanelBack;
    place(head_, "lookupHead", ControlKind::Label, 0, 0, kPanelWidth - 2 * kPanelPad, 0);
    head_.foreColor = kHeadColour;
    head_.font.pixelSize = 18;
    head_.fitLines = true;
    place(meanings_, "lookupMeanings", ControlKind::Label, 0, 0, kPanelWidth - 2 * kPanelPad, 0);
    meanings_.foreColor = kMeaningColour;
    // layOutPanel measures the meanings with this same family and pixel size; a font set only here
    // would give the wrong height.
    meanings_.font = {13, kMeaningFont};
    meanings_.wrapWords = true;
    meanings_.fitLines = true;
}

LookUp::~LookUp() = default;

learner::Lookup& LookUp::engine() {
    if (!engine_) {
        // Places are read only when the engine is first made, so setPlaces has to come before the
        // first word is looked up.
        if (places_.cacheFolder.empty()) places_.cacheFolder = library::cacheDir();
        engine_ = learner::makeLookup(places_);
    }
    return *engine_;
}

// Also replaces drawn_, the record that stale compares against, even when the caller drops the
// words returned.
std::vector<LookUp::Word> LookUp::readWords() {
    std::vector<Word> out;
    drawn_.clear();
    for (const Control* label : readLabels()) {
        drawn_.emplace_back(label, label->caption);
        // The laid-out text is split, not the raw caption, because indexAt and clientSpan work on
        // positions in that layout.
        const LabelLayout layout = layOutLabel(*label);
        const std::string text = layout.text.toStdString();
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string line = text.substr(start, end - start);
            // The matches give bytes within the line, while from and to count characters of the
            // whole text. In "ab\n日本語" the second line starts at 3, so a match on bytes 3 to 9
            // becomes 4 to 6.
            const int lineFrom = qIndex(text, start);
            for (learner::Match& m : engine().words(line)) {
                const int from = lineFrom + qIndex(line, m.begin);
                const int to = lineFrom + qIndex(line, m.end);
                out.push_back({label, line, from, to, std::move(m)});
            }
            start = end + 1;
        }
    }
    return out;
}

std::vector<const Control*> LookUp::readLabels() {
    std::vector<const Control*> labels;
    Form& w = c_.w;
    // A translation drawn is not looked up: T, or L, shows the original.
    if (!c_.language.drawsOriginal()) return labels;
    if (c_.backlog.isOpen())
        labels.push_back(&c_.backlog.page());
    else if (c_.choiceShown())
        for (const Control& caption : w.lblSel)
            if (caption.visible) labels.push_back(&caption);
    // The page is read only if neither the backlog nor a visible choice caption gave a label. The
    // readings may draw another control in place of Label1, so the one really drawn is taken.
    if (labels.empty() && c_.inStory() && w.Label1.visible && !c_.overlay.hidden())
        labels.push_back(c_.readings.drawn(&w.Label1));
    return labels;
}

// Compares which labels are read and their captions; a label that only moved does not count as a
// change.
bool LookUp::stale() {
    const std::vector<const Control*> labels = readLabels();
    if (labels.size() != drawn_.size()) return true;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i] != drawn_[i].first || labels[i]->caption != drawn_[i].second) return true;
    return false;
}

void LookUp::enter() {
    if (c_.busy()) return;
    c_.modes.stopModes();
    // Must come before readWords, since readLabels gives nothing while a translation is drawn. It
    // is undone if no word is found.
    c_.language.lookOriginal(true);
    words_ = readWords();
    if (words_.empty()) {
        c_.language.lookOriginal(false);
        if (const std::string& why = engine().failure(); !why.empty()) c_.notice(why);
        return;
    }
    stepping_ = true;
    show(0);
}

// The words stay in words_, but with at_ empty nothing reaches them. When nothing is open this
// returns at once and leaves the language alone.
void LookUp::leave() {
    if (!at_ && !stepping_) return;
    stepping_ = false;
    at_.reset();
    c_.language.lookOriginal(false);
}

bool LookUp::key(const std::string& key) {
    // Asking shown first closes a look-up whose text has changed, and the key then goes on to its
    // usual work.
    if (!shown()) return false;
    if (key == "K") {
        keepCard();
        return true;
    }
    if (key == "Escape") {
        leave();
        return true;
    }
    if (!stepping_) return false;
    const std::size_t at = *at_;
    if (key == "Left") {
        // At either end the word stays, but the key still counts as taken.
        if (at > 0) show(at - 1);
    } else if (key == "Right") {
        if (at + 1 < words_.size()) show(at + 1);
    } else if (key == "Up" || key == "Down") {
        const int count = int(sensesOf(words_[at].match).size());
        // With three senses, Down on index 2 stays at 2; with none, the range is 0 to 0.
        sense_ = std::clamp(sense_ + (key == "Up" ? -1 : 1), 0, std::max(0, count - 1));
        layOutPanel();
    } else if (key == "L") {
        leave();
    } else {
        // Any other key leaves the look-up and does its own work.
        leave();
        return false;
    }
    return true;
}

void LookUp::rest(int x, int y) {
    if (c_.busy() || !c_.settings.lookupPointer) return;
    // Resting on the panel keeps it.
    if (at_ && panel_.contains(x, y)) return;
    std::vector<Word> words = readWords();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const LabelLayout l = layOutLabel(*words[i].label);
        const int index = l.indexAt(*words[i].label, x, y);
        // to is exclusive: a word from 4 to 6 covers characters 4 and 5.
        if (index < words[i].from || index >= words[i].to) continue;
        // show reads words_, so the new words go in first. They are moved from here, so the loop
        // must not go on.
        words_ = std::move(words);
        show(i);
        return;
    }
    // While stepping, a pointer resting on no word leaves the chosen one open.
    if (at_ && !stepping_) leave();
}

void LookUp::show(std::size_t index) {
    at_ = index;
    sense_ = 0;
    const Word& w = words_[index];
    const std::string word = w.line.substr(w.match.begin, w.match.end - w.match.begin);
    c_.w.trace("lookup " + word);
    layOutPanel();
    if (const auto s = c_.outputs.readAloud() ? shown() : std::nullopt) {
        std::string said = s->lemma + "、" + s->reading;
        if (!s->senses.empty()) said += "。" + s->senses.front();
        c_.outputs.speak(said);
    }
}

// Not a plain query: it may close the look-up, so callers must test the result before using at_.
std::optional<LookupShown> LookUp::shown() {
    if (!at_ || *at_ >= words_.size()) return std::nullopt;
    // The page moved on, or the backlog shut: the look-up ends with what it read.
    if (stale()) {
        leave();
        return std::nullopt;
    }
    const Word& w = words_[*at_];
    LookupShown s;
    s.word = w.line.substr(w.match.begin, w.match.end - w.match.begin);
    s.lemma = w.match.lemma;
    s.reading = w.match.reading;
    s.sentence = w.line;
    s.senses = sensesOf(w.match);
    s.sense = sense_;
    return s;
}

void LookUp::layOutPanel() {
    const auto s = shown();
    if (!s) return;
    const Word& w = words_[*at_];
    const LabelLayout layout = layOutLabel(*w.label);
    const QRect word = layout.clientSpan(*w.label, w.from, w.to);
    underline_.left = word.left();
    underline_.top = word.bottom() + 1;
    underline_.width = std::max(word.width(), 4);

    // For 食べた with the lemma 食べる and the reading たべる, the head becomes "食べた → 食べる【たべる】".
    head_.caption = s->lemma;
    if (!s->reading.empty() && s->reading != s->lemma) head_.caption += "【" + s->reading + "】";
    if (s->word != s->lemma) head_.caption = s->word + " → " + head_.caption;
    head_.height = 26;

    std::string meanings;
    if (s->senses.empty()) meanings = "(no entry)";
    // The senses from the one stepped to, the one before it kept in sight.
    const int first = std::max(0, s->sense - 1);
    // With sense at 3 the list starts at index 2, numbered 3, and the mark stands on number 4.
    for (int i = first; i < int(s->senses.size()); ++i) {
        if (!meanings.empty()) meanings += '\n';
        meanings += (i == s->sense ? "▶ " : "   ") + std::to_string(i + 1) + ". " +
                    s->senses[std::size_t(i)];
    }
    meanings_.caption = meanings;
    QFont font(QString::fromUtf8(kMeaningFont));
    font.setPixelSize(meanings_.font.pixelSize);
    const QFontMetrics fm(font);
    const int rows = int(
        WrapLines(QString::fromStdString(meanings), fm, kPanelWidth - 2 * kPanelPad, true).size());
    // Wrapped at the label's own width, 330 - 12 = 318, and cut to seven rows; stepping through
    // the senses brings later ones into view.
    meanings_.height = std::min(rows, kMeaningRows) * fm.height();

    // A head of 26 and meanings of 45 give 26 + 45 + 12 = 83.
    const int height = head_.height + meanings_.height + 2 * kPanelPad;
    // Below a word in the upper half, above one in the lower: the rest of its text stays seen.
    int top = word.bottom() + kGap + 2;
    if (top + height > kClientHeight || word.center().y() > kClientHeight / 2) {
        top = word.top() - kGap - height;
        // Above the text window it stays within the picture, drawn whole over it.
        const Control& picture = c_.w.Picture1;
        const int pictureBottom = picture.innerTop() + picture.height - 2 * picture.border;
        if (picture.visible && word.top() >= pictureBottom)
            top = std::min(top, pictureBottom - height);
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    top = std::clamp(top, 0, std::max(0, kClientHeight - height));
    const int left = std::clamp(word.left() - kPanelPad, 0, kClientWidth - kPanelWidth);
    panel_.left = left;
    panel_.top = top;
    panel_.height = height;
    head_.left = meanings_.left = left + kPanelPad;
    head_.top = top + kPanelPad;
    meanings_.top = head_.top + head_.height;
    // Over the picture area, they are its children, or they would be drawn beneath it.
    for (Control* c : {&underline_, &panel_, &head_, &meanings_}) {
        c->parent = nullptr;
        const Control& picture = c_.w.Picture1;
        if (picture.visible && picture.contains(c->left, c->top) &&
            picture.contains(c->left + c->width - 1, c->top + c->height - 1)) {
            c->parent = &c_.w.Picture1;
            c->left -= picture.innerLeft();
            c->top -= picture.innerTop();
        }
    }
}

void LookUp::paint(std::vector<Control*>& out, int top) {
    if (!shown()) return;
    // The underline lies lowest, then the panel; head and meanings share a level above its
    // background. The list gets pointers to the members themselves, by which keepCard finds and
    // removes them.
    underline_.zOrder = top + 1;
    panel_.zOrder = top + 2;
    head_.zOrder = meanings_.zOrder = top + 3;
    out.push_back(&underline_);
    out.push_back(&panel_);
    out.push_back(&head_);
    out.push_back(&meanings_);
}

} // namespace teien::comforts
