// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line as Qt's parser wants it, without losing the bytes of an argument that is not
// valid UTF-8 (a folder copied from a Windows disk keeps its CP932 name).
#include <QStringList>
#include <string>
#include <vector>

namespace teien {

class Arguments {
  public:
    Arguments(int argc, char** argv);
    // For QCommandLineParser: an argument (or the value after "--option=") that is not valid
    // UTF-8 stands as a private-use placeholder.
    const QStringList& list() const { return list_; }
    // The bytes a parsed value came from.
    std::string bytes(const QString& value) const;

  private:
    QString keep(const std::string& raw);
    QStringList list_;
    std::vector<std::string> raw_;
};

} // namespace teien
