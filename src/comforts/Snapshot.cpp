// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/Snapshot.h"

#include "game/Form.h"
#include "game/playback/Movie.h"
#include "game/playback/Sound.h"
#include "platform/GameFolder.h"
#include "platform/Sjis.h"

#include <QJsonArray>

namespace teien::comforts {

namespace {
// Captures the page the window shows into a plain Snapshot, puts one back into the window, and
// converts it to and from JSON. TakeSnapshot only reads the form, while RestoreSnapshot drives the
// sound and video devices first, then the pictures, and only then overwrites the state those steps
// consult. A snapshot read from JSON meets two checks: SnapshotFromJson looks at types, ranges and
// the form of paths, and FitsGame compares the result with the real window, scenario and folder.
// Picture paths are UTF-8 in memory and sound and video paths CP932, but in JSON all of them are
// UTF-8.
constexpr std::uint8_t kVisible = 1, kEnabled = 2;

// The mode flags a page keeps, by their names in the file.
struct FlagField {
    const char* name;
    Flag Snapshot::*mine;
    Flag GameState::*game;
};
// Capturing, restoring, writing and reading all loop over this table, so a flag added here takes
// part in all four. The name is the JSON key: once it is changed, files written under the old key
// are rejected as lacking the field.
constexpr FlagField kFlags[] = {
    {"TitleMode", &Snapshot::TitleMode, &GameState::TitleMode},
    {"GameMode", &Snapshot::GameMode, &GameState::GameMode},
    {"LoadMode", &Snapshot::LoadMode, &GameState::LoadMode},
    {"GalleryMode", &Snapshot::GalleryMode, &GameState::GalleryMode},
    {"SceneMode", &Snapshot::SceneMode, &GameState::SceneMode},
    {"MusicMode", &Snapshot::MusicMode, &GameState::MusicMode},
    {"AnimeMode", &Snapshot::AnimeMode, &GameState::AnimeMode},
    {"Opening", &Snapshot::Opening, &GameState::Opening},
    {"Loading", &Snapshot::Loading, &GameState::Loading},
    {"MidiOpen", &Snapshot::MidiOpen, &GameState::MidiOpen},
};

// What a control shows now: its file, unless something was drawn over it since.
bool shows(const Control& c, const std::string& utf8Path) {
    // Qt gives an altered image a new cache key, so comparing keys notices drawing without
    // comparing pixels.
    return c.picturePath == utf8Path && c.pictureKey == c.picture.cacheKey();
}

// The control ends up displaying the file shown while carrying the path named. With named "a" and
// shown "b", "b" is loaded, the path is then set to "a", and the key is zeroed so that shows() no
// longer takes the control to display "a" and the next restore loads it afresh.
void restorePicture(Form& w, Control& c, const std::string& named, const std::string& shown) {
    if (shown.empty() || shown == "design") return;
    if (!shows(c, shown)) w.loadPicture(c, sjis::fromUtf8(shown));
    c.picturePath = named;
    // It shows another file than it names, as after a transition: drawn on, for the next look.
    if (named != shown) c.pictureKey = 0;
}

// The same song in the same loop mode is left alone, so it plays on without starting over.
// Otherwise this relies on MidiOpen and the playing record describing the device as it is now, so
// it must run before RestoreSnapshot copies the saved flags.
void restoreMusic(Form& w, const Snapshot& s) {
    const Playing& now = w.playing;
    if (s.music == now.music && s.musicLoops == now.musicLoops) return;
    if (s.music.empty()) {
        if (w.st.MidiOpen == True)
            BgmStop(w);
        else if (!now.music.empty()) {
            // Music is on record although MidiOpen is not set, so the device is stopped and closed
            // by direct commands instead of through BgmStop.
            MciSend(w, "Stop MIDI1");
            MciSend(w, "Close MIDI1");
        }
        // With the record cleared, a later restore of a silent page finds nothing to change and
        // returns early.
        w.playing.music.clear();
    } else if (s.musicLoops) {
        BgmStop(w);
        BgmStart(w, s.music);
    } else {
        BgmPlayOnce(w, s.music);
    }
}

// A loop that is already running is not restarted. A sound played just once is not part of a
// snapshot, so one still playing is stopped when the page has no loop.
void restoreSound(Form& w, const Snapshot& s) {
    if (!s.loopingSound.empty()) {
        if (w.playing.loopingSound != s.loopingSound) w.sndPlaySound(&s.loopingSound, 9);
    } else if (!w.playing.loopingSound.empty() || w.media.wave().playing()) {
        SEStop(w);
    }
}

// Timer3 together with an open device marks a looping video, the same test by which TakeSnapshot
// records one. It has to run before the saved timers are put back, or it would judge by the wrong
// Timer3.
void restoreVideo(Form& w, const Snapshot& s) {
    auto& m = w.MMControl1;
    const bool open = m.mode() != MultimediaControl::kModeNotOpen;
    if (!s.video.empty()) {
        if (!(open && w.Timer3.enabled && m.fileName() == s.video)) PlayVideo(w, s.video);
    } else if (open) {
        m.setCommand("Close");
    }
}

// ---- JSON ----

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QJsonArray strings(const std::array<std::string, 2>& a) {
    return {q(a[0]), q(a[1])};
}

// Game paths are kept as UTF-8; one that could lead outside the game folder, or that would
// change the device command it is put into, is no path of the game's.
bool gamePath(const std::string& utf8) {
    if (utf8.empty() || utf8 == "design") return true;
    if (utf8.rfind(GameFolder::kRoot, 0) != 0) return false;
    // Read as unsigned, since with a signed char the UTF-8 bytes from 0x80 up would be negative
    // and count as control characters.
    for (unsigned char c : utf8)
        if (c < 0x20 || c == '"' || c == 0x7F) return false;
    return true;
}
} // namespace

// Capacities are counted instead of sizes, as that is what is allocated. The bool vector packs
// eight entries to a byte, so a capacity of 64 adds 8, and a string of capacity 30 adds 31 with
// its terminator. Shorter strings are already inside sizeof.
std::size_t Snapshot::bytes() const {
    std::size_t n = sizeof(Snapshot) + controls.capacity() + menus.capacity() / 8;
    for (const std::string* t :
         {&SelectJump[0], &SelectJump[1], &label1, &txtTell, &label2, &lblSel[0], &lblSel[1],
          &picture, &shown, &master[0], &master[1], &music, &loopingSound, &video})
        if (t->capacity() > 15) n += t->capacity() + 1; // beyond the short-string buffer
    return n;
}

// Leaves pageOffset, choiceOffset and page at their defaults, as the form is not asked for them.
Snapshot TakeSnapshot(const Form& w, bool transitionShown) {
    Snapshot s;
    const GameState& st = w.st;
    s.position = w.scenario ? w.scenario->position() : 0;
    s.SavePoint = st.SavePoint;
    s.SelectJump = st.SelectJump;
    for (const auto& [name, mine, game] : kFlags)
        s.*mine = st.*game;
    s.MidiLength = st.MidiLength;
    s.SceneNumber = st.SceneNumber;
    s.SceneIndex = st.SceneIndex;
    s.EffectFront = st.EffectFront;
    // RestoreSnapshot hands these out by index over gameTimers(), so the two orders must agree.
    s.timers = {w.Timer1.enabled, w.Timer2.enabled, w.Timer3.enabled};
    s.controls.reserve(w.controls().size());
    // The states carry no names and are matched by position on restoring. A control that is
    // visible but disabled gives 1, and one that is both visible and enabled gives 3.
    for (const Control* c : w.controls())
        s.controls.push_back(
            static_cast<std::uint8_t>((c->visible ? kVisible : 0) | (c->enabled ? kEnabled : 0)));
    for (const MenuItem* m : w.allMenuItems())
        s.menus.push_back(m->enabled);
    s.label1 = w.Label1.caption;
    // The two hold the same page text but for a moment inside the reader.
    if (w.txtTell.caption != w.Label1.caption) s.txtTell = w.txtTell.caption;
    s.label2 = w.Label2.caption;
    s.lblSel = {w.lblSel[0].caption, w.lblSel[1].caption};
    s.picture = w.Picture1.picturePath;
    // The mask keeps the index within the two Master pictures for any byte: 3 selects Master[1].
    const Control& front = w.Master[st.EffectFront & 1];
    s.shown = transitionShown ? front.picturePath : s.picture;
    s.master = {w.Master[0].picturePath, w.Master[1].picturePath};
    s.music = w.playing.music;
    s.musicLoops = w.playing.musicLoops;
    s.loopingSound = w.playing.loopingSound;
    if (w.Timer3.enabled && w.MMControl1.mode() != MultimediaControl::kModeNotOpen)
        s.video = w.MMControl1.fileName();
    return s;
}

// The scenario is checked before anything is touched, so that failure leaves the game as it was.
void RestoreSnapshot(Form& w, const Snapshot& s) {
    if (!w.scenario) throw GameError("ファイル番号が正しくありません。");
    GameState& st = w.st;
    // A transition under way ends where it is: the page is drawn whole below.
    st.EffectKind = 0;
    st.EffectStep = 0;
    // Stopped before the pictures are replaced; its saved state comes back with the other timers
    // below.
    w.enableTimer(w.Timer1, false);
    // Sound first, while the state still says what the device has open.
    restoreMusic(w, s);
    restoreSound(w, s);
    restoreVideo(w, s);
    // The Master pictures have no separate shown file, so the same path serves as both arguments.
    restorePicture(w, w.Master[0], s.master[0], s.master[0]);
    restorePicture(w, w.Master[1], s.master[1], s.master[1]);
    restorePicture(w, w.Picture1, s.picture, s.shown);

    st.SavePoint = s.SavePoint;
    st.SelectJump = s.SelectJump;
    for (const auto& [name, mine, game] : kFlags)
        st.*game = s.*mine;
    st.MidiLength = s.MidiLength;
    st.SceneNumber = s.SceneNumber;
    st.SceneIndex = s.SceneIndex;
    st.EffectFront = s.EffectFront;
    // The snapshot holds three timer states, so gameTimers() must not return more than three.
    const auto timers = w.gameTimers();
    for (std::size_t i = 0; i < timers.size(); ++i)
        w.enableTimer(*timers[i], s.timers[i]);

    // States are applied only when the counts agree. Otherwise an index could run past the end or
    // reach the wrong control, so the controls keep their present state; the menus follow the same
    // rule.
    const auto& controls = w.controls();
    if (s.controls.size() == controls.size())
        for (std::size_t i = 0; i < controls.size(); ++i) {
            controls[i]->visible = (s.controls[i] & kVisible) != 0;
            controls[i]->enabled = (s.controls[i] & kEnabled) != 0;
        }
    const auto menus = w.allMenuItems();
    if (s.menus.size() == menus.size())
        for (std::size_t i = 0; i < menus.size(); ++i)
            menus[i]->enabled = s.menus[i];
    w.Label1.caption = s.label1;
    // An empty txtTell means that it equalled Label1 when the page was taken.
    w.txtTell.caption = s.txtTell.empty() ? s.label1 : s.txtTell;
    w.Label2.caption = s.label2;
    w.lblSel[0].caption = s.lblSel[0];
    w.lblSel[1].caption = s.lblSel[1];
    w.scenario->seek(s.position);
}

// The page number is not written, so a snapshot read back has page 0. CP932 texts are converted on
// the way because JSON strings are Unicode.
QJsonObject ToJson(const Snapshot& s) {
    QJsonObject o;
    o["position"] = qint64(s.position);
    o["pageOffset"] = qint64(s.pageOffset);
    o["choiceOffset"] = qint64(s.choiceOffset);
    o["SavePoint"] = s.SavePoint;
    o["SelectJump"] =
        QJsonArray{q(sjis::toUtf8(s.SelectJump[0])), q(sjis::toUtf8(s.SelectJump[1]))};
    QJsonObject modes;
    for (const auto& [name, mine, game] : kFlags)
        modes[name] = s.*mine == True;
    o["modes"] = modes;
    o["MidiLength"] = s.MidiLength;
    o["SceneNumber"] = s.SceneNumber;
    o["SceneIndex"] = s.SceneIndex;
    o["EffectFront"] = s.EffectFront;
    o["timers"] = QJsonArray{s.timers[0], s.timers[1], s.timers[2]};
    QJsonArray controls;
    for (std::uint8_t c : s.controls)
        controls.append(c);
    o["controls"] = controls;
    QJsonArray menus;
    for (bool m : s.menus)
        menus.append(m);
    o["menus"] = menus;
    o["Label1"] = q(s.label1);
    o["txtTell"] = q(s.txtTell);
    o["Label2"] = q(s.label2);
    o["lblSel"] = strings(s.lblSel);
    o["picture"] = q(s.picture);
    o["shown"] = q(s.shown);
    o["master"] = strings(s.master);
    o["music"] = q(sjis::toUtf8(s.music));
    o["musicLoops"] = s.musicLoops;
    o["loopingSound"] = q(sjis::toUtf8(s.loopingSound));
    o["video"] = q(sjis::toUtf8(s.video));
    return o;
}

// Reads every field before judging, so the helpers below return a value even for a bad field and
// merely note its key. The snapshot is given out only when no key was noted and every path passes
// gamePath().
std::optional<Snapshot> SnapshotFromJson(const QJsonObject& o, std::string& why) {
    Snapshot s;
    std::string missing; // the first field missing, of the wrong type or out of range
    const auto bad = [&](const char* key) {
        if (missing.empty()) missing = key;
    };
    const auto text = [&](const char* key) {
        const QJsonValue v = o[key];
        if (!v.isString()) bad(key);
        return v.toString().toStdString();
    };
    // The range is tested before the conversion to qint64, so that conversion only sees values
    // within the limits. A fraction fails the last test: 2.5 becomes 2, which is not equal.
    const auto number = [&](const char* key, double min, double max) {
        const QJsonValue v = o[key];
        const double d = v.toDouble();
        if (!v.isDouble() || d < min || d > max || d != static_cast<double>(qint64(d))) bad(key);
        return d;
    };
    const auto flag = [&](const QJsonObject& in, const char* key) {
        const QJsonValue v = in[key];
        if (!v.isBool()) bad(key);
        return v.toBool();
    };
    const auto array = [&](const char* key) {
        const QJsonValue v = o[key];
        if (!v.isArray()) bad(key);
        return v.toArray();
    };
    // The array is const, so an index past its end yields an undefined value and thus an empty
    // string; bad() has noted the key by then.
    const auto pair = [&](const char* key) {
        const QJsonArray a = array(key);
        if (a.size() != 2 || !a[0].isString() || !a[1].isString()) bad(key);
        return std::array<std::string, 2>{a[0].toString().toStdString(),
                                          a[1].toString().toStdString()};
    };
    // 9e15 lies just below 2 to the 53rd power, so every whole number up to the limit is held
    // exactly by the double JSON numbers are read into.
    s.position = static_cast<std::size_t>(number("position", 0, 9e15));
    s.pageOffset = static_cast<std::size_t>(number("pageOffset", 0, 9e15));
    s.choiceOffset = static_cast<std::size_t>(number("choiceOffset", 0, 9e15));
    s.SavePoint = static_cast<std::int16_t>(number("SavePoint", -32768, 32767));
    const auto jumps = pair("SelectJump");
    s.SelectJump = {sjis::fromUtf8(jumps[0]), sjis::fromUtf8(jumps[1])};
    if (!o["modes"].isObject()) bad("modes");
    const QJsonObject modes = o["modes"].toObject();
    for (const auto& [name, mine, game] : kFlags)
        s.*mine = flag(modes, name) ? True : False;
    s.MidiLength = static_cast<std::int32_t>(number("MidiLength", INT32_MIN, INT32_MAX));
    s.SceneNumber = static_cast<std::uint8_t>(number("SceneNumber", 0, 255));
    s.SceneIndex = static_cast<std::int16_t>(number("SceneIndex", -32768, 32767));
    s.EffectFront = static_cast<std::uint8_t>(number("EffectFront", 0, 255));
    const QJsonArray timers = array("timers");
    if (timers.size() != 3) bad("timers");
    for (int i = 0; i < 3 && i < timers.size(); ++i) {
        if (!timers[i].isBool()) bad("timers");
        s.timers[static_cast<std::size_t>(i)] = timers[i].toBool();
    }
    for (const QJsonValue v : array("controls")) {
        // A value that is not a number becomes -1 here and fails the tests below, which accept 0
        // to 3, the combinations of the two bits.
        const double bits = v.toDouble(-1);
        if (!v.isDouble() || bits != static_cast<int>(bits) || bits < 0 ||
            bits > (kVisible | kEnabled))
            bad("controls");
        s.controls.push_back(static_cast<std::uint8_t>(v.toInt()));
    }
    for (const QJsonValue v : array("menus")) {
        if (!v.isBool()) bad("menus");
        s.menus.push_back(v.toBool());
    }
    s.label1 = text("Label1");
    s.txtTell = text("txtTell");
    s.label2 = text("Label2");
    s.lblSel = pair("lblSel");
    s.picture = text("picture");
    s.shown = text("shown");
    s.master = pair("master");
    // Kept as UTF-8 until gamePath() has checked them, and converted to CP932 only after that.
    const std::string music = text("music"), sound = text("loopingSound"), video = text("video");
    s.musicLoops = flag(o, "musicLoops");
    if (!missing.empty()) {
        why = "\"" + missing + "\" is missing or out of range";
        return std::nullopt;
    }
    for (const std::string* p : std::initializer_list<const std::string*>{
             &s.picture, &s.shown, &s.master[0], &s.master[1], &music, &sound, &video})
        if (!gamePath(*p)) {
            why = "\"" + *p + "\" is not a file of the game";
            return std::nullopt;
        }
    s.music = sjis::fromUtf8(music);
    s.loopingSound = sjis::fromUtf8(sound);
    s.video = sjis::fromUtf8(video);
    return s;
}

// Tests in order and reports the first misfit. Only a picture that is not found gives
// MissingPicture, so the caller can tell that case from damage.
SnapshotFit FitsGame(const Form& w, const Snapshot& s, std::size_t scenarioSize, std::string& why) {
    // A position equal to the size is accepted: it is the very end of the story.
    if (s.position > scenarioSize) {
        why = "its place lies past the end of the story";
        return SnapshotFit::Damaged;
    }
    // RestoreSnapshot would skip lists of another length without a word, so the mismatch is
    // reported here.
    if (s.controls.size() != w.controls().size() || s.menus.size() != w.allMenuItems().size()) {
        why = "its controls or menus are not the window's";
        return SnapshotFit::Damaged;
    }
    // Each name must be a file inside the game folder: the devices are handed nothing else.
    const auto file = [&](const std::string& cp932) {
        // With an error code passed in, is_regular_file answers false on a failure instead of
        // throwing.
        std::error_code ec;
        const auto path = w.folder.find(cp932);
        return !path.empty() && std::filesystem::is_regular_file(path, ec);
    };
    for (const std::string* p : {&s.picture, &s.shown, &s.master[0], &s.master[1]})
        if (!p->empty() && *p != "design" && !file(sjis::fromUtf8(*p))) {
            why = "\"" + *p + "\" is not a file of the game";
            return SnapshotFit::MissingPicture;
        }
    // A sound the game names but lacks played as silence when the save was made, and will again.
    for (const std::string* p : {&s.music, &s.loopingSound, &s.video})
        if (!p->empty() && (!w.folder.contains(*p) || (!w.folder.find(*p).empty() && !file(*p)))) {
            // Reached when the folder does not know the name, or when it finds a path that is no
            // regular file. A known name for which find() gives an empty path passes.
            why = "\"" + sjis::toUtf8(*p) + "\" is not a file of the game";
            return SnapshotFit::Damaged;
        }
    return SnapshotFit::Whole;
}

} // namespace teien::comforts
