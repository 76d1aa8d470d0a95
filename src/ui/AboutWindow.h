// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real version dialog: a non-modal window painted from the frmAbout model.
#include <functional>

class QWidget;

namespace teien {
class Form;

// Shows, raises or closes the dialog to match the model. afterEvent runs after each event the
// dialog itself hands to the game (its button, Enter, Escape, its close box).
void SyncAboutWindow(QWidget* owner, Form& w, const std::function<void()>& afterEvent);

} // namespace teien
