// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look-up reads the dictionaries the portable build carries beside its program, else the
// system's.
#include "learner/Places.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace teien;

// Each case lays out a bundle under a new top folder and asks for the places from its bin folder,
// so the dictionaries are looked for in share beside bin.
TEST(LookupPlaces, TheBundlesDictionariesWhenTheyAreBesideTheProgram) {
    struct Case {
        const char* name;
        std::vector<std::string> files; // below the bundle's top
        // Whether each dictionary should be found; one may be there without the other.
        bool edict, mecab;
    };
    // The last case writes a file below edict, which makes edict itself a folder: the path exists,
    // yet is not taken for the dictionary.
    const Case cases[] = {
        {"both", {"share/edict/edict", "share/mecab/ipadic-utf8/dicrc"}, true, true},
        {"none", {}, false, false},
        {"edict only", {"share/edict/edict"}, true, false},
        {"a dictionary folder without its dicrc",
         {"share/mecab/ipadic-utf8/sys.dic"},
         false,
         false},
        {"edict a folder", {"share/edict/edict/x"}, false, false},
    };
    for (const Case& c : cases) {
        test::TempGame top;
        fs::create_directories(top / "bin");
        for (const std::string& f : c.files)
            top.write(f, "x");
        // The same folder without and with a final slash. parent_path of "top/bin/" is "top/bin",
        // not "top", so both spellings are tried.
        for (const fs::path& program : {top / "bin", top.dir() / "bin/"}) {
            const learner::LookupPlaces places = learner::defaultLookupPlaces(program);
            // A dictionary the bundle lacks leaves an empty path, not the system's path. For MeCab
            // the answer is the folder, though dicrc is what decides.
            EXPECT_EQ(places.edict, c.edict ? top / "share/edict/edict" : fs::path()) << c.name;
            EXPECT_EQ(places.mecabDic, c.mecab ? top / "share/mecab/ipadic-utf8" : fs::path())
                << c.name;
            EXPECT_EQ(places.cacheFolder, fs::path()) << c.name;
        }
    }
}
