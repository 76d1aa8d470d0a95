// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/MidiFile.h"
#include "MediaTestSupport.h"

using namespace teien::testing;
using teien::media::parseMidi;

namespace {

// Wraps a song in a RIFF container. The RIFF size stays zero, so the "riff wrapped" case passes
// only if the parser does not depend on it; the size of the data chunk is real.
Bytes rmid(const Bytes& smf) {
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'};
    // RIFF sizes are little-endian, lowest byte first: 300 (0x012C) is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(smf.size() >> (8 * i)));
    b.insert(b.end(), smf.begin(), smf.end());
    return b;
}

struct LengthCase {
    const char* what;
    Bytes file;
    int64_t lengthUs;
    size_t events;
};

class MidiFileLength : public ::testing::TestWithParam<LengthCase> {};

// Neighbouring events may share a time, as in a chord, but must never run backwards, even when
// they come from different tracks.
TEST_P(MidiFileLength, GivesTheTimeOfTheLastEvent) {
    const auto song = parseMidi(GetParam().file);
    ASSERT_TRUE(song);
    EXPECT_EQ(song->lengthUs, GetParam().lengthUs);
    EXPECT_EQ(song->events.size(), GetParam().events);
    for (size_t i = 1; i < song->events.size(); ++i)
        EXPECT_LE(song->events[i - 1].us, song->events[i].us);
}

// Without a tempo event a beat lasts 500,000 us. An end of track after the last note counts: 192
// ticks at 96 a beat are two beats, 1,000,000 us. In 0xE728 the high byte is -25 (frames a second)
// and the low one 40 (ticks a frame), so 1500 ticks at 1000 a second last 1.5 s. Tempo changes are
// not among the counted events.
INSTANTIATE_TEST_SUITE_P(
    MidiFileCases, MidiFileLength,
    ::testing::Values(
        LengthCase{"one note", noteSong(480), 500'000, 3},
        LengthCase{"faster tempo", noteSong(480, 480, 250'000), 250'000, 3},
        LengthCase{"end of track after the last note", midiFile(0, 96, {{{0, {0x90, 60, 1}}}}, 192),
                   1'000'000, 1},
        LengthCase{"running status",
                   midiFile(0, 480, {{{0, {0x90, 60, 100}}, {240, {62, 100}}, {240, {60, 0}}}}),
                   500'000, 3},
        // Tempo lives in the first track and applies to the second one.
        LengthCase{
            "format 1 tempo change",
            midiFile(1, 480,
                     {{{480, tempo(1'000'000)}}, {{0, {0x90, 60, 100}}, {960, {0x80, 60, 0}}}}),
            500'000 + 1'000'000, 2},
        LengthCase{"smpte 25 fps x 40", midiFile(0, 0xE728, {{{1500, {0x90, 60, 100}}}}), 1'500'000,
                   1},
        LengthCase{"sysex kept", midiFile(0, 480, {{{0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}}}}, 480),
                   500'000, 1},
        LengthCase{"riff wrapped", rmid(noteSong(480)), 500'000, 3}),
    [](const auto& p) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must stay
        // unique after the replacement.
        std::string n = p.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(MidiFile, RejectsWhatIsNoSong) {
    EXPECT_FALSE(parseMidi({}));
    EXPECT_FALSE(parseMidi(Bytes{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'}));
    // 14 bytes are the header chunk alone: an 8-byte chunk head and 6 bytes of data, with no track
    // behind it.
    Bytes noTracks = noteSong(480);
    noTracks.resize(14);
    EXPECT_FALSE(parseMidi(noTracks));
}

TEST(MidiFile, KeepsWhatPrecedesDamage) {
    Bytes cut = noteSong(480);
    cut.resize(cut.size() - 7); // loses the note-off and the end of track
    const auto song = parseMidi(cut);
    ASSERT_TRUE(song);
    EXPECT_EQ(song->events.size(), 2u);
    // Both events left are at tick 0, and the lost ones add no time.
    EXPECT_EQ(song->lengthUs, 0);
}

} // namespace
