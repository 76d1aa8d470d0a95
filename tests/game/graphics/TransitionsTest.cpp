// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/graphics/Transitions.h"

#include "game/Form.h"
#include "game/graphics/CGRecord.h"
#include "platform/Blit.h"
#include "support/Harness.h"
#include "support/SilentMedia.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace teien;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Block transfers on tiny pictures, written as one character per pixel.

namespace {

// The letter is stored in the red channel. The fixed green and blue keep source pixels distinct
// from black and from the grey of untouched pixels.
QRgb colourOf(char c) {
    if (c == '#') return 0xFF000000;
    if (c == '.') return 0xFF808080; // what the destination held before
    return qRgb(c, 100, 200);        // source pixels 'a', 'b', ...
}

// Inverse of colourOf. Black and grey are compared whole, alpha included; for other colours the
// red channel alone gives the letter back.
char charOf(QRgb p) {
    if (p == 0xFF000000) return '#';
    if (p == 0xFF808080) return '.';
    return char(qRed(p));
}

// The first row sets the width, so there must be at least one row and the others must be no
// shorter. The format keeps alpha at 255, which the whole-value comparisons in charOf rely on.
QImage picture(const std::vector<std::string>& rows) {
    QImage img(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, colourOf(rows[size_t(y)][size_t(x)]));
    return img;
}

std::vector<std::string> rowsOf(const QImage& img) {
    std::vector<std::string> rows;
    for (int y = 0; y < img.height(); ++y) {
        std::string r;
        for (int x = 0; x < img.width(); ++x)
            r += charOf(img.pixel(x, y));
        rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST(Blit, StretchesByNearestNeighbourClippedToTheDestination) {
    const QImage src = picture({"abcd", "efgh"});
    struct Case {
        // The first four numbers are the destination rectangle, the next four the source
        // rectangle. Shrinking 4 columns to 2 reads columns 0 and 2, hence "ac". Growing 2 rows to
        // 3 reads rows 0, 0 and 1. Clipping must not shift this mapping: a copy placed at x = -2
        // shows source column 2, the 'c', in column 0.
        int x, y, w, h, sx, sy, sw, sh;
        std::vector<std::string> want; // the 8 x 3 destination afterwards
    } cases[] = {
        {0, 0, 4, 2, 0, 0, 4, 2, {"abcd....", "efgh....", "........"}},  // unscaled
        {0, 0, 2, 1, 0, 0, 4, 2, {"ac......", "........", "........"}},  // shrink drops
        {0, 0, 8, 3, 0, 0, 4, 2, {"aabbccdd", "aabbccdd", "eeffgghh"}},  // grow repeats
        {-2, 1, 4, 2, 0, 0, 4, 2, {"........", "cd......", "gh......"}}, // clipped left
        {6, -1, 4, 2, 0, 0, 4, 2, {"......ef", "........", "........"}}, // negative y
        {1, 0, 4, 1, 2, 0, 4, 1, {".cd##...", "........", "........"}},  // beyond: black
        {0, 0, 2, 2, -1, 1, 2, 2, {"#e......", "##......", "........"}}, // before: black
        {0, 0, 0, 3, 0, 0, 4, 2, {"........", "........", "........"}},  // zero width
        {0, 0, 3, 0, 0, 0, 4, 2, {"........", "........", "........"}},  // zero height
        {9, 0, 2, 2, 0, 0, 4, 2, {"........", "........", "........"}},  // off the picture
        {7, 2, 1, 1, 0, 0, 4, 2, {"........", "........", ".......a"}},  // whole into one
    };
    for (const auto& c : cases) {
        QImage dst = picture({"........", "........", "........"});
        stretchBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh);
        EXPECT_EQ(rowsOf(dst), c.want) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(Blit, CopiesAndFillsClipped) {
    const QImage src = picture({"abc", "def"});
    QImage dst = picture({".....", ".....", "....."});
    // Three columns copied to x = 3 of a picture 5 wide leave room for only two, so 'c' and 'f'
    // are cut off.
    bitBlt(dst, 3, 1, 3, 2, src, 0, 0);
    EXPECT_EQ(rowsOf(dst), (std::vector<std::string>{".....", "...ab", "...de"}));
    // The rectangle covers columns -1 to 0 and rows -1 to 1, of which just the first two pixels of
    // column 0 lie in the picture.
    fillBlack(dst, -1, -1, 2, 3);
    EXPECT_EQ(rowsOf(dst), (std::vector<std::string>{"#....", "#..ab", "...de"}));
    fillBlack(dst, 1, 0, 0, 3); // nothing
    EXPECT_EQ(rowsOf(dst)[0], "#....");
}

TEST(Blit, UnscaledCopyDrawsWhatTheStretchingPathDraws) {
    // The unscaled copy has a faster path of its own; every placement, partly off the
    // destination or reading beyond any edge of the source, must match the general one.
    const QImage src = picture({"abcd", "efgh", "ijkl"});
    // The copied block is 4 by 2 and the destination 6 by 3, so the ranges of x and y run from
    // wholly outside on one side to wholly outside on the other. The source offsets do the same
    // for the 4 by 3 source.
    for (int x = -5; x <= 8; ++x)
        for (int sx = -5; sx <= 5; ++sx)
            for (int y = -3; y <= 3; ++y)
                for (int sy = -3; sy <= 3; sy += 2) {
                    QImage fast = picture({"......", "......", "......"});
                    // The two images share their pixels until one is written to. Qt then separates
                    // them, so neither copy can affect the other.
                    QImage general = fast;
                    bitBlt(fast, x, y, 4, 2, src, sx, sy);
                    stretchBlt(general, x, y, 4, 2, src, sx, sy, 4, 2);
                    ASSERT_EQ(rowsOf(fast), rowsOf(general))
                        << "at " << x << "," << y << " from " << sx << "," << sy;
                }
}

// ---------------------------------------------------------------------------------------------
// Transitions on a game folder with banded pictures.

namespace {

// A picture 640 pixels wide has 27 column bands, the last only 16 wide, and its 480 rows make 20
// bands. The width equals that of the strips in flipBands, so each strip shows one column band.
constexpr int kBand = 24;

// Each picture's pixels say which picture they came from and which 24-pixel column and row
// band of it, so a frame can be checked pixel by pixel against where each band must land.
int tagOf(int n) {
    // Tags lie between 40 and 239. No picture can therefore be taken for black, or for the colour
    // the fixture fills the area with.
    return 40 + n % 200;
}
QRgb bandColour(int n, int x, int y) {
    // The largest values are 10 + 8 * 26 = 218 for green and 10 + 10 * 19 = 200 for blue, so both
    // fit in a channel.
    return qRgb(tagOf(n), 10 + 8 * (x / kBand), 10 + 10 * (y / kBand));
}

struct Pixel {
    int tag = 0; // 0: black
    int col = -1, row = -1;
    bool valid = true;
};
Pixel decode(QRgb p) {
    // Black carries no band, so the default Pixel stands for it. Alpha is masked off first.
    if ((p & 0xFFFFFF) == 0) return {};
    Pixel px{qRed(p), (qGreen(p) - 10) / 8, (qBlue(p) - 10) / 10};
    // Exact band colours leave no remainder. A blend does: green 14, halfway between bands 0 and
    // 1, gives 4, which exposes smoothing where nearest-neighbour copying is expected.
    px.valid = (qGreen(p) - 10) % 8 == 0 && (qBlue(p) - 10) % 10 == 0;
    return px;
}

class TraceHost : public Host {
  public:
    void messageBox(const std::string& title, const std::string& text) override {
        trace("box " + title + " " + text);
    }
    void beep() override {}
    // Time stands still here; the frames advance through the explicit calls of ticks.
    std::int64_t now() const override { return 0; }
    void trace(const std::string& line) override { lines.push_back(line); }
    void warn(const std::string&) override {}
    std::vector<std::string> lines;
};

// A stretched rectangle of one picture as the formulas place it.
struct Piece {
    // A piece may reach outside the area: the flip has strips with a negative y and a height above
    // 480.
    int x, y, w, h; // on the picture area
    int n;          // which CG
    int sx, sw;     // source columns; rows are always the whole 480
};

// What must show outside the pieces: the incoming picture unscaled, black, or nothing, in which
// case an uncovered pixel counts as an error.
enum class Ground { In, Black, None };

class TransitionTest : public ::testing::Test {
  protected:
    TransitionTest()
        : folder_(game_.dir()), media_([this](const std::string& p) { return folder_.find(p); }),
          w_(folder_, host_, media_) {
        // A transition uses the CG it is given and the one after it, so the files come in
        // neighbouring pairs. 50 and 51 are left out for the case of the missing picture.
        for (int n : {9, 10, 12, 13, 14, 15, 99, 100, 998, 999})
            writeCG(n);
        w_.st.CGCount = 20;
        WireTransitions(w_);
        // The area starts in a colour that is neither black nor a tag of any picture, so pixels
        // that no frame has drawn are recognised.
        w_.Picture1.picture = QImage(640, 480, QImage::Format_RGB32);
        w_.Picture1.picture.fill(qRgb(1, 2, 3));
    }

    // Saved as BMP under a .jpg name: the loader goes by content.
    void writeCG(int n) {
        QImage img(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                img.setPixel(x, y, bandColour(n, x, y));
        char name[32];
        // The doubled percent signs print as single ones, and the number is padded to three
        // digits: 9 gives %GAME%\data\009.jpg.
        std::snprintf(name, sizeof name, "%%GAME%%\\data\\%03d.jpg", n);
        const fs::path file = folder_.forWriting(name);
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(img.save(QString::fromStdString(file.string()), "BMP"));
    }

    void ticks(int count) {
        for (int i = 0; i < count; ++i)
            w_.tick(w_.Timer1);
    }

    // Returns the record byte for byte, since binary mode keeps CR LF. If the file does not exist
    // the result is empty, so a comparison before and after also notices that it was created.
    std::string cgmode() const {
        std::ifstream in(game_.dir() / "cgmode.dat", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Checks every pixel of the picture area: inside a piece it must come from that piece's
    // picture, from the source band a nearest-neighbour stretch can pick for it (black where
    // the source lies beyond the picture's right edge); elsewhere the ground.
    ::testing::AssertionResult frameIs(const std::vector<Piece>& pieces, Ground ground, int inN) {
        const QImage& pic = w_.Picture1.picture;
        int bad = 0;
        std::ostringstream why;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                const Pixel got = decode(pic.pixel(x, y));
                Pixel lo, hi; // the range of acceptable bands
                bool black = false;
                const Piece* piece = nullptr;
                // Where pieces overlap, the later one in the list wins, as if drawn on top.
                for (const Piece& p : pieces)
                    if (x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h) piece = &p;
                if (piece) {
                    // One destination pixel can span several source columns, and c0 and c1 are the
                    // first and last it touches. With 640 columns squeezed into 608, pixel 1 runs
                    // from 1.05 to 2.1, so c0 is 1 and c1 is 2, and either is accepted.
                    const int c0 = piece->sx + (x - piece->x) * piece->sw / piece->w;
                    const int c1 =
                        piece->sx + ((x - piece->x + 1) * piece->sw + piece->w - 1) / piece->w - 1;
                    // The same range for rows, with the whole height of 480 as the source.
                    const int r0 = (y - piece->y) * 480 / piece->h;
                    const int r1 = ((y - piece->y + 1) * 480 + piece->h - 1) / piece->h - 1;
                    lo = {tagOf(piece->n), c0 / kBand, r0 / kBand};
                    hi = {tagOf(piece->n), std::min(c1, 639) / kBand, r1 / kBand};
                    // Black is allowed as soon as the last candidate column lies past the right
                    // edge, and required by the next check once the first one does too.
                    black = c1 >= 640;
                    if (c0 >= 640) lo.tag = 0;
                } else if (ground == Ground::In) {
                    lo = hi = {tagOf(inN), x / kBand, y / kBand};
                } else if (ground == Ground::Black) {
                    lo.tag = 0;
                } else {
                    // Decoded tags are not negative, so this value cannot match and the pixel is
                    // reported.
                    lo.tag = -1; // every pixel must belong to a piece
                }
                // A black pixel passes where black is expected or allowed. Any other must be an
                // unblended colour of the right picture, with both bands inside the range.
                const bool ok =
                    (got.tag == 0 && (lo.tag == 0 || black)) ||
                    (got.valid && got.tag == lo.tag && lo.tag != 0 && got.col >= lo.col &&
                     got.col <= hi.col && got.row >= lo.row && got.row <= hi.row);
                // The counter rises for each wrong pixel, but only the first three are described,
                // to keep the message readable.
                if (!ok && bad++ < 3)
                    why << " (" << x << "," << y << "): tag " << got.tag << " band " << got.col
                        << "/" << got.row << " want tag " << lo.tag << " band " << lo.col << ".."
                        << hi.col << "/" << lo.row << ".." << hi.row << ";";
            }
        if (bad == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << bad << " wrong pixels:" << why.str();
    }

    test::TempGame game_;
    GameFolder folder_;
    TraceHost host_;
    SilentMedia media_;
    Form w_;
};

// Expected strips of the flip at tick t, for 1 to 23 and 25 to 47. The outgoing picture narrows in
// the first half and the incoming one widens in the second. At 24 the strips would have no width,
// so that frame is checked separately. The 27 strips of 24 source columns reach column 647, which
// is 8 past the picture.
std::vector<Piece> flipBands(int t, int in, int out) {
    std::vector<Piece> bands;
    for (int i = 0; i <= 26; ++i) {
        if (t <= 23) {
            // At t = 12, strip 26 has y = 12 * 26 / 4 = 78, height 480 - 156 = 324 and x = 12 * 26
            // + 13 * 12 = 468.
            const int y = t * i / 4;
            bands.push_back({(24 - t) * i + 13 * t, y, 24 - t, 480 - 2 * y, out, 24 * i, 24});
        } else {
            // The slope is mirrored and counts from strip 25, so strip 26 goes above the area. At
            // t = 25, d is 23 and y = -23 / 4, which integer division cuts toward zero to -5,
            // giving a height of 490.
            const int d = 48 - t, y = d * (25 - i) / 4;
            bands.push_back({(t - 24) * i + 13 * d, y, t - 24, 480 - 2 * y, in, 24 * i, 24});
        }
    }
    return bands;
}

} // namespace

TEST_F(TransitionTest, StartingRecordsBothCGsAndLoadsTheSurfaces) {
    w_.imgAhead.visible = true;
    w_.imgAhead.enabled = true;
    EffectA(w_, "12");
    EXPECT_EQ(w_.st.CGOpen[12], True);
    EXPECT_EQ(w_.st.CGOpen[13], True);
    // The record is the number of CGs followed by one flag line for each of them, all ending in CR
    // LF.
    std::string want = "20\r\n";
    for (int k = 1; k <= 20; ++k)
        want += k == 12 || k == 13 ? "#TRUE#\r\n" : "#FALSE#\r\n";
    EXPECT_EQ(cgmode(), want);
    EXPECT_EQ(w_.st.EffectKind, 1);
    EXPECT_EQ(w_.st.EffectStep, 0);
    // The arrow is disabled while a transition runs but is not hidden.
    EXPECT_FALSE(w_.imgAhead.enabled);
    EXPECT_TRUE(w_.imgAhead.visible);
    // Surface 0 holds the incoming picture, number 13, and surface 1 the outgoing one that was
    // named in the call.
    EXPECT_EQ(decode(w_.Master[0].picture.pixel(0, 0)).tag, tagOf(13));
    EXPECT_EQ(decode(w_.Master[1].picture.pixel(0, 0)).tag, tagOf(12));
}

TEST_F(TransitionTest, PicturesAreNamedByTheirOwnNumbers) {
    struct Case {
        const char* text;
        const char* in;
        const char* out;
    } cases[] = {
        {"9", "%GAME%\\data\\010.jpg", "%GAME%\\data\\009.jpg"},
        {"99", "%GAME%\\data\\100.jpg", "%GAME%\\data\\099.jpg"},
        {"998", "%GAME%\\data\\999.jpg", "%GAME%\\data\\998.jpg"},
    };
    for (const auto& c : cases) {
        EffectB(w_, c.text);
        EXPECT_EQ(w_.Master[0].picturePath, c.in) << c.text;
        EXPECT_EQ(w_.Master[1].picturePath, c.out) << c.text;
    }
}

TEST_F(TransitionTest, BadNumbersFailBeforeTheRecordIsWritten) {
    struct Case {
        const char* text;
        const char* named;
        int flagged; // the one flag set before the failure, or 0
    } cases[] = {{"x", "x", 0}, {"0", "0", 0}, {"1000", "1000", 0}, {"999", "1000", 999}};
    // The cases share one form, and 999 comes last because the flag it sets stays set. Earlier in
    // the list it would break the checks that expect no flag at all.
    const std::string before = cgmode();
    for (const auto& c : cases) {
        try {
            EffectC(w_, c.text);
            ADD_FAILURE() << c.text << " did not fail";
        } catch (const GameError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        for (int k = 1; k <= 999; ++k)
            EXPECT_EQ(w_.st.CGOpen[k], k == c.flagged ? True : False) << c.text << " " << k;
        // Even with CG 999 flagged in memory, the failure on 1000 comes before anything is saved.
        EXPECT_EQ(cgmode(), before) << c.text;
        EXPECT_EQ(w_.st.EffectKind, 0) << c.text;
    }
}

TEST_F(TransitionTest, AMissingPictureFailsAfterTheRecordAndTheStateAreSet) {
    w_.imgAhead.enabled = true;
    try {
        // Neither 050.jpg nor 051.jpg exists. The error names 051.jpg, so the incoming picture is
        // loaded first.
        EffectA(w_, "50");
        FAIL() << "did not fail";
    } catch (const GameError& e) {
        EXPECT_NE(std::string(e.what()).find("051.jpg"), std::string::npos) << e.what();
    }
    EXPECT_EQ(w_.st.CGOpen[50], True);
    EXPECT_EQ(w_.st.CGOpen[51], True);
    // The count has grown from 20 to 51 to take in the incoming CG.
    EXPECT_EQ(cgmode().substr(0, 4), "51\r\n");
    // The kind is set before the pictures are loaded, so it remains after the failed load, as does
    // the disabled arrow.
    EXPECT_EQ(w_.st.EffectKind, 1);
    EXPECT_FALSE(w_.imgAhead.enabled);
}

TEST_F(TransitionTest, SqueezeFrames) {
    // Here s is the step that was drawn. The first tick draws step 0, so s + 1 ticks are needed.
    // The border between the pictures stands at 640 - 32 * s: 320 at step 10 and 96 at step 17.
    struct Case {
        int s;
        std::vector<Piece> pieces;
    } cases[] = {
        {0, {{0, 0, 640, 480, 12, 0, 640}}},
        {1, {{0, 0, 608, 480, 12, 0, 640}, {608, 0, 32, 480, 13, 0, 640}}},
        {10, {{0, 0, 320, 480, 12, 0, 640}, {320, 0, 320, 480, 13, 0, 640}}},
        {17, {{0, 0, 96, 480, 12, 0, 640}, {96, 0, 544, 480, 13, 0, 640}}},
    };
    for (const auto& c : cases) {
        EffectA(w_, "12");
        ticks(c.s + 1);
        // The two pieces must fill the area between them, without a gap.
        EXPECT_TRUE(frameIs(c.pieces, Ground::None, 13)) << "s = " << c.s;
        EXPECT_EQ(w_.st.EffectStep, c.s + 1);
        EXPECT_FALSE(w_.imgAhead.enabled);
    }
}

TEST_F(TransitionTest, ShrinkFrames) {
    // The corner moves in by 3 pixels a step and the size loses 3 percent of the original, cut to
    // whole pixels. Step 1 gives 620.8 by 465.6, so 620 by 465; step 10 gives 448 by 336.
    struct Case {
        int s;
        Piece out;
    } cases[] = {
        {0, {0, 0, 640, 480, 14, 0, 640}},    {1, {3, 3, 620, 465, 14, 0, 640}},
        {5, {15, 15, 544, 408, 14, 0, 640}},  {10, {30, 30, 448, 336, 14, 0, 640}},
        {20, {60, 60, 256, 192, 14, 0, 640}}, {33, {99, 99, 6, 4, 14, 0, 640}},
    };
    for (const auto& c : cases) {
        EffectB(w_, "14");
        ticks(c.s + 1);
        if (c.s < 33) { // the 34th tick finishes at once, covering the last piece
            EXPECT_TRUE(frameIs({c.out}, Ground::In, 15)) << "s = " << c.s;
            EXPECT_EQ(w_.st.EffectKind, 2);
        }
    }
}

TEST_F(TransitionTest, FlipFrames) {
    // Unlike s above, t equals the number of ticks. The outermost strips are written out by hand,
    // so flipBands is itself checked before a frame is judged by it.
    struct Case {
        int t;
        Piece first, last; // bands 0 and 26
    } cases[] = {
        {1, {13, 0, 23, 480, 12, 0, 24}, {611, 6, 23, 468, 12, 624, 24}},
        {12, {156, 0, 12, 480, 12, 0, 24}, {468, 78, 12, 324, 12, 624, 24}},
        {23, {299, 0, 1, 480, 12, 0, 24}, {325, 149, 1, 182, 12, 624, 24}},
        {25, {299, 143, 1, 194, 13, 0, 24}, {325, -5, 1, 490, 13, 624, 24}},
        {47, {13, 6, 23, 468, 13, 0, 24}, {611, 0, 23, 480, 13, 624, 24}},
    };
    for (const auto& c : cases) {
        EffectC(w_, "12");
        ticks(c.t);
        const auto bands = flipBands(c.t, 13, 12);
        const auto same = [](const Piece& a, const Piece& b) {
            return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.n == b.n &&
                   a.sx == b.sx;
        };
        EXPECT_TRUE(same(bands.front(), c.first) && same(bands.back(), c.last)) << "t = " << c.t;
        EXPECT_TRUE(frameIs(bands, Ground::Black, 13)) << "t = " << c.t;
    }
}

TEST_F(TransitionTest, FlipEdgeOnShowsTwoOnePixelColumns) {
    EffectC(w_, "12");
    ticks(24);
    // Each whole picture is squeezed into one column, so any of its 640 columns is acceptable
    // there. What counts is which picture it is and that the rows match.
    EXPECT_TRUE(
        frameIs({{319, 0, 1, 480, 13, 0, 640}, {320, 0, 1, 480, 12, 0, 640}}, Ground::Black, 13));
    EXPECT_NE(decode(w_.Picture1.picture.pixel(319, 240)).tag, 0);
    EXPECT_NE(decode(w_.Picture1.picture.pixel(320, 240)).tag, 0);
}

TEST_F(TransitionTest, FlipLastBandReadsBeyondTheRightEdgeAsBlack) {
    EffectC(w_, "12");
    ticks(47);
    const QImage& pic = w_.Picture1.picture;
    // Band 26 spans 611..633 and reads source columns 624..647: 640 and up are black.
    EXPECT_EQ(decode(pic.pixel(611, 240)).tag, tagOf(13));
    EXPECT_EQ(decode(pic.pixel(611, 240)).col, 26);
    // Pixel 633 is the last of 23 that share 24 source columns. It falls on columns 646 to 647,
    // beyond the picture.
    EXPECT_EQ(decode(pic.pixel(633, 240)).tag, 0);
    int black = 0;
    for (int x = 611; x < 634; ++x)
        black += decode(pic.pixel(x, 240)).tag == 0;
    // Eight of the 24 source columns are beyond the edge. One column is dropped in fitting them
    // into 23 pixels, and it may or may not be a black one.
    EXPECT_GE(black, 7);
    EXPECT_LE(black, 8);
}

TEST_F(TransitionTest, EachKindFinishesWithTheIncomingPictureAndTheArrow) {
    struct Case {
        void (*start)(Form&, const std::string&);
        // The number of ticks each kind needs, counting the one that finishes it.
        int ticks;
    } cases[] = {{EffectA, 21}, {EffectB, 34}, {EffectC, 48}};
    for (const auto& c : cases) {
        // Hidden beforehand, so the check after the last tick proves that finishing shows the
        // arrow as well as enabling it.
        w_.imgAhead.visible = false;
        c.start(w_, "14");
        ticks(c.ticks - 1);
        EXPECT_FALSE(w_.imgAhead.enabled) << c.ticks;
        EXPECT_NE(w_.st.EffectKind, 0) << c.ticks;
        ticks(1);
        EXPECT_EQ(w_.st.EffectKind, 0) << c.ticks;
        EXPECT_EQ(w_.st.EffectStep, c.ticks);
        // With no pieces, the whole area must be the incoming picture at its own size.
        EXPECT_TRUE(frameIs({}, Ground::In, 15)) << c.ticks;
        EXPECT_TRUE(w_.imgAhead.enabled);
        EXPECT_TRUE(w_.imgAhead.visible);
        // Idle ticks leave the picture untouched, so nothing is repainted.
        const qint64 key = w_.Picture1.picture.cacheKey();
        ticks(3);
        EXPECT_EQ(w_.Picture1.picture.cacheKey(), key);
        EXPECT_EQ(w_.st.EffectStep, c.ticks);
    }
}

TEST_F(TransitionTest, ASecondStartReplacesTheFirst) {
    EffectA(w_, "12");
    EffectB(w_, "14"); // in the same reading pass: the squeeze never shows
    ticks(1);
    EXPECT_TRUE(frameIs({{0, 0, 640, 480, 14, 0, 640}}, Ground::In, 15));
    // This makes 21 ticks in all, the number at which a squeeze finishes.
    ticks(20);
    EXPECT_EQ(w_.st.EffectKind, 2); // the squeeze would have finished here
    EXPECT_TRUE(frameIs({{60, 60, 256, 192, 14, 0, 640}}, Ground::In, 15)); // s = 20
}

TEST_F(TransitionTest, AStartMidwayBeginsAgainFromTheFirstFrame) {
    EffectB(w_, "12");
    ticks(5);
    // The five steps already taken must not carry over: one tick later the flip shows its first
    // frame, and 47 more finish it.
    EffectC(w_, "14");
    ticks(1);
    EXPECT_TRUE(frameIs(flipBands(1, 15, 14), Ground::Black, 15));
    ticks(47);
    EXPECT_TRUE(frameIs({}, Ground::In, 15));
    EXPECT_TRUE(w_.imgAhead.enabled);
}

TEST_F(TransitionTest, FramesDrawIntoTheSamePictureClippedToItsSize) {
    // Before any picture is loaded the area keeps its design size.
    w_.Picture1.picture = QImage(641, 479, QImage::Format_RGB32);
    w_.Picture1.picture.fill(qRgb(1, 2, 3));
    // Reading through constBits does not make Qt copy the pixels. An unchanged address in the loop
    // therefore means that each frame was drawn in place and the image was not replaced.
    const uchar* bits = w_.Picture1.picture.constBits();
    EffectC(w_, "12");
    for (int t = 1; t <= 48; ++t) {
        ticks(1);
        ASSERT_EQ(w_.Picture1.picture.constBits(), bits) << t;
        ASSERT_EQ(w_.Picture1.picture.size(), QSize(641, 479));
    }
    const QImage& pic = w_.Picture1.picture;
    // The last pixel of the frame that fits must belong to the incoming picture, while column 640
    // lies outside the frame and keeps its fill.
    EXPECT_EQ(decode(pic.pixel(639, 478)).tag, tagOf(13));
    EXPECT_EQ(pic.pixel(640, 0), qRgb(1, 2, 3));
    EXPECT_TRUE(w_.imgAhead.enabled);
}
