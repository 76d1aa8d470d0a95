// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game view as screen readers see it. It is a pane named by the page on screen (or the
// backlog page), described by the comfort modes that are on; at a choice, each caption is a list
// item under it, the comforts' focus its focus. A new page is announced as a change of the
// pane's name: Orca reads the name of the object with the focus when it changes, and Qt 6.4 has
// no announcement event.
#include "comforts/Readout.h"

#include <QAccessible>
#include <functional>
#include <vector>

class QWidget;

namespace teien {

// Lets the widgets given a readout source show it; SetReadoutSource calls it too.
void InstallAccessibleView();
// view's text, choices and modes come from source from now on, while view lives. Best before
// view is shown: a screen reader that saw the plain view before sees it replaced.
void SetReadoutSource(QWidget* view, std::function<comforts::Readout()> source);
// Tells screen readers what changed on view between two readouts; source already gives now.
// Nothing is made or sent while no screen reader listens.
void NotifyReadout(QWidget* view, const comforts::Readout& before, const comforts::Readout& now);

// What NotifyReadout sends, in order: an event on the view (item -1) or on a caption's item.
struct ReadoutEvent {
    QAccessible::Event type;
    int item;
    bool operator==(const ReadoutEvent&) const = default;
};
std::vector<ReadoutEvent> ReadoutEvents(const comforts::Readout& before,
                                        const comforts::Readout& now, bool viewHasFocus);

} // namespace teien
