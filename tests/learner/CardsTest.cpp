// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The cards a learner keeps: a file Anki imports as it is, each card once, the picture beside it,
// and no file of another kind or shape harmed.
#include "learner/Cards.h"
#include "learner/CardSink.h"
#include "support/Files.h"
#include "support/Harness.h"
#include "support/Hostile.h"
#include "support/ScopedEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace teien;
using learner::Card;
using learner::CardFile;
using Outcome = CardFile::Kept::Outcome;

namespace {

// Six characters that begin the names of the card file and the pictures; the picture test counts
// on this length.
const std::string kKey = "3f2a9c";

// A card with neither a picture nor a set position. The lemma follows the word, but reading and
// meanings stay those of the cat, which is enough for tests that only need a second, different
// card.
Card cat(const std::string& word = "猫", const std::string& sentence = "庭に猫がいる。") {
    Card c;
    c.sentence = sentence;
    c.word = word;
    c.lemma = word;
    c.reading = "ねこ";
    c.meanings = {"(n) cat", "(n) shamisen"};
    c.title = "ヴェルモラ庭園";
    c.place = "SCENARIO.TXT 120";
    return c;
}

// One flat colour, so another colour means other picture bytes. Format_RGB32 is the format a
// picture read back from disk is converted to before it is compared.
QImage picture(QRgb colour) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A newline ends a line rather than starting another: "a\nb\n" gives "a" and "b", while the blank
// line in "a\n\nb" is kept as an empty string.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        // Without a last newline, end is npos and the length is huge; substr cuts it down to what
        // is left.
        out.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// n tabs give n + 1 fields, empty ones included: "a\t\tb" has three. So a card without a picture
// still has all its columns.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

} // namespace

TEST(Cards, TheFileStartsWithAnkisHeaderAndHoldsACardALine) {
    test::TempGame home;
    const CardFile cards(home / "cards", kKey);
    // The cards folder does not exist yet; keep() makes it along with the file.
    const auto kept = cards.keep(cat());
    ASSERT_EQ(kept.outcome, Outcome::Kept) << kept.why;
    EXPECT_EQ(kept.file, home / "cards" / (kKey + ".tsv"));
    const auto all = lines(test::readFile(kept.file));
    // Three header lines and one card.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], "#separator:tab");
    EXPECT_EQ(all[1], "#html:true");
    EXPECT_EQ(all[2], "#columns:Front\tBack\tSentence\tWord\tLemma\tReading\tMeanings\tPicture\t"
                      "Title\tPlace");
    // Back repeats word, reading, meanings and source in one block, while the later columns hold
    // them singly. Without a picture its column is empty but present.
    EXPECT_EQ(
        fields(all[3]),
        (std::vector<std::string>{
            "庭に<b>猫</b>がいる。",
            "<div><b>猫</b> 【ねこ】</div><ol><li>(n) cat</li><li>(n) shamisen</li></ol>"
            "<div><small>ヴェルモラ庭園 · SCENARIO.TXT 120</small></div>",
            "庭に猫がいる。", "猫", "猫", "ねこ", "<ol><li>(n) cat</li><li>(n) shamisen</li></ol>",
            "", "ヴェルモラ庭園", "SCENARIO.TXT 120"}));
    // A second card goes below, under the same header.
    ASSERT_EQ(cards.keep(cat("庭")).outcome, Outcome::Kept);
    EXPECT_EQ(lines(test::readFile(kept.file)).size(), 5u);
    // header() ends in a newline, so a card line can follow it directly.
    EXPECT_EQ(CardFile::header(), all[0] + "\n" + all[1] + "\n" + all[2] + "\n");
}

TEST(Cards, FieldsAreEscapedAndStayOnTheirLine) {
    // The tab becomes a space because tabs part the columns. "\r\n" counts as one break, while a
    // lone "\r" or "\n" is one each. The string with a NUL needs its length, 4, or it would end
    // early. Text that already looks escaped is escaped again, since the input is taken as plain
    // text.
    const std::pair<std::string, std::string> cases[] = {
        {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;"}, {"x\ty", "x y"},
        {"a\r\nb\nc\rd", "a<br>b<br>c<br>d"},       {std::string("\x01z\x7f\0", 4), "z"},
        {"庭園 &amp;", "庭園 &amp;amp;"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(learner::fieldText(in), out) << in;

    // Whatever the card holds, its line keeps every column.
    Card c = cat("<i>猫</i>", "\t<i>猫</i>\n\r");
    // Each of these would break the line if written raw: the tab would add a column, and the
    // newline in a meaning would start another line.
    c.lemma = "a\tb";
    c.meanings = {"x\ny", "<script>"};
    c.place = "\t";
    const std::string line = CardFile::line(c, learner::makeNote(c, kKey));
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find("<i>"), std::string::npos);
    EXPECT_EQ(line.find("<script>"), std::string::npos);
    EXPECT_EQ(fields(line).size(), 10u);
    // The word is marked although it holds markup itself: its own tags are escaped, those around
    // it are not. The tab at the front turns into a space, and "\n\r", not being the pair "\r\n",
    // gives two breaks.
    EXPECT_EQ(fields(line)[0], " <b>&lt;i&gt;猫&lt;/i&gt;</b><br><br>");
}

TEST(Cards, TheWordIsMarkedWhereThePageHasIt) {
    struct Case {
        std::string word;
        // Counted in bytes of UTF-8, not in characters.
        std::size_t at;
        std::string front;
    };
    // Each character takes three bytes: the first 猫 is at 0, が at 3 and the second 猫 at 6.
    const std::string sentence = "猫が猫を見た";
    const Case cases[] = {
        {"猫", 6, "猫が<b>猫</b>を見た"}, {"猫", std::string::npos, "<b>猫</b>が猫を見た"},
        {"猫", 3, "<b>猫</b>が猫を見た"}, // not the word there: the first one
        {"犬", 0, "猫が猫を見た"},        {"", 0, "猫が猫を見た"},
    };
    // A given position counts only if the word stands there; otherwise the first occurrence is
    // marked. A word that the sentence lacks, or an empty one, leaves the front unmarked.
    for (const Case& c : cases) {
        Card card = cat(c.word, sentence);
        card.at = c.at;
        EXPECT_EQ(learner::makeNote(card, kKey).front, c.front) << c.word << " " << c.at;
    }
}

TEST(Cards, TheSameWordInTheSameSentenceIsKeptOnce) {
    test::TempGame home;
    const CardFile cards(home / "cards", kKey);
    ASSERT_EQ(cards.keep(cat()).outcome, Outcome::Kept);
    const std::string before = test::readFile(cards.file());
    Card again = cat();
    // Other meanings and a picture are added to show that neither makes it a new card: word and
    // sentence alone are the same as before.
    again.meanings = {"other"};
    again.picture = picture(qRgb(1, 2, 3));
    const auto kept = cards.keep(again);
    EXPECT_EQ(kept.outcome, Outcome::AlreadyKept);
    EXPECT_EQ(test::readFile(cards.file()), before);
    // No picture for it either: the file alone, beside the lock the writers take turns on.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home / "cards"))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. Sorted, the lock comes first, as "." is before the
    // digits.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"." + kKey + ".tsv.lock", kKey + ".tsv"}));
    // Another word of the sentence, or the word in another sentence, is a card of its own.
    EXPECT_EQ(cards.keep(cat("庭")).outcome, Outcome::Kept);
    EXPECT_EQ(cards.keep(cat("猫", "猫が鳴く。")).outcome, Outcome::Kept);
    // Three header lines, the first card and the two just added.
    EXPECT_EQ(lines(test::readFile(cards.file())).size(), 6u);
}

TEST(Cards, ThePictureIsWrittenBesideOnceForEachScreen) {
    test::TempGame home;
    const CardFile cards(home / "cards", kKey);
    Card c = cat();
    c.picture = picture(qRgb(200, 10, 10));
    // makeNote() works out the picture's name and bytes without writing them, so the test knows
    // beforehand what keep() should put on disk.
    const learner::Note note = learner::makeNote(c, kKey);
    ASSERT_FALSE(note.png.empty());
    EXPECT_TRUE(note.pictureName.starts_with(kKey + "-"));
    // The key, a dash, sixteen characters and ".png": 6 + 1 + 16 + 4 = 27.
    EXPECT_EQ(note.pictureName.size(), kKey.size() + 1 + 16 + 4);
    ASSERT_EQ(cards.keep(c).outcome, Outcome::Kept);
    const fs::path png = home / "cards" / note.pictureName;
    // A picture loaded from a PNG may have another pixel format, and images of different formats
    // don't compare equal.
    EXPECT_EQ(QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32),
              c.picture);
    auto last = fields(lines(test::readFile(cards.file())).back());
    // Column 7, counted from 0, is Picture.
    EXPECT_EQ(last[7], "<img src=\"" + note.pictureName + "\">");
    // The same tag also closes Back, so the picture shows on a card that uses just Front and Back.
    EXPECT_TRUE(last[1].ends_with(last[7]));

    // Another word of the same screen shares its picture.
    Card other = c;
    other.word = "庭";
    ASSERT_EQ(cards.keep(other).outcome, Outcome::Kept);
    EXPECT_EQ(fields(lines(test::readFile(cards.file())).back())[7], last[7]);

    // A file of another's under the picture's name is left alone: the picture takes another.
    Card third = c;
    third.picture = picture(qRgb(0, 0, 200));
    // The name is taken before the word is changed, which is no matter: as seen above, it doesn't
    // depend on the word.
    const std::string taken = learner::makeNote(third, kKey).pictureName;
    home.write("cards/" + taken, "not ours");
    // With the word 猫 this card would be AlreadyKept and no picture would be written, so another
    // word of the sentence is used.
    third.word = "が";
    const auto kept = cards.keep(third);
    ASSERT_EQ(kept.outcome, Outcome::Kept);
    EXPECT_EQ(home.read("cards/" + taken), "not ours");
    // "-2" goes in before the ending: the four characters of ".png" are cut off and "-2.png" put
    // in their place.
    const std::string second = taken.substr(0, taken.size() - 4) + "-2.png";
    // The note handed on to Anki is the one written.
    EXPECT_EQ(kept.note.pictureName, second);
    // Only the name gives way; the picture's bytes are unchanged.
    EXPECT_EQ(kept.note.png, learner::makeNote(third, kKey).png);
    EXPECT_EQ(fields(lines(test::readFile(cards.file())).back())[7],
              "<img src=\"" + second + "\">");
    EXPECT_FALSE(QImage(QString::fromStdString((home / "cards" / second).string())).isNull());
}

TEST(Cards, AFileNotOursIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* name;
        // Puts something in the way at the card file's path, before anything is kept.
        std::function<void(const fs::path&)> make;
        std::string why; // after the file's path
    };
    const std::string head = CardFile::header();
    const auto text = [](std::string bytes) {
        // The bytes are captured by value, because the inner function is stored in a Case and
        // called after text() has returned.
        return [bytes](const fs::path& f) {
            fs::create_directories(f.parent_path());
            std::ofstream(f, std::ios::binary) << bytes;
        };
    };
    // A valid line for another word than the one kept below, so a refusal can't be mistaken for a
    // card already there.
    const std::string card = CardFile::line(cat("庭"), learner::makeNote(cat("庭"), kKey)) + "\n";
    const Case cases[] = {
        {"link",
         [](const fs::path& f) {
             fs::create_directories(f.parent_path());
             std::ofstream(f.parent_path() / "elsewhere") << "mine\n";
             fs::create_symlink("elsewhere", f);
         },
         ": a symbolic link; no card is written through it"},
        {"dangling link",
         [](const fs::path& f) {
             fs::create_directories(f.parent_path());
             fs::create_symlink("nowhere", f);
         },
         ": a symbolic link; no card is written through it"},
        {"fifo", [](const fs::path& f) { test::makeShape(f, test::Shape::Fifo); },
         ": not a regular file"},
        {"folder", [](const fs::path& f) { test::makeShape(f, test::Shape::Folder); },
         ": not a regular file"},
        {"huge",
         [&](const fs::path& f) {
             text(head + card)(f);
             // One byte over the limit; the file grows with zeros that take no room on disk.
             fs::resize_file(f, learner::kCardFileBytes + 1); // sparse: no disk spent
         },
         ": larger than 32 MiB; import its cards into Anki and move it away to keep more"},
        {"foreign", text("word\tmeaning\n"),
         ": not a card file of Teien's (its first lines differ); the file is left as it is"},
        {"older header", text("#separator:tab\n#html:true\n#columns:Front\tBack\n"),
         ": not a card file of Teien's (its first lines differ); the file is left as it is"},
        {"line of another's", text(head + card + "front\tback\n" + card),
         ":5: not a card line of Teien's; the file is left as it is"},
        {"cut line", text(head + card + card.substr(0, 20)),
         ": its last line is cut off; the file is left as it is"},
    };
    for (const Case& c : cases) {
        test::TempGame home;
        const CardFile cards(home / "cards", kKey);
        c.make(cards.file());
        // A FIFO is not read here either.
        const fs::file_type kind = fs::symlink_status(cards.file()).type();
        const bool regular = kind == fs::file_type::regular;
        const std::string before = regular ? test::readFile(cards.file()) : "";
        CardFile::Kept kept;
        // Opening a FIFO that nobody writes to can wait forever, so keep() is run with a time
        // limit.
        EXPECT_TRUE(test::returnsInTime([&] { kept = cards.keep(cat()); }, cards.file())) << c.name;
        EXPECT_EQ(kept.outcome, Outcome::Refused) << c.name;
        EXPECT_EQ(kept.why, cards.file().string() + c.why) << c.name;
        // What stood there must still be there, not replaced by a card file.
        EXPECT_EQ(fs::symlink_status(cards.file()).type(), kind) << c.name;
        if (regular) {
            EXPECT_EQ(test::readFile(cards.file()), before) << c.name;
        }
        // Nor may the card have gone through the link into the file behind it.
        if (std::string(c.name) == "link") {
            EXPECT_EQ(test::readFile(home / "cards/elsewhere"), "mine\n");
        }
    }
    // Blank lines are no harm.
    test::TempGame home;
    const CardFile cards(home / "cards", kKey);
    // card already ends in a newline, so this leaves one blank line below the header and another
    // at the end.
    text(head + "\n" + card + "\n")(cards.file());
    EXPECT_EQ(cards.keep(cat()).outcome, Outcome::Kept);
    // The card below the blank line is still recognised, so reading doesn't stop at one.
    EXPECT_EQ(cards.keep(cat("庭")).outcome, Outcome::AlreadyKept);
}

TEST(Cards, AKeyIsOneNameAndTheFolderIsTheDataFolders) {
    test::TempGame home;
    // The key becomes part of a file name, so an empty key, one that leads to another folder, a
    // leading dot and a space are refused.
    for (const char* key : {"", "..", "../x", "a/b", ".hidden", "a b"}) {
        const CardFile cards(home / "cards", key);
        const auto kept = cards.keep(cat());
        EXPECT_EQ(kept.outcome, Outcome::Refused) << key;
        EXPECT_EQ(kept.why, "\"" + std::string(key) + "\" is not a game's key");
    }
    // The key is checked before anything is created, so not even the folder appears.
    EXPECT_FALSE(fs::exists(home / "cards"));
    test::ScopedEnv data("XDG_DATA_HOME", "/somewhere/data");
    EXPECT_EQ(CardFile::defaultFolder(), fs::path("/somewhere/data/teien/cards"));
}

TEST(Cards, TwoPlayersKeepingCardsAtOnceLoseNone) {
    test::TempGame home;
    const CardFile cards(home / "cards", kKey);
    // Both keep the same words in the same order, from the same moment: each word is written
    // once, by whichever comes first, and the header once.
    constexpr int kWords = 150;
    // A starting gate: both children wait in read() until the parent closes the writing end, so
    // neither gets ahead while the other is being forked.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(start[1]);
            char go;
            // read() returns 0 only once no process holds the writing end. That is why the child
            // has closed its own copy first; with it open, the child would wait for itself.
            if (::read(start[0], &go, 1) != 0) ::_exit(100); // the parent closes it: go
            // The exit code carries the result to the parent: 101 if a card was refused, 0 if this
            // child kept at least one, 102 if the other was first with every word. _exit leaves at
            // once, so the child runs neither the test's destructors nor GoogleTest's closing
            // work.
            int refused = 0, kept = 0;
            for (int i = 0; i < kWords; ++i) {
                // The sentence is the same each time and doesn't hold these words, which is no
                // reason for keep() to refuse them; the number alone makes each card different.
                const auto outcome = cards.keep(cat("語" + std::to_string(i))).outcome;
                refused += outcome == Outcome::Refused;
                kept += outcome == Outcome::Kept;
            }
            ::_exit(refused ? 101 : kept > 0 ? 0 : 102);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    // Closing the parent's two ends just above has let the children go.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // False if a signal ended the child, in which case there is no exit code to read.
        EXPECT_TRUE(WIFEXITED(status)) << status;
        // 102, nothing kept by this one, is no fault, only a race not run.
        EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 102) << status;
    }
    const auto all = lines(test::readFile(cards.file()));
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0] + "\n" + all[1] + "\n" + all[2] + "\n", CardFile::header());
    // A multiset keeps repeats and a set drops them. If both have 150 words, none was lost and
    // none written twice.
    std::multiset<std::string> words;
    for (std::size_t i = 3; i < all.size(); ++i) {
        const auto f = fields(all[i]);
        // A second header or two lines written into each other would not have ten columns.
        ASSERT_EQ(f.size(), 10u) << all[i];
        words.insert(f[3]);
    }
    EXPECT_EQ(words.size(), std::size_t(kWords));
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), std::size_t(kWords));
}

TEST(Cards, AnkiConnectsRequestAndItsAnswers) {
    Card c = cat();
    c.picture = picture(qRgb(9, 9, 9));
    const learner::Note note = learner::makeNote(c, kKey);
    // The last two arguments are the deck and the note type; "::" in a deck's name marks a deck
    // within a deck.
    const std::string request = learner::ankiAddNote(note, "日本語::Teien", "Basic");
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(request)).object();
    EXPECT_EQ(o["action"].toString(), "addNote");
    EXPECT_EQ(o["version"].toInt(), 6);
    const QJsonObject n = o["params"]["note"].toObject();
    EXPECT_EQ(n["deckName"].toString(), QString::fromUtf8("日本語::Teien"));
    EXPECT_EQ(n["modelName"].toString(), "Basic");
    EXPECT_EQ(n["fields"]["Front"].toString().toStdString(), note.front);
    EXPECT_EQ(n["fields"]["Back"].toString().toStdString(), note.back);
    // The default is true, so a request that leaves the option out fails here as well.
    EXPECT_FALSE(n["options"]["allowDuplicate"].toBool(true));
    const QJsonObject attached = n["picture"][0].toObject();
    // JSON can't hold raw bytes, so the picture travels as base64 and is decoded for the
    // comparison.
    EXPECT_EQ(QByteArray::fromBase64(attached["data"].toString().toLatin1()).toStdString(),
              note.png);
    EXPECT_EQ(attached["filename"].toString().toStdString(), note.pictureName);
    EXPECT_EQ(attached["fields"].toArray(), QJsonArray{"Back"});
    // Without an image the request has no "picture" entry at all, not an empty one.
    c.picture = QImage();
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(learner::ankiAddNote(
                                             learner::makeNote(c, kKey), "d", "n")))
                     .object()
                     .value("params")["note"]
                     .toObject()
                     .contains("picture"));

    // A result and no error means the note was added. An error's text is passed on, and two nulls
    // count as not added. A bare number is valid JSON but not an object, so it is treated like a
    // page of HTML or no answer.
    const std::pair<std::string, std::string> answers[] = {
        {R"({"result": 1496198395707, "error": null})", ""},
        {R"({"result": null, "error": "cannot create note because it is a duplicate"})",
         "Anki refused the card: cannot create note because it is a duplicate"},
        {R"({"result": null, "error": null})", "Anki added no note"},
        {R"(1496198395707)", "the answer is not AnkiConnect's"},
        {"<html>", "the answer is not AnkiConnect's"},
        {"", "the answer is not AnkiConnect's"},
    };
    for (const auto& [answer, why] : answers) {
        // Starts as something other than empty, so a success has to clear it.
        std::string told = "unset";
        EXPECT_EQ(learner::ankiAdded(answer, told), why.empty()) << answer;
        EXPECT_EQ(told, why) << answer;
    }
}

TEST(Cards, TheLockFileIsOursOrNoCardIsKept) {
    const test::Shape shapes[] = {test::Shape::Fifo, test::Shape::Folder};
    // Rounds 0 and 1 take their shape from the array; round 2 puts a symbolic link in the lock's
    // place.
    for (int i = 0; i < 3; ++i) {
        test::TempGame home;
        const CardFile cards(home / "cards", kKey);
        const fs::path lock = home / "cards" / ("." + kKey + ".tsv.lock");
        // No card has been kept yet, so the folder has to be made by hand for the lock's name to
        // be occupied.
        fs::create_directories(lock.parent_path());
        if (i < 2) {
            test::makeShape(lock, shapes[i]);
        } else {
            std::ofstream(home / "cards" / "elsewhere") << "mine\n";
            fs::create_symlink("elsewhere", lock);
        }
        CardFile::Kept kept;
        EXPECT_TRUE(test::returnsInTime([&] { kept = cards.keep(cat()); }, lock)) << i;
        EXPECT_EQ(kept.outcome, Outcome::Refused) << i;
        // rfind from position 0 matches only at the start: the reason must name the lock file, not
        // the card file, and its wording after that is left open.
        EXPECT_EQ(kept.why.rfind(lock.string() + ": ", 0), 0u) << kept.why;
        // Without the lock, writing doesn't even begin: there is no card file, not so much as a
        // header.
        EXPECT_FALSE(fs::exists(cards.file())) << i;
        if (i == 2) {
            EXPECT_EQ(test::readFile(home / "cards" / "elsewhere"), "mine\n");
        }
    }
}
