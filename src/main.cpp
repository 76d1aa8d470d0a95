// teien: plays a game folder in a window, or runs it headless from a script.
#include "app/ScriptRunner.h"
#include "platform/Render.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

bool hasArg(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == name) return true;
    return false;
}

int runScript(const teien::SessionOptions& session, const QString& scriptPath,
              const QString& tracePath, bool window) {
    std::ifstream in(scriptPath.toStdString(), std::ios::binary);
    if (!in) {
        std::cerr << "teien: cannot read the script " << scriptPath.toStdString() << '\n';
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<teien::ScriptStep> steps;
    try {
        steps = teien::parseScript(text.str());
    } catch (const std::exception& e) {
        std::cerr << "script:" << e.what() << '\n';
        return 2;
    }
    std::ofstream trace;
    if (!tracePath.isEmpty()) {
        trace.open(tracePath.toStdString(), std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::cerr << "teien: cannot write the trace " << tracePath.toStdString() << '\n';
            return 2;
        }
    }
    teien::ScriptRunner::Options options;
    options.session = session;
    options.scriptDir = std::filesystem::absolute(scriptPath.toStdString()).parent_path();
    options.trace = trace.is_open() ? &trace : nullptr;
    options.errors = &std::cerr;
    std::unique_ptr<QLabel> view;
    if (window) {
        view = std::make_unique<QLabel>();
        view->setWindowTitle(QStringLiteral("ヴェルモラ庭園"));
        view->show();
        options.afterStep = [&view](teien::Window& w) {
            view->setPixmap(QPixmap::fromImage(teien::renderClient(w.controls())));
            QApplication::processEvents();
        };
    }
    teien::ScriptRunner runner(std::move(options));
    return runner.run(steps);
}

} // namespace

int main(int argc, char** argv) {
    // A scripted run needs no display unless it asks for a window.
    if (hasArg(argc, argv, "--script") && !hasArg(argc, argv, "--window") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName("teien");
    QApplication::setApplicationVersion(QString("%1.%2.%3")
                                            .arg(TEIEN_VERSION_MAJOR)
                                            .arg(TEIEN_VERSION_MINOR)
                                            .arg(TEIEN_VERSION_PATCH));
    teien::designFontFamily();

    QCommandLineParser parser;
    parser.setApplicationDescription("Plays a Teien game folder.");
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption game("game", "The game folder (default: the program's folder).", "DIR");
    QCommandLineOption script("script", "Run the game headless, driven by a script.", "FILE");
    QCommandLineOption trace("trace", "Write every platform call to a trace.", "FILE");
    QCommandLineOption window("window", "Show the window during a scripted run.");
    QCommandLineOption soundfont("soundfont", "The General MIDI soundfont to use.", "FILE");
    parser.addOptions({game, script, trace, window, soundfont});
    parser.process(app);

    teien::SessionOptions session;
    session.game = parser.isSet(game) ? parser.value(game).toStdString()
                                      : QCoreApplication::applicationDirPath().toStdString();
    session.soundfont = parser.value(soundfont).toStdString();
    if (!std::filesystem::is_directory(session.game)) {
        std::cerr << "teien: no game folder at " << session.game << '\n';
        return 2;
    }
    if (parser.isSet(script))
        return runScript(session, parser.value(script), parser.value(trace), parser.isSet(window));

    teien::MainWindow w(session, parser.value(trace).toStdString());
    if (!w.start()) return 1;
    w.show();
    return QApplication::exec();
}
