// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up timestamps for measuring: with TEIEN_TIMELINE set to the launcher's wall clock in
// nanoseconds (`TEIEN_TIMELINE=$(date +%s%N) teien ...`), each mark prints the milliseconds
// since then to stderr. Unset, a mark costs one branch.
namespace teien {

void TimelineMark(const char* what);

} // namespace teien
