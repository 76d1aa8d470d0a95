// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// K: the word shown kept as a flash card, in the game's card file and, through the host, in a
// flash-card program that answers.
#include "comforts/reader/Context.h"
#include "comforts/reader/LookUp.h"
#include "game/Design.h"
#include "game/Form.h"
#include "learner/Cards.h"
#include "platform/Render.h"

#include <algorithm>

namespace teien::comforts {

void LookUp::keepCard() {
    const auto s = shown();
    if (!s) return;
    const Word& w = words_[*at_];
    learner::Card card;
    card.sentence = w.line;
    card.word = s->word;
    card.at = w.match.begin;
    card.lemma = s->lemma;
    card.reading = s->reading;
    card.meanings = s->senses;
    card.title = kWindowCaption;
    const std::string& key = c_.going.gameKey();
    card.place = (key.empty() ? std::string("scenario") : key) + " @" +
                 std::to_string(c_.story.pageOffset());
    // The scene as the player sees it, without the panel over it.
    std::vector<Control*> scene = c_.overlay.painted();
    const Control* ours[] = {&underline_, &panel_, &head_, &meanings_};
    scene.erase(std::remove_if(scene.begin(), scene.end(),
                               [&](Control* c) {
                                   return std::find(std::begin(ours), std::end(ours), c) !=
                                          std::end(ours);
                               }),
                scene.end());
    const QImage view = renderClient(scene);
    card.picture = view.scaled(view.width() / 2, view.height() / 2, Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);

    const std::string cardKey = key.empty() ? std::string("scenario") : key;
    const learner::CardFile file(learner::CardFile::defaultFolder(), cardKey);
    const learner::CardFile::Kept kept = file.keep(card);
    switch (kept.outcome) {
    case learner::CardFile::Kept::Outcome::Kept:
        c_.w.trace("card " + kept.file.string());
        c_.notice(Translated("Card kept: ") + s->lemma);
        c_.host.cardKept(kept.note);
        break;
    case learner::CardFile::Kept::Outcome::AlreadyKept:
        c_.notice(Translated("This card is kept already: ") + s->lemma);
        break;
    case learner::CardFile::Kept::Outcome::Refused:
        c_.notice(kept.why);
        break;
    }
}

} // namespace teien::comforts
