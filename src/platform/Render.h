// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints the control model as the old window showed it: one picture of the client area that
// the window, screenshots and tests all share.
#include "platform/Control.h"

#include <QImage>
#include <vector>

namespace teien {

constexpr int kClientWidth = 662;
constexpr int kClientHeight = 601;

QImage renderClient(const std::vector<Control*>& controls);

// The family the design names, mapped to the font that stands in for it.
const char* designFontFamily();

} // namespace teien
