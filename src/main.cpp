// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// teien: plays a game folder in a window, runs it headless from a script, or checks it.
#include "check/Checker.h"
#include "comforts/GameMode.h"
#include "comforts/Settings.h"
#include "learner/Places.h"
#include "library/ArchiveImport.h"
#include "library/DesktopInstall.h"
#include "library/GameLock.h"
#include "library/LastGame.h"
#include "library/RecordFolder.h"
#include "library/UserFolders.h"
#include "platform/Arguments.h"
#include "platform/GameFolder.h"
#include "platform/Render.h"
#include "platform/Timeline.h"
#include "session/ImportCommand.h"
#include "session/ScriptRunner.h"
#include "translation/PoExport.h"
#include "ui/ImportWindow.h"
#include "ui/MainWindow.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

// 1 to 4, or 0 for "auto"; -1 when the text is neither.
int parseScale(const QString& text) {
    // 0 is a valid answer, so callers must test for less than 0. "5" is out of range and "2.5" is
    // no whole number: both give -1.
    if (text == "auto") return 0;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 && n <= 4 ? n : -1;
}

// Asked twice by main: before the application is made, to tell whether a display is needed, and
// after, to refuse the text.
bool feedTargetValid(const QString& text) {
    return teien::comforts::ParseFeedTarget(text.toStdString()).kind !=
           teien::comforts::FeedTarget::Kind::None;
}

// Every option but --help and --version, in the order --help lists them.
struct Option {
    // Any of the names finds the option: -o is asked for as "output".
    QStringList names;
    const char* help;
    const char* value; // null: the option takes none
};
// The parser is filled from this table, but the rest of the file asks for options by their names
// as text. After a rename here, isSet would answer false for the old name, so both must change
// together.
const Option kOptions[] = {
    {{"game"},
     "The game folder, or an archive of the game to import and play. Without it: a game in the "
     "program's own folder, else the last game played, else the demo installed with Teien, else "
     "a window asks for one.",
     "DIR"},
    {{"check"},
     "Check the game folder DIR (or an archive) without playing it: one line per problem, then a "
     "summary. Exit status 1 when there are errors.",
     "DIR"},
    {{"import"},
     "Import the game in the archive FILE (.zip, .lzh, .exe, .iso) into the player's library and "
     "print its folder; or a translation pack (an archive holding text.po), filed under the game "
     "it was made for.",
     "FILE"},
    {{"scale"},
     "Draw the window N times larger (1 to 4), or as large as the screen allows (auto).",
     "N|auto"},
    {{"script"}, "Run the game headless, driven by a script.", "FILE"},
    {{"trace"}, "Write every platform call to a trace.", "FILE"},
    {{"window"}, "Show the window during a scripted run.", nullptr},
    {{"open"},
     "Ask for a game folder or archive with a file dialog, import it if it is an archive, and "
     "play it.",
     nullptr},
    {{"soundfont"}, "The General MIDI soundfont to use.", "FILE"},
    {{"saves"},
     "Keep the game's record and save files in DIR (default: the game folder, or the player's "
     "own folder when that cannot be written).",
     "DIR"},
    {{"text-feed"},
     "Send each page's text as it is shown: ws[:PORT] (a WebSocket on this machine, port 6677 by "
     "default), - (JSON Lines on standard output) or FILE. Over the setting text-feed for this "
     "run.",
     "ws[:PORT]|-|FILE"},
    {{"export-text"},
     "Write the text of the game in DIR as a gettext PO template for translators: every page and "
     "choice caption, keyed by where it stands in the scenario.",
     "DIR"},
    {{"o", "output"}, "With --export-text: the file to write (default: standard output).", "FILE"},
    {{"translation"},
     "Play in the translation pack in DIR (a folder holding text.po); with --check, check that "
     "pack against the game.",
     "DIR"},
    {{"language"},
     "Play in the language LANG of a translation pack found for the game, or original. Default: "
     "the language the game was last played in, else the system's; the original in a scripted "
     "run.",
     "LANG"},
    {{"install-desktop"},
     "Add Teien to this user's menu, with its icon and the game archives it opens, for a Teien "
     "that came as a folder rather than a package: the entry runs $TEIEN_LAUNCHER (the portable "
     "folder's launcher), else this program.",
     nullptr},
    {{"uninstall-desktop"},
     "Remove what --install-desktop added, but for a file changed since.",
     nullptr},
};

// The command line as parsed, with the bytes of its paths.
struct Parsed {
    // Both are references to locals of main, so a Parsed must not outlive them.
    const QCommandLineParser& parser;
    const teien::Arguments& arguments;
    // Paths keep the bytes they were given: they need not be UTF-8.
    std::filesystem::path path(const QString& option) const {
        return arguments.bytes(parser.value(option));
    }
};

int check(const Parsed& p) {
    const std::filesystem::path dir = p.path("check");
    // Archives come first, as they are files and would fail the folder test below. An archive gets
    // the plain archive check even when --translation is given too.
    if (teien::library::looksLikeArchive(dir))
        return teien::library::runArchiveCheck(dir, std::cout);
    if (!std::filesystem::is_directory(dir)) {
        std::cerr << "teien: no game folder at " << dir.string() << '\n';
        return 2;
    }
    if (p.parser.isSet("translation"))
        return teien::check::RunTranslationCheck(dir, p.path("translation"), std::cout);
    // applicationDirPath needs the application object, which main has made before it runs a
    // command.
    const std::filesystem::path programDir =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    return teien::check::RunCheck(dir, std::cout, teien::learner::defaultLookupPlaces(programDir));
}

// The options that do their work on the terminal, without a display, and end the program; the
// first one given wins, in this order.
const struct {
    // main goes through this table twice: to see whether a command was given, before it picks the
    // kind of application, and then to run it. A new row is covered by both, but its option must
    // stand in kOptions as well.
    const char* option;
    int (*run)(const Parsed& p);
} kCommands[] = {
    {"check", check},
    {"import",
     [](const Parsed& p) {
         return teien::library::runImport(p.path("import"), std::cout, std::cerr);
     }},
    {"install-desktop",
     [](const Parsed&) {
         return teien::library::installDesktop(teien::library::desktopPlaces(), std::cout,
                                               std::cerr);
     }},
    {"uninstall-desktop",
     [](const Parsed&) {
         return teien::library::uninstallDesktop(teien::library::desktopPlaces(), std::cout,
                                                 std::cerr);
     }},
    {"export-text",
     [](const Parsed& p) {
         return teien::translation::ExportText(
             p.path("export-text"), p.parser.isSet("output") ? p.path("output").string() : "-",
             std::cerr);
     }},
};

// A second player on the same game would write its saves behind the first one's back: the game
// is refused while another Teien plays it. Null with the refusal told when it is.
std::unique_ptr<teien::library::GameLock> lockGame(const teien::SessionOptions& session,
                                                   bool window) {
    namespace library = teien::library;
    // The lock belongs to the folder the saves go to, not to the game: one game with two different
    // --saves folders can be played twice at once, while two read-only copies with the same
    // scenario share a folder and so a lock. An empty result means the game folder itself.
    std::filesystem::path records =
        library::recordFolder(session.game, session.saves, library::dataDir() / "saves");
    auto lock = std::make_unique<library::GameLock>(records.empty() ? session.game : records);
    if (lock->held()) return lock;
    // Without a lock the game is still played, after a warning on the terminal. The lock returned
    // is then not held, which is why callers test for null and not for held().
    if (!lock->takenByAnother()) {
        std::cerr << "teien: cannot make the lock that keeps a second Teien off this game in "
                  << library::locksDir().string() << '\n';
        return lock;
    }
    const QString text = QCoreApplication::translate(
                             "Comforts", "This game is already being played by another Teien "
                                         "(process %1). Close it before playing here.")
                             .arg(lock->holder());
    std::cerr << "teien: " << text.toStdString() << '\n';
    if (window) QMessageBox::warning(nullptr, QStringLiteral("Teien"), text);
    return nullptr;
}

// Returns 2 when the script cannot be read or parsed or the trace cannot be written, else what the
// runner returns.
int runScript(const teien::SessionOptions& session, const std::filesystem::path& scriptPath,
              const std::filesystem::path& tracePath, bool window) {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        std::cerr << "teien: cannot read the script " << scriptPath.string() << '\n';
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<teien::ScriptStep> steps;
    try {
        // Parsed before the trace is opened: opening empties the file, so a mistake in the script
        // leaves an earlier trace as it was.
        steps = teien::parseScript(text.str());
    } catch (const std::exception& e) {
        std::cerr << "script:" << e.what() << '\n';
        return 2;
    }
    std::ofstream trace;
    if (!tracePath.empty()) {
        trace.open(tracePath, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::cerr << "teien: cannot write the trace " << tracePath.string() << '\n';
            return 2;
        }
    }
    teien::ScriptRunner::Options options;
    options.session = session;
    // Made absolute first, since a bare name such as "run.txt" has an empty parent path.
    options.scriptDir = std::filesystem::absolute(scriptPath).parent_path();
    // The runner gets a pointer to this local stream, which lives until run() has returned.
    options.trace = trace.is_open() ? &trace : nullptr;
    options.errors = &std::cerr;
    std::unique_ptr<QLabel> view;
    // The callback needs the runner, but the runner is built from the options that hold the
    // callback. So the callback captures this pointer by reference, and it is filled in once the
    // runner exists, before run().
    teien::ScriptRunner* running = nullptr;
    if (window) {
        view = std::make_unique<QLabel>();
        view->setWindowTitle(QStringLiteral("ヴェルモラ庭園"));
        view->show();
        options.afterStep = [&view, &running](teien::Form&) {
            view->setPixmap(QPixmap::fromImage(teien::renderClient(running->reader().painted())));
            // No event loop runs during a script, so the window is only repainted when events are
            // handled here.
            QApplication::processEvents();
        };
    }
    teien::ScriptRunner runner(std::move(options));
    running = &runner;
    return runner.run(steps);
}

// A game folder, chosen by its scenario "datafile", or an archive; empty when cancelled.
std::filesystem::path askForGame() {
    // The dialog picks files, not folders, so a game folder is chosen through the scenario in it.
    const QString file = QFileDialog::getOpenFileName(
        nullptr, "Open a game", QString(),
        "Games (datafile *.zip *.lzh *.lha *.exe *.iso);;All files (*)");
    if (file.isEmpty()) return {};
    const std::filesystem::path chosen = QFile::encodeName(file).toStdString();
    // The case is ignored, so "DATAFILE" gives its folder too. Other files are returned as they
    // are.
    const bool scenario = QFileInfo(file).fileName().compare("datafile", Qt::CaseInsensitive) == 0;
    return scenario ? chosen.parent_path() : chosen;
}

} // namespace

// The command line is gone through twice: parse() first, to learn which kind of application the
// run needs, then process(), once that application exists. After that come the terminal commands,
// the checks of the options, the choice of the game, and last the scripted run or the window. A
// mistake in the options or a missing game folder gives 2; a failed import, a game already being
// played or a failed start gives 1; a cancelled dialog gives 0.
int main(int argc, char** argv) {
    teien::TimelineMark("main");
    QCommandLineParser parser;
    QString description =
        "Plays a game folder of the classic visual novel engine: the scenario \"datafile\",\n"
        "its pictures, sounds, music and videos. See teien(6).\n\n"
        "Settings (NAME=VALUE lines in $XDG_CONFIG_HOME/teien/teien.conf; in a script,\n"
        "option NAME VALUE):";
    // Taken from the settings' own table, so the help follows it. The width of -18 pads each name
    // on the right to line up the texts.
    for (const auto& setting : teien::comforts::settingNames())
        description += QString("\n  %1  %2").arg(setting.name, -18).arg(setting.help);
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("DIR", "The game folder, as --game DIR.", "[DIR]");
    for (const Option& o : kOptions)
        parser.addOption(o.value ? QCommandLineOption(o.names, o.help, o.value)
                                 : QCommandLineOption(o.names, o.help));

    // Only a game that will be played needs the window system: the help, the version, a check
    // and every mistake on the command line answer without a display.
    const teien::Arguments arguments(argc, argv);
    // parse() only records what is wrong and does not end the program, so it can run before there
    // is an application.
    const bool parsed = parser.parse(arguments.list());
    const Parsed given{parser, arguments};
    auto path = [&](const QString& option) { return given.path(option); };
    const bool command = std::any_of(std::begin(kCommands), std::end(kCommands),
                                     [&](const auto& c) { return parser.isSet(c.option); });
    // True when the run will end on the terminal. The tests for scale, text-feed and the number of
    // games repeat refusals made further down: a new refusal there belongs here too, or its
    // message would need a display. The bool from isSet counts as 1, so "--game A B" makes 2 and
    // is one game too many.
    const bool console =
        !parsed || parser.isSet(help) || parser.isSet("help-all") || parser.isSet(version) ||
        command || (parser.isSet("scale") && parseScale(parser.value("scale")) < 0) ||
        (parser.isSet("text-feed") && !feedTargetValid(parser.value("text-feed"))) ||
        parser.positionalArguments().size() + parser.isSet("game") > 1 ||
        (parser.isSet("game") && !std::filesystem::is_directory(path("game")) &&
         !teien::library::looksLikeArchive(path("game")));
    // A scripted run needs no display unless it asks for a window.
    if (!console && parser.isSet("script") && !parser.isSet("window") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Checking a game folder measures its pages with their readings, and a translation its
    // text, in fonts: the window system, but no display. An archive's check needs none.
    const bool fonts =
        parsed && parser.isSet("check") &&
        (parser.isSet("translation") || !teien::library::looksLikeArchive(path("check")));
    // The platform is read when the application is built, so it must be set before that. A choice
    // already in the environment is kept.
    if (fonts && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A check that measures text is a console run and yet needs QApplication, as fonts do not work
    // with a QCoreApplication.
    std::unique_ptr<QCoreApplication> app = console && !fonts
                                                ? std::make_unique<QCoreApplication>(argc, argv)
                                                : std::make_unique<QApplication>(argc, argv);
    teien::TimelineMark("application");
    QCoreApplication::setApplicationName("teien");
    // The window's app id under Wayland: the desktop entry it belongs to, icon included.
    QGuiApplication::setDesktopFileName(QStringLiteral(TEIEN_APP_ID));
    QCoreApplication::setApplicationVersion(QString("%1.%2.%3")
                                                .arg(TEIEN_VERSION_MAJOR)
                                                .arg(TEIEN_VERSION_MINOR)
                                                .arg(TEIEN_VERSION_PATCH));
    // Console runs skip this: they may have no more than a QCoreApplication. A scripted run
    // without a window does come through here.
    if (!console) {
        teien::InstallTranslations(*app);
        teien::designFontFamily();
    }
    // Help, version and unknown options end the program inside this call, so the code below sees a
    // command line the parser accepts.
    parser.process(arguments.list());

    for (const auto& c : kCommands)
        if (parser.isSet(c.option)) return c.run(given);
    int scaleFactor = 1;
    // isSet comes first, so without --scale the factor stays 1 and the setting may replace it
    // later. "auto" gives 0, which passes.
    if (parser.isSet("scale") && (scaleFactor = parseScale(parser.value("scale"))) < 0) {
        std::cerr << "teien: --scale takes 1 to 4 or auto, not "
                  << parser.value("scale").toStdString() << '\n';
        return 2;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1 || (positional.size() == 1 && parser.isSet("game"))) {
        std::cerr << "teien: one game folder at most\n";
        return 2;
    }

    teien::SessionOptions session;
    // Keeps a game the player asked for apart from the program's own folder, which is only a first
    // guess: the last game, the demo or the dialog may take the place of the guess, but not of a
    // named game.
    const bool named = parser.isSet("game") || !positional.empty();
    const std::filesystem::path programDir =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    session.game = parser.isSet("game") ? path("game")
                   : !positional.empty()
                       ? std::filesystem::path(arguments.bytes(positional.front()))
                       : programDir;
    session.soundfont = path("soundfont");
    session.lookup = teien::learner::defaultLookupPlaces(programDir);
    if (parser.isSet("text-feed") && !feedTargetValid(parser.value("text-feed"))) {
        std::cerr << "teien: --text-feed takes ws, ws:PORT (1 to 65535), - or a file, not "
                  << parser.value("text-feed").toStdString() << '\n';
        return 2;
    }
    session.textFeed = arguments.bytes(parser.value("text-feed"));
    session.saves = path("saves");
    session.translation = path("translation");
    // "original" is stored as an empty string, which a scripted run also gets by default, so that
    // its outcome does not hang on the system's language. With neither option the field is left
    // untouched.
    if (parser.isSet("language"))
        session.language = parser.value("language") == "original"
                               ? std::string()
                               : parser.value("language").toStdString();
    else if (parser.isSet("script"))
        session.language = std::string();
    // uiLanguages lists them in the order the user prefers, and that order is kept.
    for (const QString& l : QLocale::system().uiLanguages())
        session.systemLanguages.push_back(l.toStdString());
    // An archive is played from its copy in the library.
    auto imported = [&](const std::filesystem::path& p) {
        // Any other path comes back unchanged, so this can be put round every way of choosing a
        // game. A scripted run reports on the terminal instead of opening a progress window.
        if (!teien::library::looksLikeArchive(p)) return p;
        return parser.isSet("script") ? teien::library::importOnTerminal(p, std::cerr)
                                      : teien::importWithProgressWindow(p);
    };
    // Must come before the folder test: an archive is a file until this puts its imported folder
    // in its place.
    if ((session.game = imported(session.game)).empty()) return 1;
    if (!std::filesystem::is_directory(session.game)) {
        std::cerr << "teien: no game folder at " << session.game.string() << '\n';
        return 2;
    }
    // Scripted runs leave here, before the dialogs, the last game and the player's settings, so
    // none of these can change what a script does.
    if (parser.isSet("script")) {
        // Kept in a local so that the lock lasts until runScript has returned.
        const auto lock = lockGame(session, false);
        if (!lock) return 1;
        return runScript(session, path("script"), path("trace"), parser.isSet("window"));
    }

    // The menu entry's "Import a game…": the player chooses.
    if (parser.isSet("open") && !named) {
        session.game = imported(askForGame());
        if (session.game.empty()) return 0;
    }
    // Started from a menu, the program's folder holds no game: the last one played, the demo
    // installed with the program, else ask.
    else if (!named && teien::GameFolder(session.game).find("datafile").empty()) {
        // lastGame comes back empty when its folder no longer holds a scenario, so a game that was
        // moved or deleted gives way to the demo, and a missing demo to the dialog.
        session.game = teien::library::lastGame();
        if (session.game.empty()) session.game = teien::library::installedDemo(programDir);
        if (session.game.empty()) {
            session.game = imported(askForGame());
            if (session.game.empty()) return 0;
        }
    }
    session.settings = teien::comforts::loadSettings(
        teien::comforts::settingsFile(),
        [](const std::string& message) { std::cerr << "teien: " << message << '\n'; });
    // --scale wins over the setting, even when it is "auto". A setting of 0 leaves the factor at
    // 1.
    if (!parser.isSet("scale") && session.settings.windowScale > 0)
        scaleFactor = session.settings.windowScale;
    // Taken only now that the game is settled, as the lock depends on its folder. It is declared
    // before the window and so destroyed after it: no other Teien can start on these saves while
    // the window is still closing down.
    const auto lock = lockGame(session, true);
    if (!lock) return 1;
    const auto gameMode = teien::comforts::gameModeFor(
        [](const char* name) { return std::getenv(name); }, parser.isSet("scale"));
    teien::MainWindow w(session, path("trace"), scaleFactor, gameMode);
    teien::TimelineMark("window built");
    if (!w.start()) return 1;
    teien::TimelineMark("game started");
    // Only after a successful start, so a game that fails to start does not become the one opened
    // by default next time.
    teien::library::rememberGame(session.game);
    w.showAsSet();
    teien::TimelineMark("shown");
    return QApplication::exec();
}
