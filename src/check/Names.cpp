// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The names on disk as other tools left them.
#include "check/Context.h"
#include "platform/Sjis.h"

#include <QString>
#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace teien::check {

namespace {

const std::string kAdvice = ": import the original archive with teien --import)";

bool isUtf8(const std::string& bytes) {
    return QString::fromUtf8(bytes).toUtf8().toStdString() == bytes;
}

// A name on disk as the game would read it: UTF-8, or else CP932 bytes.
std::string decoded(const std::string& name) {
    return isUtf8(name) ? name : sjis::toUtf8(name);
}

// A disk path below the game folder as messages show it: "Data\題名.jpg".
std::string shownOnDisk(const fs::path& rel, bool raw = false) {
    std::string out;
    for (const fs::path& part : rel) {
        if (!out.empty()) out += '\\';
        const std::string name = part.string();
        out += raw || !sjis::isValid(name) ? mangling::shownBytes(name) : decoded(name);
    }
    return out;
}

// Whether a name holds a backslash byte that is not the second byte of a CP932 character. A name
// that reads as CP932 only through user-defined characters is taken for bytes of another kind.
bool holdsBackslash(const std::string& name) {
    if (name.find('\\') == std::string::npos) return false;
    if (isUtf8(name) || !sjis::isValid(name)) return true;
    const QString text = QString::fromStdString(sjis::toUtf8(name));
    if (std::any_of(text.begin(), text.end(),
                    [](QChar c) { return c.category() == QChar::Other_PrivateUse; }))
        return true;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (sjis::isLeadByte(static_cast<unsigned char>(name[i])))
            ++i;
        else if (name[i] == '\\')
            return true;
    }
    return false;
}

std::string key(const std::string& utf8) {
    return QString::fromUtf8(utf8).toCaseFolded().toStdString();
}

void mangledNames(Context& cx, std::set<fs::path>& reported) {
    // The game's names by the file they lead to, in the order first asked.
    std::map<fs::path, std::vector<const std::pair<std::string, Lookup>*>> byFile;
    for (const auto& f : cx.found) {
        auto& names = byFile[f.second.path];
        const std::string shown = key(Shown(f.first));
        if (std::none_of(names.begin(), names.end(),
                         [&](const auto* n) { return key(Shown(n->first)) == shown; }))
            names.push_back(&f);
    }
    for (const auto& [gamePath, lookup] : cx.found) {
        if (lookup.mangled.empty() || !reported.insert(lookup.path).second) continue;
        const std::string advice =
            std::string(" (names mangled by ") + mangling::toolOf(lookup.mangled[0].kind) + kAdvice;
        const auto& names = byFile[lookup.path];
        const auto& [first, firstLookup] = *names[0];
        if (!firstLookup.mangled.empty()) {
            std::string stored;
            for (const MangledName& m : firstLookup.mangled) {
                if (!stored.empty()) stored += "; ";
                stored += "stored as \"" + mangling::shownBytes(m.stored) + "\", read as " +
                          sjis::toUtf8(m.component);
            }
            cx.warning(Shown(first), 0, stored + advice);
        }
        // A lossy mangling leaves one file for names the game tells apart.
        for (std::size_t i = 1; i < names.size(); ++i)
            cx.warning(Shown(names[i]->first), 0,
                       "ambiguous: the name mangles like " + Shown(first) +
                           " and reads the same file" + advice);
    }
}

void namesOnDisk(Context& cx, const std::set<fs::path>& reported) {
    const fs::path& root = cx.folder.root();
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(root);
        const std::string name = it->path().filename().string();
        if (holdsBackslash(name) && !reported.count(it->path()))
            cx.warning(shownOnDisk(rel, true), 0,
                       "the name holds a backslash, which the game reads between folders "
                       "(names mangled by an unzip tool" +
                           kAdvice);
        if (std::error_code e; !it->is_directory(e)) files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    // Files the game reaches by one name, under folders that differ in case too.
    std::map<std::string, std::vector<fs::path>> byName;
    for (const fs::path& f : files) {
        std::string path;
        for (const fs::path& part : f)
            path += decoded(part.string()) + '\\';
        byName[key(path)].push_back(f);
    }
    for (const auto& [name, same] : byName)
        for (std::size_t i = 1; i < same.size(); ++i) {
            const bool sameText = shownOnDisk(same[0]) == shownOnDisk(same[i]);
            cx.warning(shownOnDisk(same[0]), 0,
                       "\"" + shownOnDisk(same[i], sameText) + "\" is the same name in another " +
                           (sameText ? "encoding" : "case") + ": the game opens only one of them");
        }
}

} // namespace

void CheckNames(Context& cx) {
    std::set<fs::path> reported;
    mangledNames(cx, reported);
    namesOnDisk(cx, reported);
}

} // namespace teien::check
