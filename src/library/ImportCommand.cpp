/*
 * Imports an archive from the command line, or checks one without keeping it, both by way of
 * importArchive. An import prints its progress, refused entries and errors to err, so that out
 * carries nothing but the game's folder. A check unpacks into a temporary folder, gathers import
 * failures, refused entries and the game's own problems in one list, and removes the folder before
 * it prints them.
 */
#include "library/ImportCommand.h"

#include "check/Checker.h"
#include "library/ArchiveImport.h"
#include "library/EntryName.h"
#include "library/UserFolders.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace teien::library {

namespace fs = std::filesystem;

namespace {

ImportResult importWithLines(const fs::path& archive, const fs::path& gamesDir, std::ostream& err) {
    ImportOptions options;
    options.gamesDir = gamesDir;
    int printed = 0; // the last tenth printed
    auto line = [&](int tenth, const ImportProgress& p) {
        err << "teien: " << tenth * 10 << " % (" << p.files
            << (p.files == 1 ? " file, " : " files, ") << formatBytes(p.bytes) << ")\n";
    };
    ImportProgress last;
    options.progress = [&](const ImportProgress& p) {
        last = p;
        // Without a known size there is no share to work out, and the division below would be by
        // zero.
        if (p.archiveSize == 0) return;
        const int tenth = static_cast<int>(p.archiveBytesRead * 10 / p.archiveSize);
        // One report may pass several tenths, and each gets its line: with printed at 2 and 45 %
        // read, tenth is 4 and the lines for 30 % and 40 % follow. It stops at 90 %, as the last
        // line waits for the import to succeed.
        while (printed < tenth && printed < 9)
            line(++printed, p);
    };
    ImportResult r = importArchive(archive, options);
    if (r.ok && !r.reused) line(10, last);
    return r;
}

} // namespace

fs::path importOnTerminal(const fs::path& archive, std::ostream& err) {
    const ImportResult r = importWithLines(archive, gamesDir(), err);
    // Told before the result is looked at, so that a failed import shows its refused entries too.
    for (const std::string& refused : r.refused)
        err << "teien: not imported: " << refused << '\n';
    if (!r.ok) {
        err << "teien: " << r.error << '\n';
        return {};
    }
    if (r.reused) err << "teien: imported before\n";
    return r.game;
}

int runImport(const fs::path& archive, std::ostream& out, std::ostream& err) {
    const fs::path game = importOnTerminal(archive, err);
    if (game.empty()) return 1;
    out << game.string() << '\n';
    return 0;
}

int runArchiveCheck(const fs::path& archive, std::ostream& out) {
    std::string scratch = (fs::temp_directory_path() / "teien-check-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in scratch itself.
    if (!::mkdtemp(scratch.data())) {
        out << "teien: cannot make a temporary folder\n";
        return 2;
    }
    ImportOptions options;
    options.gamesDir = scratch;
    const ImportResult r = importArchive(archive, options);
    std::vector<check::Problem> problems;
    // The archive's file name need not be UTF-8, so it is decoded for the report.
    const std::string shown = decodeRawName(archive.filename().string());
    if (!r.ok) problems.push_back({shown, 0, check::Severity::Error, r.error});
    for (const std::string& refused : r.refused)
        problems.push_back({shown, 0, check::Severity::Warning, refused + ", not imported"});
    if (r.ok) {
        std::vector<check::Problem> game = check::CheckGame(r.game);
        problems.insert(problems.end(), game.begin(), game.end());
    }
    std::error_code ec;
    // Only after CheckGame, which needs the unpacked files; a failed removal does not change the
    // outcome.
    fs::remove_all(scratch, ec);
    for (const check::Problem& p : problems)
        out << check::FormatProblem(p) << '\n';
    out << check::Summary(problems) << '\n';
    // Warnings alone still give 0.
    return std::any_of(problems.begin(), problems.end(),
                       [](const check::Problem& p) { return p.severity == check::Severity::Error; })
               ? 1
               : 0;
}

} // namespace teien::library
